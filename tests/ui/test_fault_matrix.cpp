// The real main window against a loopback server that fails in every way we know of. Each
// fault ends in the failure status and message; the window stays, the chart keeps the months
// it showed, no stored setting changes, the credentials go to no other host, and the next
// check works again.
#include "core/program/app_path.h"
#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "core/window/program_state.h"
#include "data/worked_example.h"
#include "net/traffic_query.h"
#include "net/transfer_client.h"
#include "support/failure_texts.h"
#include "support/fake_connection_probe.h"
#include "support/fake_keyring.h"
#include "support/form1_probe.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/scripted_prompts.h"
#include "support/test_files.h"
#include "ui/chart/traffic_chart.h"
#include "ui/window/form1.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <memory>

namespace {

const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim");
const QByteArray kPath = "/logs/traffic.html";
QString IniPath()
{
    return AppPath() + QStringLiteral("Quorvane.INI");
}

QString UserStorePath()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
        QStringLiteral("Velmorin Software"), QStringLiteral("Quorvane"))
        .fileName();
}

} // namespace

class TestFaultMatrix : public QObject
{
    Q_OBJECT

public:
    enum class Fault {
        Unauthorized,
        Forbidden,
        NotFound,
        ServerError,
        Refused,
        Stall,
        CloseMidBody,
        InvalidBytes,
        FortyMegabytes,
        FortyMegabytesUnannounced,
        RedirectToOtherHost,
    };
    Q_ENUM(Fault)

private Q_SLOTS:
    void initTestCase()
    {
        // The system's proxy configuration must not reroute loopback requests.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    void init()
    {
        QFile::remove(IniPath());
        QSettings(QStringLiteral("Velmorin Software"), QStringLiteral("Quorvane")).clear();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->Listen());
        m_server->RequireCredentials(kLogin, kPassword);
        m_server->SetReply(kPath, CannedReply::Page(TestDataFile("worked_example.html")));

        // Stored fields as a user would have left them; a limit too high for a warning.
        const QStringList fields
            = {m_server->Authority(), QStringLiteral("100000"), kLogin, kPassword};
        for (int i = 0; i < 4; ++i)
            WriteIniValue(QStringLiteral("common"), QString::number(i),
                ScrambleText(fields[i], true), IniPath());

        m_run = std::make_unique<Run>();
        m_run->probe.GoOnline(QStringLiteral("Mein Provider"));
        QVERIFY(m_run->form->Form_Load(QString()));
        Probe(*m_run->form).Query().Transfer().SetRequestTimeout(700);
    }

    void cleanup()
    {
        m_run.reset();
        m_other.reset();
        m_server.reset();
    }

    void faultEndsInTheFailurePath_data()
    {
        QTest::addColumn<Fault>("fault");
        // The box's text starts with the cause; only a page that arrived gets the old words.
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("advice");
        const QString domain = QString::fromUtf8(
            "\r\rBitte überprüfen Sie den Domain-Namen und ggf. auch Ihre Verbindung.");
        const QString login = QString::fromUtf8("\r\rBitte überprüfen Sie Login und Passwort.");
        const auto row = [](Fault fault) -> QTestData& {
            return QTest::newRow(QMetaEnum::fromType<Fault>().valueToKey(int(fault))) << fault;
        };
        row(Fault::Unauthorized) << QStringLiteral("HTTP-Status 401 (Anmeldung abgelehnt") << login;
        row(Fault::Forbidden) << QStringLiteral("HTTP-Status 403") << QString();
        row(Fault::NotFound) << QStringLiteral("HTTP-Status 404") << QString();
        row(Fault::ServerError) << QStringLiteral("HTTP-Status 500") << QString();
        row(Fault::Refused) << QStringLiteral("Verbindung abgelehnt: ") << domain;
        row(Fault::Stall) << QString::fromUtf8("Zeitüberschreitung: ") << QString();
        row(Fault::CloseMidBody) << QString::fromUtf8("Übertragung fehlgeschlagen: ") << QString();
        row(Fault::InvalidBytes) << kFailureMessage << QString();
        row(Fault::FortyMegabytes) << QString::fromUtf8("Antwort zu groß: ") << QString();
        row(Fault::FortyMegabytesUnannounced)
            << QString::fromUtf8("Antwort zu groß: ") << QString();
        // The other host, never given the credentials, refuses the request.
        row(Fault::RedirectToOtherHost) << QStringLiteral("HTTP-Status 401") << login;
    }

