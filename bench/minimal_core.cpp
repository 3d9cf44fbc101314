// The smallest Qt Core program: starts its application object and ends. The yardstick for
// what Qt itself costs a command-line run in bench/check_vs_peers.sh.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
