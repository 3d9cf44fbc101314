#include "app/info_switches.h"
#include "core/product.h"
#include "core/program_state.h"
#include "platform/system_connection_probe.h"
#include "ui/form1.h"
#include "ui/program_end.h"
#include "ui/qt_prompts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

void LoadGermanStandardTexts(QApplication& app, QTranslator& translator)
{
    // "Ja", "Nein", "Abbrechen" on the standard buttons.
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

// The program ends with its main window; an about dialog still open keeps it until closed.
void EndWithMainWindow(QApplication& app, const Form1& form)
{
    if (OtherWindowKeepsProgram(form))
        app.setQuitOnLastWindowClosed(true);
    else
        QCoreApplication::quit();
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

    ProgramState state;
    QtPrompts prompts;
    const auto probe = CreateSystemProbe();
    Form1 form(state, prompts, *probe);
    prompts.SetParent(&form);
    QObject::connect(
        &form, &Form1::Unloaded, &app, [&app, &form] { EndWithMainWindow(app, form); });

    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    if (!form.Form_Load(commandLine))
        return 0;
    return app.exec();
}
