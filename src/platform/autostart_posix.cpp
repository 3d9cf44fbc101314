// The user's logon list is the desktop's own autostart folder (one desktop entry per program);
// a desktop offers no per-user list for the next logon only, and the machine's list belongs
// to the administrator, so those stay untouched.
#include "platform/autostart.h"

#include "platform/autostart_command.h"
#include "platform/autostart_entries.h"

namespace {

AutostartEntries UserEntries()
{
    return AutostartEntries(AutostartEntries::DefaultFolder());
}

} // namespace

void AutostartWrite(const QString& name, const QString& data, bool allUsers, bool runOnce)
{
    if (!allUsers && !runOnce)
        UserEntries().WriteProgramEntry(name, data, ExeFilePath());
}

void AutostartDelete(const QString& name, bool allUsers, bool runOnce)
{
    if (!allUsers && !runOnce)
        UserEntries().DeleteProgramEntries(name, ExeFilePath());
}

bool AutostartExists(const QString& name, bool allUsers, bool runOnce)
{
    return !allUsers && !runOnce && UserEntries().ProgramEntryEnabled(name, ExeFilePath());
}

QString StartupShortcutPath()
{
    return {};
}
