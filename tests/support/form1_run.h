#pragma once

#include "core/program/app_path.h"
#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "core/window/program_state.h"
#include "support/fake_connection_probe.h"
#include "support/fake_keyring.h"
#include "support/form1_probe.h"
#include "support/scripted_prompts.h"
#include "ui/desktop/desktop_presence.h"
#include "ui/desktop/tray_icon.h"
#include "ui/window/form1.h"
#include "ui/window/window_password.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>

#include <memory>

// One run of the program: its state, scripted boxes, a fake probe, a keyring in memory and
// the main window after start-up, once the keyring has answered. The ticker is stopped; tests
// drive the ticks by hand.
struct Form1Run
{
    ProgramState state;
    ScriptedPrompts prompts;
    FakeConnectionProbe probe;
    FakeKeyring keyring;
    std::unique_ptr<Form1> form;
    bool loaded = false;
    bool trayAvailable = true;

    // withTray false: a desktop without a notification area. awaitKeyring false: the run
    // begins before the keyring has answered the start-up's load.
    explicit Form1Run(const QString& commandLine = QString(), bool withTray = true,
        FakeKeyring sessionKeyring = NoKeyring(), bool awaitKeyring = true)
        : keyring(std::move(sessionKeyring))
        , trayAvailable(withTray)
    {
        form = std::make_unique<Form1>(state, prompts, probe, keyring);
        Ui().Ticker().stop();
        // A desktop with a notification area, unless a test takes it away.
        Ui().Desktop().Tray().SetAvailabilityCheck([this] { return trayAvailable; });
        loaded = form->Form_Load(commandLine);
        if (awaitKeyring)
            WaitForKeyring();
    }
    // The window's controls and parts, as tests reach them.
    Form1Probe Ui() const { return Form1Probe(*form); }
    // Until the keyring's answers, and the moves that follow them, are in.
    void WaitForKeyring()
    {
        const QDeadlineTimer deadline(10000);
        while ((Ui().Password().Loading() || Ui().Password().Busy()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            form->Ticker_Timer();
    }

    static QString IniPath() { return AppPath() + QStringLiteral("Quorvane.INI"); }

    // Domain, limit, login and password as a user would have left them.
    static void StoreFields(
        const QString& domain, const QString& limit, const QString& login, const QString& password)
    {
        const QStringList values = {domain, limit, login, password};
        for (int i = 0; i < 4; ++i)
            WriteIniValue(QStringLiteral("common"), QString::number(i),
                ScrambleText(values[i], true), IniPath());
    }

    // Nothing stored: a first start.
    static void ForgetEverything()
    {
        QFile::remove(IniPath());
        QSettings(QStringLiteral("Velmorin Software"), QStringLiteral("Quorvane")).clear();
    }
};
