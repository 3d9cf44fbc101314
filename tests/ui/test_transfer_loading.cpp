// The window's transfer is loaded when its first check starts: until then neither libcurl nor
// its TLS is in the process, nor Qt Charts and Qt OpenGL until the chart is first filled. A
// transfer module that cannot be loaded fails the check with the reason, as any transfer that
// fails.
#include "core/evaluation/traffic_outcome.h"
#include "core/window/failure_message.h"
#include "net/traffic_query.h"
#include "net/traffic_request.h"
#include "support/form1_run.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/test_files.h"
#include "ui/chart/traffic_chart.h"
#include "ui/window/loaded_transfer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim");

// The files mapped into this process whose names start with prefix.
QStringList Mapped(const QString& prefix)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps cannot be read")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash));
        if (QFileInfo(file).fileName().startsWith(prefix) && !found.contains(file))
            found.append(file);
    }
    return found;
}

// One check on a query of its own, to its outcome.
struct QueryOutcome
{
    QStringList statuses;
    std::optional<TrafficOutcome> outcome;
};

QueryOutcome RunCheck(TrafficQuery& query, const TrafficRequest& request)
{
    QueryOutcome result;
    QObject::connect(&query, &TrafficQuery::StatusChanged, &query,
        [&result](const QString& text) { result.statuses.append(text); });
    QObject::connect(&query, &TrafficQuery::Evaluated, &query,
        [&result](const TrafficOutcome& outcome) { result.outcome = outcome; });
    if (query.StartTrafficQuery(request))
        (void)QTest::qWaitFor([&result] { return result.outcome.has_value(); }, 5000);
    return result;
}

} // namespace

class TestTransferLoading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First of all: no test before it may have loaded the modules into this process.
    void transferComesWithTheFirstCheck()
    {
        Form1Run::ForgetEverything();
        LoopbackHttpServer server;
        server.RequireCredentials(kLogin, kPassword);
        server.SetReply(
            "/logs/traffic.html", CannedReply::Page(TestDataFile("worked_example.html")));
        QVERIFY(server.Listen());
        Form1Run::StoreFields(server.Authority(), QStringLiteral("5000"), kLogin, kPassword);
        Form1Run run;
        QVERIFY(run.loaded);
        QApplication::processEvents();
        for (const char* library : {"quorvane_transfer", "libcurl", "libssl", "libcrypto",
                 "quorvane_chart2d", "libQt6Charts", "libQt6OpenGL"})
            QVERIFY2(Mapped(QLatin1String(library)).isEmpty(),
                qPrintable(Mapped(QLatin1String(library)).join(QLatin1Char(' '))));

        QSignalSpy evaluated(&run.Ui().Query(), &TrafficQuery::Evaluated);
        run.form->StartTrafficQuery();
        QVERIFY(evaluated.wait(10000));
        QVERIFY(run.prompts.Messages().isEmpty()); // evaluated: no failure box
        QCOMPARE(Mapped(QStringLiteral("quorvane_transfer")).size(), 1);
        QVERIFY(!Mapped(QStringLiteral("libcurl")).isEmpty());
        // The evaluation filled the chart.
        QVERIFY(run.Ui().MyChart()->Chart2D());
        QCOMPARE(Mapped(QStringLiteral("quorvane_chart2d")).size(), 1);
        QVERIFY(!Mapped(QStringLiteral("libQt6Charts")).isEmpty());
        QVERIFY(!Mapped(QStringLiteral("libQt6OpenGL")).isEmpty());
    }

    // Missing, or no library at all: the check starts, fails with the module named in German,
    // and the next one does the same; nothing hangs, nothing crashes.
    void unloadableModuleFailsTheCheck_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("no library") << QByteArrayLiteral("kein Modul\n");
    }
    void unloadableModuleFailsTheCheck()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString module = dir.filePath(QStringLiteral("quorvane_transfer.so"));
        if (!content.isNull()) {
            QFile file(module);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        TrafficQuery query([module] { return TransferFromModule(module); });
        TrafficRequest request;
        request.domain = QStringLiteral("127.0.0.1:9");
        request.login = kLogin;
        request.password = kPassword;
        for (int check = 0; check < 2; ++check) {
            const QueryOutcome result = RunCheck(query, request);
            QVERIFY(result.outcome.has_value());
            QVERIFY(!result.outcome->evaluated);
            QCOMPARE(result.statuses.value(0), QStringLiteral("Starte Anfrage an Server..."));
            QCOMPARE(result.outcome->failureCause,
                QStringLiteral("Die Übertragung ist nicht verfügbar: das Modul %1 fehlt oder lässt "
                               "sich nicht laden. Bitte installieren Sie das Programm neu.")
                    .arg(QDir::toNativeSeparators(module)));
            QVERIFY(!result.outcome->failureCause.contains(kPassword));
            // The box puts the installation in front, not the user's input.
            QCOMPARE(FailureMessageText(*result.outcome),
                QString::fromUtf8("Installation unvollständig: ") + result.outcome->failureCause);
            QVERIFY(!query.StillExecuting());
            QObject::disconnect(&query, nullptr, &query, nullptr);
        }
    }
};

QUORVANE_TEST_MAIN(TestTransferLoading, QApplication)
#include "test_transfer_loading.moc"
