#pragma once

#include <QString>
#include <optional>

// The desktop's autostart entries (<folder>/<name>.desktop), which is where Linux and other
// Unix desktops start programs at logon. An entry's command is its Exec line, stored with the
// desktop-entry string escapes.
class AutostartEntries
{
public:
    explicit AutostartEntries(QString folder);

    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when that variable is unset or not an
    // absolute path.
    static QString DefaultFolder();

    bool Exists(const QString& name) const;
    std::optional<QString> ReadCommand(const QString& name) const;
    bool Write(const QString& name, const QString& command) const;
    bool Delete(const QString& name) const;

    // The entry's file, or the empty text for a name that cannot be a file name here.
    QString EntryPath(const QString& name) const;

private:
    QString m_folder;
};

// $XDG_CONFIG_HOME, or ~/.config when that variable is unset or not an absolute path.
QString UserConfigFolder();

// The desktop-entry escapes of a string value (\\ \n \t \r, and \s for a leading blank).
QString EscapeDesktopEntryValue(const QString& value);
QString UnescapeDesktopEntryValue(const QString& value);
