// Helper of test_ini_file: the INI operations as another user sees them (the test runs it
// under another user id). "path <program folder>" prints the chosen INI file; "write <file>
// <value>" stores key 3 and prints 1 or 0.
#include "core/settings/ini_file.h"
#include "platform/ini_choice.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    if (args.size() == 3 && args[1] == QLatin1String("path")) {
        out << ChooseIniFile(args[2]).file << '\n';
        return 0;
    }
    if (args.size() == 4 && args[1] == QLatin1String("write")) {
        out << (WriteIniValue(QStringLiteral("common"), QStringLiteral("3"), args[3], args[2]) ? 1
                                                                                               : 0)
            << '\n';
        return 0;
    }
    return 2;
}
