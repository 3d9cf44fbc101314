// The smallest Qt widgets program with a window: the yardstick for the program's start-up
// time and idle memory in bench/startup.sh.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Quorvane"));
    window.setWindowTitle(QStringLiteral("Quorvane-Minimal"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
