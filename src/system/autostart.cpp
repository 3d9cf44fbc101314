#include "system/autostart.h"

#include "app/prompts.h"
#include "system/autostart_command.h"
#include "system/file_exists.h"

#include <QCheckBox>
#include <QVariant>

namespace {

const char* const kTag = "Tag";
const QString kArmed = QStringLiteral("OK");

void Arm(QCheckBox& box)
{
    box.setProperty(kTag, kArmed);
}

} // namespace

void InitAutostartOption(QCheckBox& box, Prompts& prompts)
{
    InitAutostartOption(box, prompts, RealShortcutFileOps());
}

void InitAutostartOption(QCheckBox& box, Prompts& prompts, const ShortcutFileOps& files)
{
    const QString shortcut = StartupShortcutPath();
    if (!shortcut.isEmpty() && FileExists(shortcut)) {
        // A failed step is reported and the migration goes on: the entry is written anyway.
        if (!files.clearAttributes(shortcut))
            prompts.Message(QStringLiteral("Attribute nicht löschbar: ") + shortcut,
                Prompts::Icon::Information);
        if (!files.remove(shortcut))
            prompts.Message(
                QStringLiteral("Datei nicht löschbar: ") + shortcut, Prompts::Icon::Information);
        Arm(box);
        if (box.checkState() == Qt::Checked)
            SetAutostart(box); // no state change, so the click handler would not run
        else
            box.setCheckState(Qt::Checked);
        return;
    }
    // Not armed yet: the click handler that runs here leaves the entry alone.
    box.setCheckState(AutostartExists(kAutostartName, false, false) ? Qt::Checked : Qt::Unchecked);
    Arm(box);
}

void SetAutostart(QCheckBox& box)
{
    if (box.property(kTag).toString().isEmpty())
        return;
    if (box.checkState() != Qt::Unchecked)
        AutostartWrite(kAutostartName, AutostartCommandLine(ExeFilePath()), false, false);
    else
        AutostartDelete(kAutostartName, false, false);
}