    void faultEndsInTheFailurePath()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, front);
        QFETCH(QString, advice);
        Form1& form = *m_run->form;

        // A good check first, so that the chart has something to keep.
        QVERIFY(Check());
        QCOMPARE(Probe(form).MyChart()->Rows(), kWorkedRows);
        QVERIFY(m_run->prompts.Messages().isEmpty());
        const QByteArray iniBefore = FileBytes(IniPath());
        const QByteArray storeBefore = FileBytes(UserStorePath());

        const quint16 port = m_server->Port();
        QVERIFY2(Arrange(fault), "the fault could not be arranged");
        QVERIFY(Check());

        QCOMPARE(m_run->prompts.Messages().size(), 1);
        const QString text = m_run->prompts.Messages()[0].text;
        if (front == kFailureMessage) {
            QCOMPARE(text, kFailureMessage);
        } else {
            QVERIFY2(text.startsWith(front), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("Web-Statistik")), qPrintable(text));
            // One sentence of cause, then the advice that fits it, or nothing.
            if (advice.isEmpty())
                QVERIFY2(!text.contains(QLatin1Char('\r')), qPrintable(text));
            else
                QVERIFY2(text.endsWith(advice), qPrintable(text));
        }
        QCOMPARE(m_run->prompts.Messages()[0].icon, Prompts::Icon::Critical);
        QCOMPARE(Probe(form).StatusDisplay()->text(), kFailureStatus);
        QVERIFY(!form.IsUnloaded());
        QVERIFY(form.isVisible());
        QVERIFY(!Probe(form).Query().StillExecuting());
        QVERIFY(Probe(form).MyChart()->isVisible());
        QCOMPARE(Probe(form).MyChart()->Rows(), kWorkedRows);
        QCOMPARE(Probe(form).MyChart()->Limit(), 100000.0f);
        QCOMPARE(FileBytes(IniPath()), iniBefore);
        QCOMPARE(FileBytes(UserStorePath()), storeBefore);
        if (m_other) {
            QCOMPARE(m_other->Requests().size(), 1);
            QVERIFY(!m_other->Requests()[0].HasHeader("Authorization"));
            QVERIFY(!m_other->Requests()[0].target.contains(kPassword.toUtf8()));
        }

        // The program goes on: the next check with a sound server fills the chart again.
        if (!m_server) {
            m_server = std::make_unique<LoopbackHttpServer>();
            QVERIFY(m_server->Listen(QHostAddress::LocalHost, port));
        }
        m_server->RequireCredentials(kLogin, kPassword);
        const TrafficRows fresh {{"mai 2004", 1.0f}, {"juni 2004", 2.0f}};
        m_server->SetReply(kPath,
            CannedReply::Page("<html>Traffic-Auswertung<table><tr><th>a</th></tr><tr><th>b</th>"
                              "</tr><tr><td>Juni 2004</td><td>2</td></tr><tr><td>Mai 2004</td>"
                              "<td>1</td></tr></table></html>"));
        m_run->prompts.shown.clear();
        QVERIFY(Check(false));
        QCOMPARE(Probe(form).MyChart()->Rows(), fresh);
        QVERIFY(m_run->prompts.Messages().isEmpty());
        QCOMPARE(FileBytes(IniPath()), iniBefore);
    }

