// Desktop notifications against a real session bus (dbus-run-session, started by ctest) with
// the tests' own notification service, and the fallback where the service is missing,
// refuses, or there is no bus. QUORVANE_EXPECT says which of these the run has:
// "service", "no-service" or "no-bus".
#include "support/isolated_home.h"
#include "ui/monitor/desktop_notifier.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

QString Expect()
{
    return qEnvironmentVariable("QUORVANE_EXPECT");
}

QList<QJsonObject> Recorded()
{
    QList<QJsonObject> entries;
    QFile record(qEnvironmentVariable("QUORVANE_NOTIFY_RECORD"));
    if (!record.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : record.readAll().split('\n')) {
        if (!line.isEmpty())
            entries.append(QJsonDocument::fromJson(line).object());
    }
    return entries;
}

} // namespace

class TestDesktopNotifier : public QObject
{
    Q_OBJECT

    struct Shown
    {
        QString summary;
        QString body;
    };
    QList<Shown> m_fallback;
    bool m_fallbackShows = true; // false: as without a tray

    DesktopNotifier* Make(QObject* parent)
    {
        return new DesktopNotifier(
            [this](const QString& summary, const QString& body) {
                if (m_fallbackShows)
                    m_fallback.append({summary, body});
                return m_fallbackShows;
            },
            parent);
    }

private Q_SLOTS:
    void init()
    {
        m_fallback.clear();
        m_fallbackShows = true;
    }

    void notify()
    {
        QVERIFY2(!Expect().isEmpty(), "run through ctest, which sets QUORVANE_EXPECT");
        QObject owner;
        DesktopNotifier* notifier = Make(&owner);
        QSignalSpy delivered(notifier, &DesktopNotifier::Delivered);
        const QString summary = QStringLiteral("Quorvane: Prognose über dem Traffic-Limit");
        const QString body = QStringLiteral(
            "Prognose überschreitet das Limit am 23.12.\nDezember: 1.234,6 von 1.300 MB (95,0 %)");
        notifier->Notify(summary, body);
        if (delivered.isEmpty())
            QVERIFY(delivered.wait(15000));
        QCOMPARE(delivered.size(), 1);

        if (Expect() == QStringLiteral("service")) {
            QCOMPARE(delivered.at(0).at(0).toBool(), true);
            QVERIFY(m_fallback.isEmpty());
            const QList<QJsonObject> recorded = Recorded();
            QCOMPARE(recorded.size(), 1);
            QCOMPARE(recorded[0].value("app").toString(), QStringLiteral("Quorvane"));
            QCOMPARE(recorded[0].value("summary").toString(), summary);
            QCOMPARE(recorded[0].value("body").toString(), body);
            QCOMPARE(recorded[0].value("icon").toString(), QStringLiteral("quorvane"));
            QVERIFY(recorded[0].value("hints").toObject().contains("desktop-entry"));
            QCOMPARE(recorded[0].value("hints").toObject().value("urgency").toString(),
                QStringLiteral("1"));
            QCOMPARE(
                recorded[0].value("actions").toArray().at(0).toString(), QStringLiteral("default"));
        } else {
            QCOMPARE(delivered.at(0).at(0).toBool(), false);
            QCOMPARE(m_fallback.size(), 1);
            QCOMPARE(m_fallback[0].summary, summary);
            QCOMPARE(m_fallback[0].body, body);
        }
    }

    // A service that answers with an error: the balloon shows the message instead.
    void refusedGoesToTheFallback()
    {
        if (Expect() != QStringLiteral("service"))
            QSKIP("needs the tests' notification service");
        QObject owner;
        DesktopNotifier* notifier = Make(&owner);
        QSignalSpy delivered(notifier, &DesktopNotifier::Delivered);
        notifier->Notify(QStringLiteral("Abgelehnt"), QStringLiteral("Text"));
        QVERIFY(delivered.wait(15000));
        QCOMPARE(delivered.at(0).at(0).toBool(), false);
        QCOMPARE(m_fallback.size(), 1);
        QCOMPARE(m_fallback[0].summary, QStringLiteral("Abgelehnt"));
    }

    // A service that hangs, then one that answers garbage, shows nothing: without a tray the
    // notification is not shown, and says so; once the service works it is. Urgent past the
    // limit.
    void hangsThenGarbageThenWorks()
    {
        if (Expect() != QStringLiteral("service"))
            QSKIP("needs the tests' notification service");
        m_fallbackShows = false;
        QObject owner;
        DesktopNotifier* notifier = Make(&owner);
        notifier->SetReplyTimeout(1500);
        const QString modeFile = qEnvironmentVariable("QUORVANE_NOTIFY_RECORD") + ".mode";
        const qsizetype before = Recorded().size();
        const DesktopNotification notification {
            QStringLiteral("Limit überschritten (104 %)"), QStringLiteral("Text"), true};
        for (const QByteArray mode : {"hang", "garbage", ""}) {
            QFile file(modeFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(mode);
            file.close();
            std::optional<bool> shown;
            notifier->Notify(notification, [&shown](bool given) { shown = given; });
            QTRY_VERIFY_WITH_TIMEOUT(shown.has_value(), 10000);
            QCOMPARE(*shown, mode.isEmpty());
        }
        QVERIFY(m_fallback.isEmpty());
        const QList<QJsonObject> recorded = Recorded();
        QCOMPARE(recorded.size(), before + 1);
        QCOMPARE(recorded.last().value("hints").toObject().value("urgency").toString(),
            QStringLiteral("2"));
        QFile::remove(modeFile);
    }

    // The answer comes later: Notify itself returns at once and an owner going away before
    // the answer takes the pending call with it. Without a bus the balloon shows at once.
    void ownerGoneBeforeTheAnswer()
    {
        QVERIFY2(!Expect().isEmpty(), "run through ctest, which sets QUORVANE_EXPECT");
        {
            QObject owner;
            Make(&owner)->Notify(QStringLiteral("Kurz"), QStringLiteral("Text"));
        }
        const auto sent = [] {
            for (const QJsonObject& entry : Recorded())
                if (entry.value("summary").toString() == QStringLiteral("Kurz"))
                    return true;
            return false;
        };
        if (Expect() == QStringLiteral("service"))
            QTRY_VERIFY_WITH_TIMEOUT(sent(), 15000);
        // An answer that finds no notifier any more reaches nothing.
        QTest::qWait(300);
        QCOMPARE(m_fallback.size(), Expect() == QStringLiteral("no-bus") ? 1 : 0);
    }
};

QUORVANE_TEST_MAIN(TestDesktopNotifier, QApplication)
#include "test_desktop_notifier.moc"
