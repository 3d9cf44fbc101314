// Helper of test_ini_kill: rewrites one key of an INI file over and over, switching between
// an old and a new value, until it is killed. Prints "ready" once the first write is done.
#include "core/settings/ini_file.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    const QString& path = args[1];
    const QString values[2] = {args[2], args[3]};
    for (unsigned long i = 0;; ++i) {
        WriteIniValue(QStringLiteral("common"), QStringLiteral("3"), values[i % 2], path);
        if (i == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
