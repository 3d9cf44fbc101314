// Helper of test_same_ini: the window's start-up as a user sees it, run from a copy beside an
// INI under test. Prints the four settings fields and the status line after start-up, one
// "name=value" per line. "change <field> <text>" then types the text into that field and
// leaves every field, as a user tabbing through them would.
#include "core/window/program_state.h"
#include "support/fake_connection_probe.h"
#include "support/fake_keyring.h"
#include "support/form1_probe.h"
#include "support/scripted_prompts.h"
#include "ui/window/form1.h"
#include "ui/window/window_password.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    ProgramState state;
    ScriptedPrompts prompts;
    FakeConnectionProbe probe(4);
    // The INI is what is compared: no keyring to move the password into.
    FakeKeyring keyring = NoKeyring();
    Form1 form(state, prompts, probe, keyring);
    Probe(form).Ticker().stop();
    if (!form.Form_Load(QString()))
        return 2;
    const auto settle = [&form] {
        const QDeadlineTimer deadline(10000);
        while ((Probe(form).Password().Loading() || Probe(form).Password().Busy())
            && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    settle();
    if (args.size() == 4 && args[1] == QLatin1String("change")) {
        Probe(form).PropTB(FieldIndex(args[2].toInt()))->setText(args[3]);
        for (int i = 0; i < 4; ++i)
            form.PropTB_Validate(FieldIndex(i));
        settle();
    }
    QString out;
    for (int i = 0; i < 4; ++i)
        out += QStringLiteral("field%1=%2\n").arg(i).arg(Probe(form).PropTB(FieldIndex(i))->text());
    out += QStringLiteral("status=") + Probe(form).StatusDisplay()->text() + QLatin1Char('\n');
    const QByteArray bytes = out.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}
