/*
 * Gathers the domain, login, limit text and password for the headless check, and the domain alone
 * for --history. LoadCheckSettings takes the settings from the command line, with the password
 * from a file, the environment or the keyring reader. Otherwise it reads an INI through
 * FromStoredSettings and FromIni, which ask the keyring only when the INI holds no password. Each
 * path returns a LoadedCheckSettings whose German error stops the check and whose details tell -v
 * where the values came from. The proxy is added on every path that reaches the end of
 * LoadCheckSettings.
 */
#include "check/check_settings.h"

#include "check/check_options.h"
#include "core/program/product.h"
#include "core/settings/settings_keys.h"
#include "core/window/control_indices.h"
#include "net/statistics_address.h"
#include "platform/ini_choice.h"
#include "platform/private_file.h"

#include <QFileInfo>

namespace {

// A password file is a line, not a document.
constexpr qint64 kMaxPasswordFileBytes = 64 * 1024;

// Leaves the settings at their defaults and the details empty.
LoadedCheckSettings Failure(const QString& error)
{
    LoadedCheckSettings loaded;
    loaded.error = error;
    return loaded;
}

// On any failure this sets *error, which must not be null, and returns nullopt. Error texts name
// the path, never the contents. Only the first line counts, with a trailing carriage return
// dropped, so "secret\r\nnext" gives "secret"; surrounding blanks are kept. An empty first line is
// an error even when later lines hold text.
std::optional<QString> ReadPasswordFile(const QString& path, QString* error)
{
    const PrivateFileRead read = ReadPrivateFile(path, kMaxPasswordFileBytes);
    switch (read.result) {
    case PrivateFileRead::Result::Read:
        break;
    case PrivateFileRead::Result::NotAFile:
        *error = QStringLiteral("Die Passwortdatei %1 ist keine gewöhnliche Datei (ein Ordner "
                                "oder eine Pipe?).")
                     .arg(path);
        return std::nullopt;
    case PrivateFileRead::Result::OthersMayRead:
        *error = QStringLiteral("Die Passwortdatei %1 ist für Gruppe oder andere lesbar; sie "
                                "wird nicht verwendet. Bitte mit chmod 600 nur für ihren "
                                "Besitzer lesbar machen.")
                     .arg(path);
        return std::nullopt;
    case PrivateFileRead::Result::OthersMayWrite:
        *error = QStringLiteral("Die Passwortdatei %1 ist für Gruppe oder andere beschreibbar; "
                                "sie wird nicht verwendet. Bitte mit chmod 600 nur für ihren "
                                "Besitzer beschreibbar machen.")
                     .arg(path);
        return std::nullopt;
    case PrivateFileRead::Result::Unreadable:
        *error = QStringLiteral("Die Passwortdatei kann nicht gelesen werden: %1").arg(path);
        return std::nullopt;
    }
    const QByteArray& bytes = read.bytes;
    const qsizetype end = bytes.indexOf('\n');
    QString password = QString::fromUtf8(end < 0 ? bytes : bytes.first(end));
    if (password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    if (password.isEmpty()) {
        *error = QStringLiteral("Die Passwortdatei %1 enthält kein Passwort in ihrer ersten Zeile.")
                     .arg(path);
        return std::nullopt;
    }
    return password;
}

// Starts in lower case so it can sit inside a sentence; FromIni capitalises it when it stands
// alone.
QString KeyringEntryText(const KeyringItem& item)
{
    return QStringLiteral("das Passwort aus dem Schlüsselbund der Sitzung, Eintrag „%1“")
        .arg(item.Label());
}

// Why an INI without a password gave none, given what the keyring answered.
QString MissingIniPassword(
    const QString& iniFile, const KeyringItem& item, KeyringTrouble trouble, const QString& detail)
{
    // None means the keyring answered but has no such entry. NotBuiltIn gets the general
    // missing-fields message, as FromIni gives when there is no reader. Any other trouble means
    // the keyring could not be reached, so the message names that trouble and the ways to pass a
    // password without a session.
    switch (trouble) {
    case KeyringTrouble::None:
        return QStringLiteral("In %1 steht kein Passwort, und der Schlüsselbund der Sitzung hat "
                              "keinen Eintrag „%2“.")
            .arg(iniFile, item.Label());
    case KeyringTrouble::NotBuiltIn:
        break;
    default:
        // A service user's cron job: the window put the password into its user's keyring.
        return QStringLiteral("Das Passwort liegt im Schlüsselbund der Sitzung, den "
                              "quorvane-check nicht erreicht (%1); in %2 steht keines. Ohne "
                              "Sitzung bitte -H, -l und --limit mit --password-file DATEI oder "
                              "der Umgebungsvariablen QUORVANE_PASSWORD angeben.")
            .arg(KeyringTroubleText(trouble, detail), iniFile);
    }
    return QStringLiteral("In %1 fehlen Domain-Name, Login oder Passwort.").arg(iniFile);
}

// An empty name counts as unreadable, so an absent shared file never counts as found.
bool Readable(const QString& file)
{
    return !file.isEmpty() && QFileInfo(file).isFile() && QFileInfo(file).isReadable();
}

// named is true for a file from --ini and selects the message that names it. Failing needs both
// files to be unreadable. An empty password passes this stage only when a reader can ask the
// keyring.
LoadedCheckSettings FromIni(const QString& iniFile, const QString& sharedIniFile, bool named,
    const CheckPasswordReader& readPassword = {})
{
    if (!Readable(iniFile) && !Readable(sharedIniFile)) {
        return Failure(named
                ? QStringLiteral("Die INI-Datei kann nicht gelesen werden: %1").arg(iniFile)
                : QStringLiteral("Keine gespeicherten Einstellungen gefunden: %1 gibt es nicht. "
                                 "Bitte Quorvane einmal einrichten, --ini DATEI oder -H, -l und "
                                 "--limit angeben.")
                      .arg(iniFile));
    }
    LoadedCheckSettings loaded;
    CheckSettings& settings = loaded.settings;
    settings.domain = StoredField(DomainField, iniFile, sharedIniFile);
    settings.limit = StoredField(LimitField, iniFile, sharedIniFile);
    settings.login = StoredField(LoginField, iniFile, sharedIniFile);
    settings.password = StoredField(PasswordField, iniFile, sharedIniFile);
    if (settings.domain.isEmpty() || settings.login.isEmpty()
        || (settings.password.isEmpty() && !readPassword)) {
        // The message names only the files that could be read, the shared one first, joined by "
        // und ".
        QStringList files;
        for (const QString& file : {sharedIniFile, iniFile}) {
            if (Readable(file))
                files << file;
        }
        loaded.error = QStringLiteral("In %1 fehlen Domain-Name, Login oder Passwort.")
                           .arg(files.join(QStringLiteral(" und ")));
        return loaded;
    }
    // The domain is checked before the keyring is asked, so a malformed domain is never looked up.
    if (const QString problem = DomainFieldProblem(settings.domain); !problem.isEmpty()) {
        loaded.error = QStringLiteral("Der Domain-Name in %1: %2").arg(iniFile, problem);
        return loaded;
    }
    // A password in the INI ends the search here, and the keyring is not asked.
    if (!settings.password.isEmpty())
        return loaded;
    // The window keeps the password in the keyring where there is one; the INI's key is empty.
    const KeyringItem item {settings.domain, settings.login};
    // readPassword is set here: with an empty password and no reader, the check above has already
    // returned.
    const PasswordLoad load = readPassword(iniFile, item);
    settings.password = load.password;
    // A keyring that gives nothing leaves the password empty and sets an error explaining what the
    // keyring answered.
    if (load.password.isEmpty())
        loaded.error = MissingIniPassword(iniFile, item, load.trouble, load.troubleDetail);
    else if (load.place == PasswordPlace::Keyring) {
        QString line = KeyringEntryText(item);
        line[0] = line[0].toUpper();
        loaded.details.append(line);
    }
    return loaded;
}

// For -v: which INI is read and why there, never what it holds.
QStringList IniChoiceDetails(const IniChoice& choice, const QString& appPath)
{
    // Picks one of three descriptions: a shared INI with the user's changes over it, the INI
    // beside the program, or the one in the configuration folder. The choice's note is appended
    // last in every case.
    const QString besideProgram = appPath + kIniFileName;
    QStringList details;
    if (!choice.shared.isEmpty()) {
        details.append(QStringLiteral("Einstellungen aus der gemeinsamen INI-Datei %1 neben dem "
                                      "Programm, die Sie nur lesen dürfen; darüber Ihre "
                                      "Änderungen aus %2")
                           .arg(choice.shared, choice.file));
    } else if (choice.file == besideProgram) {
        details.append(QStringLiteral("Einstellungen aus der INI-Datei %1 neben dem Programm")
                           .arg(choice.file));
    } else {
        details.append(QStringLiteral("Einstellungen aus der INI-Datei %1 im Konfigurationsordner")
                           .arg(choice.file));
        // The extra line explaining why the folder was not used appears only when the choice
        // brought no note of its own and appPath is known.
        if (choice.note.isEmpty() && !appPath.isEmpty())
            details.append(QStringLiteral("Neben dem Programm liegt keine INI-Datei, und sein "
                                          "Ordner ist keiner, in dem nur Sie schreiben dürfen."));
    }
    if (!choice.note.isEmpty())
        details.append(choice.note);
    return details;
}

// The INI of --ini, or the one ChooseIniFile picks, as the window would; a file passed over
// is named in the error too, where it may be why nothing was found.
LoadedCheckSettings FromStoredSettings(const CheckOptions& options, const QString& appPath,
    const CheckPasswordReader& readPassword = {})
{
    // With --ini there is no shared file, and the file's own line is prepended so it comes before
    // any keyring line.
    if (!options.iniFile.isEmpty()) {
        LoadedCheckSettings loaded = FromIni(options.iniFile, QString(), true, readPassword);
        loaded.details.prepend(
            QStringLiteral("Einstellungen aus der INI-Datei %1 (--ini)").arg(options.iniFile));
        return loaded;
    }
    const IniChoice choice = ChooseIniFile(appPath);
    LoadedCheckSettings loaded = FromIni(choice.file, choice.shared, false, readPassword);
    // The lines about the INI choice come before FromIni's own details.
    loaded.details = IniChoiceDetails(choice, appPath) + loaded.details;
    // The choice's note is added to the error, because a file passed over may be why nothing was
    // found.
    if (!loaded.error.isEmpty() && !choice.note.isEmpty())
        loaded.error += QLatin1Char(' ') + choice.note;
    return loaded;
}

} // namespace

LoadedCheckSettings LoadCheckSettings(const CheckOptions& options, const QString& appPath,
    const std::optional<QString>& environmentPassword, const CheckPasswordReader& readPassword)
{
    LoadedCheckSettings loaded;
    // On the command line the password comes first from --password-file, then from a non-empty
    // environment value, and last from the keyring.
    if (options.SettingsFromOptions()) {
        CheckSettings& settings = loaded.settings;
        settings.domain = options.domain.value_or(QString());
        settings.login = options.login.value_or(QString());
        settings.limit = options.limit.value_or(QString());
        if (!options.passwordFile.isEmpty()) {
            QString error;
            const std::optional<QString> password = ReadPasswordFile(options.passwordFile, &error);
            // A password file that cannot be used ends the load at once, with no details.
            if (!password)
                return Failure(error);
            settings.password = *password;
            loaded.details.append(
                QStringLiteral("Einstellungen von der Befehlszeile, das Passwort aus der Datei %1")
                    .arg(options.passwordFile));
        } else if (environmentPassword && !environmentPassword->isEmpty()) {
            settings.password = *environmentPassword;
            loaded.details.append(QStringLiteral("Einstellungen von der Befehlszeile, das "
                                                 "Passwort aus QUORVANE_PASSWORD"));
        } else {
            const KeyringItem item {settings.domain, settings.login};
            // The keyring is asked only with a reader and a complete item; otherwise an empty
            // PasswordLoad leads to the error below.
            const PasswordLoad load = readPassword && item.IsComplete()
                ? readPassword(QString(), item)
                : PasswordLoad();
            if (load.password.isEmpty())
                return Failure(QStringLiteral("Kein Passwort: bitte --password-file DATEI oder "
                                              "die Umgebungsvariable QUORVANE_PASSWORD angeben."));
            settings.password = load.password;
            loaded.details.append(
                QStringLiteral("Einstellungen von der Befehlszeile, ") + KeyringEntryText(item));
        }
        // This check comes after the password is obtained; it sets an error but keeps what was
        // loaded.
        if (settings.domain.isEmpty() || settings.login.isEmpty())
            loaded.error = QStringLiteral("Domain-Name und Login dürfen nicht leer sein.");
    } else {
        loaded = FromStoredSettings(options, appPath, readPassword);
    }
    // Not reached after the early returns, so those failures carry no proxy.
    loaded.settings.proxy = StoredProxyRule();
    return loaded;
}

LoadedHistoryDomain LoadHistoryDomain(const CheckOptions& options, const QString& appPath)
{
    LoadedHistoryDomain loaded;
    // -H wins, and no INI is read.
    if (options.domain) {
        loaded.domain = *options.domain;
    } else {
        // A missing login or password does not matter here, a missing file or domain does.
        const LoadedCheckSettings settings = FromStoredSettings(options, appPath);
        loaded.domain = settings.settings.domain;
        loaded.error = settings.settings.domain.isEmpty() ? settings.error : QString();
    }
    // A domain made only of blanks counts as none, unless an error is already set.
    if (loaded.error.isEmpty() && loaded.domain.trimmed().isEmpty())
        loaded.error = QStringLiteral("Kein Domain-Name: bitte -H DOMAIN angeben.");
    return loaded;
}
