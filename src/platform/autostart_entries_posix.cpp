#include "platform/autostart_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

} // namespace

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
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

bool AutostartEntries::Exists(const QString& name) const
{
    const QString path = EntryPath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<QString> AutostartEntries::ReadCommand(const QString& name) const
{
    const QString path = EntryPath(name);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inMainGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == kGroup;
            continue;
        }
        if (!inMainGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != QLatin1String("Exec"))
            continue;
        return UnescapeDesktopEntryValue(line.mid(equals + 1).trimmed());
    }
    return QString(); // an entry without a command is still an entry
}

bool AutostartEntries::Write(const QString& name, const QString& command) const
{
    const QString path = EntryPath(name);
    if (path.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    // A NUL cannot stand in a desktop file; it would end the command early anyway.
    QString safeCommand = command;
    safeCommand.remove(QChar(0));
    const QString text = kGroup + QStringLiteral("\nType=Application\nName=")
        + EscapeDesktopEntryValue(name) + QStringLiteral("\nExec=")
        + EscapeDesktopEntryValue(safeCommand)
        + QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool AutostartEntries::Delete(const QString& name) const
{
    const QString path = EntryPath(name);
    return !path.isEmpty() && QFile::remove(path);
}
