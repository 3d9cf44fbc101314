/*
 * Reads and writes the desktop's autostart entries as small key files in one folder, and keeps the
 * program's own entry the only one that starts it. Read parses the [Desktop Entry] group of a file
 * into an AutostartEntry, All runs Read over every .desktop file, and Write replaces a file whole
 * through QSaveFile. StartsProgram splits an Exec line with SplitDesktopExec and compares its
 * first argument's resolved file with the program, so the program-level calls can find entries of
 * other names that start the same file. Values pass through EscapeDesktopEntryValue on writing and
 * UnescapeDesktopEntryValue on reading.
 */
#include "platform/autostart_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Only lines inside this group count on reading, and every written file opens with it.
const QString kGroup = QStringLiteral("[Desktop Entry]");
const QString kComment = QStringLiteral("Prüft bei der Anmeldung den Traffic Ihrer Website");
// The installed launcher's icon; a copy that is not installed shows the desktop's default one.
const QString kIcon = QStringLiteral("quorvane");
// Read takes at most this many bytes (64 KiB) of a file; anything after that is never looked at.
constexpr qint64 kMaxEntrySize = 64 * 1024;

} // namespace

// Escapes one character at a time: "a\b" becomes "a\\b", and " x" becomes "\sx". Only a blank at
// index 0 gets \s; inner blanks stay as they are.
QString EscapeDesktopEntryValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            escaped += QStringLiteral("\\s"); // a leading blank would be trimmed on reading
        else
            escaped += c;
    }
    return escaped;
}

// Undoes the string-level escapes \s, \n, \t, \r and \\; any other backslash pair is kept as both
// characters, so a \" reaches SplitDesktopExec unchanged. A lone backslash at the very end is kept
// as it is.
QString UnescapeDesktopEntryValue(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text += c;
            continue;
        }
        // The ++i consumes the escaped character, so the three characters \\s give "\s" and not a
        // blank.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            text += QLatin1Char(' ');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case '\\':
            text += QLatin1Char('\\');
            break;
        default: // not an escape of the string level: left for the Exec level
            text += c;
            text += next;
        }
    }
    return text;
}

AutostartEntries::AutostartEntries(QString folder)
    : m_folder(std::move(folder))
{ }

QString UserConfigFolder()
{
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value counts as unset, so the folder never depends on the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QDir::homePath() + QStringLiteral("/.config");
    return base;
}

QString AutostartEntries::DefaultFolder()
{
    return UserConfigFolder() + QStringLiteral("/autostart");
}

QString AutostartEntries::EntryPath(const QString& name) const
{
    // The value name becomes a file name: nothing in it may lead out of the folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return {};
    // For "app" this gives "<folder>/app.desktop"; the name is used as it stands, so "app.desktop"
    // would give "app.desktop.desktop".
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

// An entry without an Exec line yields an empty command here, not nullopt.
std::optional<QString> AutostartEntries::ReadCommand(const QString& name) const
{
    const std::optional<AutostartEntry> entry = Read(name);
    if (!entry)
        return std::nullopt;
    return entry->command;
}

// An invalid name or a file that does not open gives nullopt; any file that opens gives an entry,
// even one without a [Desktop Entry] group.
std::optional<AutostartEntry> AutostartEntries::Read(const QString& name) const
{
    const QString path = EntryPath(name);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    AutostartEntry entry {name, QString(), true}; // an entry without a command is still one
    bool inMainGroup = false;
    bool commandSeen = false;
    // An entry is a small text; a huge file is not read beyond what an entry could hold.
    const QStringList lines = QString::fromUtf8(file.read(kMaxEntrySize)).split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        // Lines are trimmed first, so an indented header still matches; keys under any other
        // group, an action's say, are ignored, Exec included.
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == kGroup;
            continue;
        }
        if (!inMainGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Only the first Exec in the group counts; a later duplicate does not replace it.
        if (key == QLatin1String("Exec") && !commandSeen) {
            entry.command = UnescapeDesktopEntryValue(value);
            commandSeen = true;
        } else if (key == QLatin1String("Hidden") && value == QLatin1String("true")) {
            entry.enabled = false;
        } else if (key == QLatin1String("X-GNOME-Autostart-enabled")
            && value == QLatin1String("false")) {
            entry.enabled = false;
        }
    }
    return entry;
}

