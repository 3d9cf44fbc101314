#include "support/isolated_home.h"
#include "ui/desktop/tray_area_watch.h"
#include "ui/desktop/tray_icon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

// The notification area coming and going on a real X screen (trayer, under openbox) and on a
// private session bus: the watch reports each change without being asked, and the icon's
// availability follows.
class TestTrayAreaWatch : public QObject
{
    Q_OBJECT

    QProcess m_openbox;
    QProcess m_trayer;

    void StartTrayer()
    {
        m_trayer.start(QStringLiteral("trayer"),
            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--transparent"),
                QStringLiteral("false")});
        QVERIFY(m_trayer.waitForStarted());
    }
    void StopTrayer()
    {
        m_trayer.terminate();
        QVERIFY(m_trayer.waitForFinished());
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        if (m_openbox.state() != QProcess::NotRunning) {
            m_openbox.terminate();
            m_openbox.waitForFinished();
        }
    }

    void x11TrayComesAndGoes()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X screen (test_tray_area_watch_xcb)");
        for (const char* tool : {"openbox", "trayer"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("missing: %1").arg(QLatin1String(tool))));
        }
        m_openbox.start(QStringLiteral("openbox"), {});
        QVERIFY(m_openbox.waitForStarted());
        TrayIcon tray;
        QSignalSpy changes(&tray, &TrayIcon::AvailabilityChanged);
        // The watch itself says so: no poll is needed for the icon to follow.
        TrayAreaWatch watch;
        QVERIFY(watch.WatchesX11());
        QSignalSpy told(&watch, &TrayAreaWatch::Changed);
        QVERIFY(!tray.Available());
        StartTrayer();
        QVERIFY(changes.wait(10000));
        QVERIFY(tray.Available());
        QVERIFY(!told.isEmpty());
        StopTrayer();
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 10000);
        QVERIFY(!tray.Available());
        // A second area after the first one went: the new owner is followed as well.
        StartTrayer();
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 3, 10000);
        QVERIFY(tray.Available());
        StopTrayer();
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 4, 10000);
        QVERIFY(!tray.Available());
        QVERIFY(told.size() >= 4);
    }

    void statusNotifierWatcherComesAndGoes()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("needs a session bus (test_tray_area_watch_xcb)");
        TrayAreaWatch watch;
        QSignalSpy changes(&watch, &TrayAreaWatch::Changed);
        const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
        QVERIFY(bus.registerService(service));
        QVERIFY(changes.wait(10000));
        // A host (the panel) registering with the watcher.
        const int before = int(changes.size());
        QVERIFY(bus.send(QDBusMessage::createSignal(QStringLiteral("/StatusNotifierWatcher"),
            service, QStringLiteral("StatusNotifierHostRegistered"))));
        QTRY_VERIFY_WITH_TIMEOUT(changes.size() > before, 10000);
        const int registered = int(changes.size());
        QVERIFY(bus.unregisterService(service));
        QTRY_VERIFY_WITH_TIMEOUT(changes.size() > registered, 10000);
    }
};

QUORVANE_TEST_MAIN(TestTrayAreaWatch, QApplication)
#include "test_tray_area_watch.moc"
