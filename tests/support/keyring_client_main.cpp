// Runs the password keeper on the session's keyring, as the window or the check would, and
// prints what it answers, one line each:
//   loaded <place> <trouble> [<password>]
//   stored <place> <trouble> saved|unsaved
//   notice: <text>
// Usage: keyring_client INI [--read-only] [--home-file] (load DOMAIN LOGIN | store DOMAIN LOGIN
// PASSWORD)...
#include "keyring/keyring.h"

#include "keyring/password_keeper.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Nowhere, and any value the switch does not list, falls through to "nowhere".
QString PlaceName(PasswordPlace place)
{
    switch (place) {
    case PasswordPlace::Keyring:
        return QStringLiteral("keyring");
    case PasswordPlace::File:
        return QStringLiteral("file");
    case PasswordPlace::Nowhere:
        break;
    }
    return QStringLiteral("nowhere");
}

// A value outside the listed ones gives an empty word, which leaves two spaces in the printed
// line.
QString TroubleName(KeyringTrouble trouble)
{
    switch (trouble) {
    case KeyringTrouble::None:
        return QStringLiteral("none");
    case KeyringTrouble::NoSessionBus:
        return QStringLiteral("no-session-bus");
    case KeyringTrouble::NoService:
        return QStringLiteral("no-service");
    case KeyringTrouble::UnlockRefused:
        return QStringLiteral("unlock-refused");
    case KeyringTrouble::Timeout:
        return QStringLiteral("timeout");
    case KeyringTrouble::Failed:
        return QStringLiteral("failed");
    case KeyringTrouble::NotBuiltIn:
        return QStringLiteral("not-built-in");
    }
    return {};
}

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program name is dropped, so the first remaining argument is the INI path.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString ini = args.takeFirst();
    // The flags are found anywhere in the list, and every copy is removed before the operations
    // are read.
    const bool readOnly = args.removeAll(QStringLiteral("--read-only")) > 0;
    const bool homeFile = args.removeAll(QStringLiteral("--home-file")) > 0;

    // The keeper holds this keyring, which is declared first and so is destroyed after the keeper.
    const std::unique_ptr<Keyring> keyring = MakeSessionKeyring();
    PasswordKeeper keeper(*keyring, ini, homeFile ? PasswordHome::File : PasswordHome::Keyring,
        readOnly ? PasswordKeeper::Access::ReadOnly : PasswordKeeper::Access::Keep);
    // Each report of the keeper is printed as one line; the password, which may be empty, goes
    // between the brackets.
    QObject::connect(&keeper, &PasswordKeeper::Loaded, [](const PasswordLoad& load) {
        Print(QStringLiteral("loaded %1 %2 [%3]")
                  .arg(PlaceName(load.place), TroubleName(load.trouble), load.password));
    });
    QObject::connect(&keeper, &PasswordKeeper::Stored, [](const PasswordSave& save) {
        Print(QStringLiteral("stored %1 %2 %3")
                  .arg(PlaceName(save.place), TroubleName(save.trouble),
                      save.saved ? QStringLiteral("saved") : QStringLiteral("unsaved")));
        if (!save.notice.isEmpty())
            Print(QStringLiteral("notice: ") + save.notice);
    });

    // Operations run in command-line order and each one takes its own arguments, so "load a b
    // store c d e" is two operations.
    while (!args.isEmpty()) {
        const QString op = args.takeFirst();
        if (op == QLatin1String("load") && args.size() >= 2) {
            const QString domain = args.takeFirst();
            keeper.Load(domain, args.takeFirst());
        } else if (op == QLatin1String("store") && args.size() >= 3) {
            const QString domain = args.takeFirst();
            const QString login = args.takeFirst();
            keeper.Store(domain, login, args.takeFirst());
        } else {
            // An unknown word, or an operation short of arguments, ends the program with code 2
            // before any waiting.
            std::fprintf(stderr, "keyring_client: cannot read %s\n", qPrintable(op));
            return 2;
        }
    }
    // Exit code 0 when the keeper became idle within 60 seconds, otherwise 1; the connected
    // handlers print the lines as the keeper reports.
    return keeper.WaitForIdle(60000) ? 0 : 1;
}