QList<AutostartEntry> AutostartEntries::All() const
{
    QList<AutostartEntry> entries;
    // Hidden files are listed too, so an entry named ".x" is found; sorting by name keeps the
    // order stable.
    const QStringList files = QDir(m_folder).entryList(
        {QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        // chopped(8) strips ".desktop" to get the name; a file that Read rejects is left out.
        if (std::optional<AutostartEntry> entry = Read(file.chopped(8)))
            entries.append(*entry);
    }
    return entries;
}

// Fails for an invalid name, when the folder cannot be made, or when the file cannot be opened or
// committed; an existing entry is replaced whole.
bool AutostartEntries::Write(const QString& name, const QString& command) const
{
    const QString path = EntryPath(name);
    if (path.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    // A NUL cannot stand in a desktop file; it would end the command early anyway.
    QString safeCommand = command;
    safeCommand.remove(QChar(0));
    // The command is escaped only at the string level, so any Exec quoting it needs must already
    // be in it.
    const QString text = kGroup + QStringLiteral("\nType=Application\nName=")
        + EscapeDesktopEntryValue(name) + QStringLiteral("\nComment=") + kComment
        + QStringLiteral("\nIcon=") + kIcon + QStringLiteral("\nExec=")
        + EscapeDesktopEntryValue(safeCommand)
        + QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    // QSaveFile writes beside the target and renames on commit, so a failed write leaves the old
    // entry in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

// Splits on blanks and tabs outside quotes; a quote opens or closes a quoted run within one
// argument, and inside quotes a backslash takes the next character as it is. For "/opt/my app/run"
// --x 50%% the result is /opt/my app/run, --x and 50%.
QStringList SplitDesktopExec(const QString& command)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < command.size())
                current += command.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // An empty pair of quotes still marks an argument, so it is kept as an empty one.
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current += c;
        }
    }
    if (inArgument)
        arguments.append(current);
    // %% is undone only after splitting, on each argument; other % field codes such as %u stay as
    // written.
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

bool AutostartEntries::Delete(const QString& name) const
{
    const QString path = EntryPath(name);
    return !path.isEmpty() && QFile::remove(path);
}

// Compares canonical paths, so links and relative parts do not matter. An empty command, an empty
// program, or a first argument that resolves to no existing file gives false.
bool StartsProgram(const QString& command, const QString& program)
{
    const QStringList arguments = SplitDesktopExec(command);
    if (arguments.isEmpty() || program.isEmpty())
        return false;
    QString file = arguments.first();
    // A relative path that holds a slash is resolved against the working directory instead.
    if (!file.contains(QLatin1Char('/')))
        file = QStandardPaths::findExecutable(file);
    const QString started = QFileInfo(file).canonicalFilePath();
    return !started.isEmpty() && started == QFileInfo(program).canonicalFilePath();
}

// A switched-off entry of that name does not count, but a switched-on one of another name that
// starts the program does.
bool AutostartEntries::ProgramEntryEnabled(const QString& name, const QString& program) const
{
    for (const AutostartEntry& entry : All()) {
        if (entry.enabled && (entry.name == name || StartsProgram(entry.command, program)))
            return true;
    }
    return false;
}

// The new entry is written before any other is removed, so a failed write leaves the existing
// entries as they were. Failures while removing the others are not reported.
bool AutostartEntries::WriteProgramEntry(
    const QString& name, const QString& command, const QString& program) const
{
    if (!Write(name, command))
        return false;
    for (const AutostartEntry& entry : All()) {
        // The name check keeps the entry just written, which would otherwise match StartsProgram
        // too.
        if (entry.name != name && StartsProgram(entry.command, program))
            Delete(entry.name);
    }
    return true;
}

// The entry of that name goes first even when its command does not start the program; then every
// entry that starts it goes, switched off or not.
void AutostartEntries::DeleteProgramEntries(const QString& name, const QString& program) const
{
    Delete(name);
    for (const AutostartEntry& entry : All()) {
        if (StartsProgram(entry.command, program))
            Delete(entry.name);
    }
}