private:
    struct Run
    {
        ProgramState state;
        ScriptedPrompts prompts;
        FakeConnectionProbe probe;
        FakeKeyring keyring = NoKeyring();
        std::unique_ptr<Form1> form;

        Run() { form = std::make_unique<Form1>(state, prompts, probe, keyring); }
    };

    // False when the fault cannot be set up here; the row must then fail, not carry on with a
    // sound server (a skip inside this helper would only leave the helper).
    bool Arrange(Fault fault)
    {
        const QByteArray page = TestDataFile("worked_example.html");
        const QByteArray padded = page + QByteArray(4 * page.size(), ' ');
        CannedReply reply = CannedReply::Page(page);
        switch (fault) {
        case Fault::Unauthorized:
            m_server->RequireCredentials(kLogin, QStringLiteral("anderes"));
            return true;
        case Fault::Forbidden:
            reply = CannedReply::Status(403, "Forbidden", "<html>Zugriff verweigert</html>");
            break;
        case Fault::NotFound:
            reply = CannedReply::Status(404, "Not Found", TestDataFile("login_page.html"));
            break;
        case Fault::ServerError:
            // An error page that carries the marker must still not count.
            reply = CannedReply::Status(500, "Internal Server Error", "traffic-auswertung");
            break;
        case Fault::Refused:
            m_server.reset();
            return true;
        case Fault::Stall:
            reply.delivery = CannedReply::Delivery::Stall;
            break;
        case Fault::CloseMidBody:
            reply = CannedReply::Page(padded);
            reply.delivery = CannedReply::Delivery::CutOff;
            break;
        case Fault::InvalidBytes: {
            // Broken UTF-8, lone surrogates, NULs and control bytes around the markers.
            static const char kInvalid[] = "\xff\xfe\x00\x80\xc3\x28<TABLE>\xed\xa0\x80"
                                           "traffic-auswertung\x00\xf8\x88\x80\x80\x80"
                                           "<tr>\x01\x02</tr></table>\xc0\xaf";
            reply = CannedReply::Page(QByteArray(kInvalid, sizeof kInvalid - 1));
            break;
        }
        case Fault::FortyMegabytes:
        case Fault::FortyMegabytesUnannounced:
            reply = CannedReply::Page(padded);
            reply.delivery = CannedReply::Delivery::Huge;
            reply.hugeSize = 40 * 1024 * 1024;
            reply.announceLength = fault == Fault::FortyMegabytes;
            break;
        case Fault::RedirectToOtherHost:
            m_other = std::make_unique<LoopbackHttpServer>();
            if (!m_other->Listen(QHostAddress(QStringLiteral("127.0.0.2"))))
                return false; // 127.0.0.2 is no loopback address here
            // The other host wants credentials it must never be given.
            m_other->RequireCredentials(kLogin, kPassword);
            m_other->SetReply(kPath, CannedReply::Page(page));
            reply = CannedReply::Redirect("http://" + m_other->Authority().toLatin1() + kPath);
            break;
        }
        m_server->SetReply(kPath, reply);
        return true;
    }

    // Presses "&Prüfen" and waits until the evaluation has filled the chart or shown a
    // message, then a little more, so that a second message would show.
    bool Check(bool expectMessage = true)
    {
        Form1& form = *m_run->form;
        const qsizetype messages = m_run->prompts.Messages().size();
        const TrafficRows rows = Probe(form).MyChart()->Rows();
        Probe(form).Btn(CheckButton)->click();
        const bool done = QTest::qWaitFor(
            [&] {
                return m_run->prompts.Messages().size() > messages
                    || (!expectMessage && Probe(form).MyChart()->Rows() != rows)
                    || (rows.isEmpty() && !Probe(form).MyChart()->Rows().isEmpty());
            },
            30000);
        QTest::qWait(100);
        return done;
    }

    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<LoopbackHttpServer> m_other;
    std::unique_ptr<Run> m_run;
};

QUORVANE_TEST_MAIN(TestFaultMatrix, QApplication)
#include "test_fault_matrix.moc"
