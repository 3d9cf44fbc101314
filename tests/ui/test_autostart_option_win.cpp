#include "core/program/product.h"
#include "platform/autostart.h"
#include "platform/autostart_command.h"
#include "platform/registry.h"
#include "support/isolated_home.h"
#include "support/recording_prompts.h"
#include "ui/window/autostart_option.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

#include <string>
#include <windows.h>

namespace {

const QString kRunKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

// Whether the shortcut file itself is in its folder, wherever it leads, hidden or not.
bool ShortcutListed(const QString& shortcut)
{
    const QFileInfo info(shortcut);
    return QDir(info.path())
        .entryList(QDir::Files | QDir::System | QDir::Hidden)
        .contains(info.fileName());
}

bool SetAttributes(const QString& path, DWORD attributes)
{
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    return SetFileAttributesW(file.c_str(), attributes)
        && (GetFileAttributesW(file.c_str()) & attributes) == attributes;
}

QString RunValue()
{
    return RegistryReadText(RegistryRoot::CurrentUser, kRunKey, kProductName);
}

// The main window's wiring: every change of the box runs its click handler.
struct AutostartBox
{
    AutostartBox()
    {
        QObject::connect(&box, &QCheckBox::stateChanged, [this] { SetAutostart(box, messages); });
    }
    RecordingPrompts messages;
    QCheckBox box;
};

} // namespace

// "Auto&start" on Windows: the user's Run key, and the old shortcut in the Startup folder the
// registry names, against the registry and file system of the system it runs on.
class TestAutostartOptionWin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        AutostartDelete(kProductName, false, false);
        const QString shortcut = StartupShortcutPath();
        SetAttributes(shortcut, FILE_ATTRIBUTE_NORMAL);
        QFile::remove(shortcut);
    }

    void tickingWritesTheQuotedCommandIntoTheRunKey()
    {
        AutostartBox b;
        RecordingPrompts prompts;
        InitAutostartOption(b.box, prompts);
        QCOMPARE(b.box.checkState(), Qt::Unchecked);
        b.box.setChecked(true);
        QVERIFY(b.messages.messages.isEmpty());
        QCOMPARE(RunValue(), '"' + ExeFilePath() + QStringLiteral("\" /AUTOSTART"));
        b.box.setChecked(false);
        QVERIFY(RunValue().isEmpty());
        QVERIFY(!AutostartExists(kProductName, false, false));
    }

    void startupShortcutIsMigratedOnce_data()
    {
        QTest::addColumn<uint>("attributes");
        QTest::addColumn<bool>("migrated");
        QTest::newRow("read-only") << uint(FILE_ATTRIBUTE_READONLY) << true;
        // Marked hidden or system by the user or an administrator: not ours to delete.
        QTest::newRow("hidden") << uint(FILE_ATTRIBUTE_HIDDEN) << false;
        QTest::newRow("system") << uint(FILE_ATTRIBUTE_SYSTEM) << false;
    }
    void startupShortcutIsMigratedOnce()
    {
        QFETCH(uint, attributes);
        QFETCH(bool, migrated);
        const QString shortcut = StartupShortcutPath();
        QVERIFY(!shortcut.isEmpty());
        QVERIFY(QDir().mkpath(QFileInfo(shortcut).path()));
        {
            QFile file(shortcut);
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(shortcut));
        }
        if (!SetAttributes(shortcut, attributes))
            QSKIP("this file system keeps no such mark");
        // Qt takes a .lnk file for a link to elsewhere; this one leads nowhere, like the
        // shortcut of a program that has since moved.
        QVERIFY(!QFile::exists(shortcut));
        QVERIFY(ShortcutListed(shortcut));

        AutostartBox first;
        RecordingPrompts prompts;
        InitAutostartOption(first.box, prompts);
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).first));
        QVERIFY2(
            first.messages.messages.isEmpty(), qPrintable(first.messages.messages.value(0).first));
        QCOMPARE(ShortcutListed(shortcut), !migrated);
        QCOMPARE(first.box.checkState(), migrated ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(RunValue(),
            migrated ? '"' + ExeFilePath() + QStringLiteral("\" /AUTOSTART") : QString());

        AutostartBox second;
        InitAutostartOption(second.box, prompts);
        QCOMPARE(second.box.checkState(), migrated ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(ShortcutListed(shortcut), !migrated);
        QVERIFY(prompts.messages.isEmpty());
    }
};

QUORVANE_TEST_MAIN(TestAutostartOptionWin, QApplication)
#include "test_autostart_option_win.moc"
