// The failure box: the cause in front wherever no statistics page arrived.
#include "core/evaluation/traffic_outcome.h"
#include "core/window/failure_message.h"

#include <QtTest>

namespace {

const QString kNotStatistics = QString::fromUtf8(
    "Bei den erhaltenen Daten handelt es sich offenbar nicht um Ihre Web-Statistik.\r\rBitte "
    "überprüfen Sie Domain-Namen, Login, Passwort und ggf. auch Ihre Verbindung.");

} // namespace

class TestFailureMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<FailureKind>("kind");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("text");

        QTest::newRow("a page, but no statistics: the words as ever")
            << FailureKind::NoStatisticsPage
            << QString::fromUtf8("Keine Statistikseite: Die Seite enthält keine Web-Statistik.")
            << kNotStatistics;
        QTest::newRow("refused: the cause, then domain and connection")
            << FailureKind::Unreachable
            << QString::fromUtf8("Verbindung abgelehnt: Auf 127.0.0.1:18431 antwortet kein Server.")
            << QString::fromUtf8(
                   "Verbindung abgelehnt: Auf 127.0.0.1:18431 antwortet kein Server.\r\rBitte "
                   "überprüfen Sie den Domain-Namen und ggf. auch Ihre Verbindung.");
        QTest::newRow("401: the cause, then login and password")
            << FailureKind::LoginRefused
            << QString::fromUtf8("HTTP-Status 401 (Anmeldung abgelehnt: Login oder Passwort "
                                 "falsch)")
            << QString::fromUtf8("HTTP-Status 401 (Anmeldung abgelehnt: Login oder Passwort "
                                 "falsch)\r\rBitte überprüfen Sie Login und Passwort.");
        // The file's Windows path keeps its backslashes: the cause is no template.
        QTest::newRow("missing module: the installation, no blame on the input")
            << FailureKind::Installation
            << QString::fromUtf8("Installation unvollständig: das Modul "
                                 "C:\\Programme\\Quorvane\\neu\\transfer.dll fehlt.")
            << QString::fromUtf8("Installation unvollständig: das Modul "
                                 "C:\\Programme\\Quorvane\\neu\\transfer.dll fehlt.");
        QTest::newRow("time-out: the cause alone")
            << FailureKind::Other << QString::fromUtf8("Zeitüberschreitung: keine Antwort.")
            << QString::fromUtf8("Zeitüberschreitung: keine Antwort.");
        QTest::newRow("no cause known: the words as ever")
            << FailureKind::Other << QString() << kNotStatistics;
    }

    void text()
    {
        QFETCH(FailureKind, kind);
        QFETCH(QString, summary);
        QFETCH(QString, text);
        TrafficOutcome outcome;
        outcome.failureKind = kind;
        outcome.failureSummary = summary;
        outcome.failureCause = QStringLiteral("the details");
        QCOMPARE(FailureMessageText(outcome), text);
    }
};

QTEST_GUILESS_MAIN(TestFailureMessage)
#include "test_failure_message.moc"
