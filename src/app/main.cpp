#include "app/info_switches.h"
#include "app/instance_name.h"
#include "app/single_instance.h"
#include "core/program/product.h"
#include "core/window/program_state.h"
#include "keyring/keyring.h"
#include "platform/local_peer.h"
#include "platform/system_connection_probe.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/window/form1.h"
#include "ui/window/other_window_keeps_program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

void LoadGermanStandardTexts(QApplication& app, QTranslator& translator)
{
    // "Ja", "Nein", "Abbrechen" on the standard buttons. The Windows program carries Qt's
    // German texts in its resources, since no Qt is installed beside it.
    for (const QString& folder :
        {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/translations")}) {
        if (translator.load(
                QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            app.installTranslator(&translator);
            return;
        }
    }
}

// The program ends with its main window; an about dialog still open keeps it until closed.
void EndWithMainWindow(QApplication& app, const Form1& form)
{
    if (OtherWindowKeepsProgram(form))
        app.setQuitOnLastWindowClosed(true);
    else
        QCoreApplication::quit();
}

// One copy per user and desktop session: the display it runs on tells sessions apart.
QString InstanceName()
{
    QString session = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (session.isEmpty())
        session = qEnvironmentVariable("DISPLAY");
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return InstanceServerName(PrivateSocketFolder(), user, session);
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> exitCode = AnswerInfoSwitches(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(kMakerName);
    QApplication::setApplicationName(kProductName);
    QApplication::setApplicationVersion(
        QStringLiteral(QT_STRINGIFY(QUORVANE_VERSION_MAJOR) "." QT_STRINGIFY(
            QUORVANE_VERSION_MINOR) "." QT_STRINGIFY(QUORVANE_VERSION_REVISION)));
    // Hidden in the notification area the program has no visible window, and closing a
    // message box must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator translator;
    LoadGermanStandardTexts(app, translator);

    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    SingleInstance instance(InstanceName());
    if (!instance.Claim()) {
        // A second start: the running copy shows its window; a second autostart run has
        // nothing to add.
        if (commandLine.trimmed().toUpper() != kAutostartSwitch)
            instance.HandOver();
        return 0;
    }

    ProgramState state;
    QtPrompts prompts;
    const auto probe = CreateSystemProbe();
    const std::unique_ptr<Keyring> keyring = MakeSessionKeyring();
    Form1 form(state, prompts, *probe, *keyring);
    prompts.SetParent(&form);
    QObject::connect(
        &form, &Form1::Unloaded, &app, [&app, &form] { EndWithMainWindow(app, form); });

    QObject::connect(
        &instance, &SingleInstance::ShowRequested, &form, [&form] { form.ShowRequested(); });

    // SIGTERM, SIGINT and SIGHUP end the program as the end of the session does.
    form.EndOnTerminationSignals();

    if (!form.Form_Load(commandLine) || form.IsUnloaded())
        return 0;
    return app.exec();
}
