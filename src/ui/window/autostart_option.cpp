#include "ui/window/autostart_option.h"

#include "core/program/product.h"
#include "core/window/prompts.h"
#include "platform/autostart.h"
#include "platform/autostart_command.h"
#include "platform/autostart_location.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

namespace {

const char* const kTag = "Tag";
const QString kArmed = QStringLiteral("OK");

void Arm(QCheckBox& box)
{
    box.setProperty(kTag, kArmed);
}

} // namespace

ShortcutFileOps RealShortcutFileOps()
{
    return {
        [](const QString& path) {
            // Clears the read-only attribute on Windows; elsewhere makes the file writable. A
            // symbolic link has no permissions of its own to change.
            if (QFileInfo(path).isSymbolicLink())
                return true;
            return QFile::setPermissions(
                path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        },
        [](const QString& path) { return QFile::remove(path); },
    };
}

void InitAutostartOption(QCheckBox& box, Prompts& prompts)
{
    InitAutostartOption(box, prompts, RealShortcutFileOps(), StartupShortcutPath());
}

void InitAutostartOption(
    QCheckBox& box, Prompts& prompts, const ShortcutFileOps& files, const QString& shortcut)
{
    if (!shortcut.isEmpty() && StartupShortcutExists(shortcut)) {
        // A failed step is reported and the migration goes on: the entry is written anyway.
        if (!files.clearAttributes(shortcut))
            prompts.Message(QStringLiteral("Attribute nicht löschbar: ") + shortcut,
                Prompts::Icon::Information);
        if (!files.remove(shortcut))
            prompts.Message(
                QStringLiteral("Datei nicht löschbar: ") + shortcut, Prompts::Icon::Information);
        Arm(box);
        if (box.checkState() == Qt::Checked)
            SetAutostart(box, prompts); // no state change, so the click handler would not run
        else
            box.setCheckState(Qt::Checked);
        return;
    }
    // Not armed yet: the click handler that runs here leaves the entry alone.
    box.setCheckState(AutostartExists(kProductName, false, false) ? Qt::Checked : Qt::Unchecked);
    Arm(box);
}

void SetAutostart(QCheckBox& box, Prompts& prompts)
{
    SetAutostart(box, prompts, ExeFilePath());
}

void SetAutostart(QCheckBox& box, Prompts& prompts, const QString& programFile)
{
    if (box.property(kTag).toString().isEmpty())
        return;
    if (box.checkState() == Qt::Unchecked) {
        AutostartDelete(kProductName, false, false);
        return;
    }
    if (const std::optional<QString> problem = AutostartLocationProblem(programFile)) {
        prompts.Message(*problem, Prompts::Icon::Warning);
        box.setCheckState(Qt::Unchecked); // its handler removes whatever entry there was
        return;
    }
    AutostartWrite(kProductName, AutostartCommandLine(programFile), false, false);
}
