#include "keyring/loaded_keyring.h"

#ifdef QUORVANE_KEYRING_FILE
#include "keyring/keyring_module.h"
#include "keyring/unavailable_keyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

std::unique_ptr<Keyring> LoadedSessionKeyring()
{
    // Beside the program only, as the transfer module; never unloaded, since a keyring's
    // D-Bus calls may answer as long as the program runs.
    const QString file
        = QCoreApplication::applicationDirPath() + QStringLiteral("/" QUORVANE_KEYRING_FILE);
    QLibrary module(file);
    const auto create
        = reinterpret_cast<CreateKeyringFunction>(module.resolve(kCreateKeyringSymbol));
    if (Keyring* keyring = create ? create() : nullptr)
        return std::unique_ptr<Keyring>(keyring);
    return std::make_unique<UnavailableKeyring>(KeyringAnswer::Unavailable(KeyringTrouble::Failed,
        QStringLiteral("das Modul %1 fehlt oder lässt sich nicht laden")
            .arg(QDir::toNativeSeparators(file))));
}

#else

std::unique_ptr<Keyring> LoadedSessionKeyring()
{
    return MakeSessionKeyring();
}

#endif
