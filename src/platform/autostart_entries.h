#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The desktop's autostart entries (<folder>/<name>.desktop), which is where Linux and other
// Unix desktops start programs at logon. An entry's command is its Exec line, stored with the
// desktop-entry string escapes.
struct AutostartEntry
{
    QString name; // the file name without ".desktop"
    QString command; // the Exec line, string escapes undone
    // False when the desktop has switched the entry off (Hidden=true or
    // X-GNOME-Autostart-enabled=false): it starts nothing.
    bool enabled = true;
};

class AutostartEntries
{
public:
    explicit AutostartEntries(QString folder);

    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when that variable is unset or not an
    // absolute path.
    static QString DefaultFolder();

    std::optional<QString> ReadCommand(const QString& name) const;
    std::optional<AutostartEntry> Read(const QString& name) const;
    // Every entry of the folder, in the order of their names.
    QList<AutostartEntry> All() const;
    // A switched-on entry with Icon= and Comment=, as desktop-file-validate wants it.
    bool Write(const QString& name, const QString& command) const;
    bool Delete(const QString& name) const;

    // The program's own entries: the one of that name, and any that starts the program (one
    // the desktop's autostart settings made from the launcher, say). Switched-off ones do not
    // start it and do not count.
    bool ProgramEntryEnabled(const QString& name, const QString& program) const;
    // Writes the entry of that name and removes every other one that starts the program, so
    // that it starts exactly once at logon.
    bool WriteProgramEntry(
        const QString& name, const QString& command, const QString& program) const;
    // Removes the entry of that name and every one that starts the program.
    void DeleteProgramEntries(const QString& name, const QString& program) const;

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

// The arguments of an Exec command by the desktop-entry quoting rules: "…" with a backslash
// before " ` $ and itself inside, and %% for a percent sign.
QStringList SplitDesktopExec(const QString& command);

// Whether an Exec command starts that program file: its first argument, looked up in PATH
// when it is a bare name, is the same file (links resolved).
bool StartsProgram(const QString& command, const QString& program);
