/*
 * Drives TrayIcon without a real notification area. Icons are added and removed by id, and
 * activations reach the handler either directly through OnActivated or through the activated
 * signal of the QSystemTrayIcon that TrayIcon creates. A QSignalSpy counts the Pressed signals
 * that result. Pressed is emitted only between HookWindow and UnhookWindow, and once a context
 * menu is set the right button no longer emits it. Tooltips are checked against kToolTipCapacity,
 * which the rows put at 63 UTF-16 units.
 */
#include "support/isolated_home.h"
#include "ui/desktop/tray_icon.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

using Reason = QSystemTrayIcon::ActivationReason;
// Registers the list type so presses_data can carry a whole sequence of activation reasons as one
// column.
Q_DECLARE_METATYPE(QList<QSystemTrayIcon::ActivationReason>)

namespace {

// A plain 16 by 16 red pixmap: TrayIconAdd needs an icon, and its picture plays no part in any
// check.
QIcon SomeIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toolTip_data();
    void toolTip();
    void presses_data();
    void presses();
    void notificationsOnlyWhileHooked();
    void addAndRemove();
    void menuTakesTheRightButton();
};

void TestTrayIcon::toolTip_data()
{
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("expected");

    const QString seventy = QString(70, QLatin1Char('x'));
    QTest::newRow("the program's own") << QStringLiteral(" Quorvane: Klicken für Dialog ... ")
                                       << QStringLiteral(" Quorvane: Klicken für Dialog ... ");
    // A tooltip longer than the capacity keeps its first 63 units; the 63 and 64 rows pin the
    // boundary from both sides.
    QTest::newRow("70 characters") << seventy << seventy.left(63);
    QTest::newRow("63 characters") << seventy.left(63) << seventy.left(63);
    QTest::newRow("64 characters") << seventy.left(64) << seventy.left(63);
    QTest::newRow("empty") << QString() << QString();
    // "😀" is two UTF-16 units; cutting between them would leave half a character.
    const QString smile = QStringLiteral("\U0001F600");
    // 62 units, then the pair at 62 and 63, then one more: a cut at 63 would split the pair, so
    // the whole emoji goes and 62 units remain.
    QTest::newRow("surrogate pair across the cut") << QString(62, QLatin1Char('a')) + smile
            + QStringLiteral("b") << QString(62, QLatin1Char('a'));
    // Here the pair sits at 61 and 62, inside the limit, so it stays and the result is exactly 63
    // units.
    QTest::newRow("surrogate pair before the cut") << QString(61, QLatin1Char('a')) + smile
            + QStringLiteral("bb") << QString(61, QLatin1Char('a')) + smile;
}

void TestTrayIcon::toolTip()
{
    QFETCH(QString, tooltip);
    QFETCH(QString, expected);
    TrayIcon tray;
    tray.TrayIconAdd(0, SomeIcon(), tooltip);
    QCOMPARE(tray.ToolTip(0), expected);
    // Checked on its own as well, so every row also holds the bound whatever its expected text.
    QVERIFY(tray.ToolTip(0).size() <= TrayIcon::kToolTipCapacity);
}

void TestTrayIcon::presses_data()
{
    QTest::addColumn<QList<Reason>>("reasons");
    QTest::addColumn<int>("pressed");

    QTest::newRow("left press") << QList<Reason> {QSystemTrayIcon::Trigger} << 1;
    QTest::newRow("right press") << QList<Reason> {QSystemTrayIcon::Context} << 1;
    // The platform reports a double click as the press that begins it, then the double click.
    QTest::newRow("double click") << QList<Reason> {QSystemTrayIcon::Trigger,
        QSystemTrayIcon::DoubleClick}
                                  << 1;
    // A double click never emits Pressed by itself; in the row above, the one press comes from the
    // Trigger that precedes it.
    QTest::newRow("double click alone") << QList<Reason> {QSystemTrayIcon::DoubleClick} << 0;
    QTest::newRow("middle button") << QList<Reason> {QSystemTrayIcon::MiddleClick} << 0;
    QTest::newRow("unknown") << QList<Reason> {QSystemTrayIcon::Unknown} << 0;
    QTest::newRow("left then right")
        << QList<Reason> {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context} << 2;
}

void TestTrayIcon::presses()
{
    QFETCH(QList<Reason>, reasons);
    QFETCH(int, pressed);

    QWidget window;
    TrayIcon tray;
    // Hooked first: without a hooked window OnActivated emits nothing, as
    // notificationsOnlyWhileHooked shows.
    tray.HookWindow(&window);
    tray.TrayIconAdd(0, SomeIcon(), QStringLiteral(" Quorvane: Klicken für Dialog ... "));
    QSignalSpy spy(&tray, &TrayIcon::Pressed);
    for (const Reason reason : reasons)
        tray.OnActivated(reason);
    QCOMPARE(spy.count(), pressed);
}

void TestTrayIcon::notificationsOnlyWhileHooked()
{
    QWidget window;
    TrayIcon tray;
    QSignalSpy spy(&tray, &TrayIcon::Pressed);
    tray.TrayIconAdd(0, SomeIcon(), QStringLiteral("tip"));

    tray.OnActivated(QSystemTrayIcon::Trigger);
    QCOMPARE(spy.count(), 0);

    tray.HookWindow(&window);
    QVERIFY(tray.IsHooked());
    QCOMPARE(tray.HookedWindow(), &window);
    tray.OnActivated(QSystemTrayIcon::Context);
    QCOMPARE(spy.count(), 1);

    tray.UnhookWindow();
    QVERIFY(!tray.IsHooked());
    tray.OnActivated(QSystemTrayIcon::Trigger);
    QCOMPARE(spy.count(), 1);
}

void TestTrayIcon::addAndRemove()
{
    QWidget window;
    TrayIcon tray;
    tray.HookWindow(&window);
    tray.TrayIconAdd(0, SomeIcon(), QStringLiteral("first"));
    // A second add under an id that already has an icon changes nothing: the tooltip stays the
    // first one.
    tray.TrayIconAdd(0, SomeIcon(), QStringLiteral("second"));
    QVERIFY(tray.HasIcon(0));
    QCOMPARE(tray.ToolTip(0), QStringLiteral("first"));

    // The icon's own activations reach the handler.
    auto* icon = tray.findChild<QSystemTrayIcon*>();
    // The QSystemTrayIcon is a child of TrayIcon, so findChild reaches it; with no menu set it has
    // none.
    QVERIFY(icon);
    QVERIFY(icon->isVisible());
    QVERIFY(!icon->contextMenu());
    QSignalSpy spy(&tray, &TrayIcon::Pressed);
    // Emitted on the icon itself, to prove its activated signal is connected to the same handler
    // that emits Pressed.
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    QCOMPARE(spy.count(), 1);

    QPointer<QSystemTrayIcon> removed(icon);
    tray.TrayIconRemove(0);
    QVERIFY(!tray.HasIcon(0));
    QCOMPARE(tray.ToolTip(0), QString());
    // Hidden at once but deleted later: the object still exists here, and the QPointer is polled
    // until it clears.
    QVERIFY(!removed->isVisible());
    QTRY_VERIFY(removed.isNull());
    tray.TrayIconRemove(0); // a second removal is harmless
    tray.UnhookWindow();
}

// With the tray menu the right button opens it (the platform does) and no longer shows the
// window; the left button does as before. The tooltip and icon change after a check.
void TestTrayIcon::menuTakesTheRightButton()
{
    QWidget window;
    TrayIcon tray;
    tray.HookWindow(&window);
    QMenu menu;
    tray.SetContextMenu(&menu); // before the icon exists, as at start-up
    tray.TrayIconAdd(0, SomeIcon(), QStringLiteral("tip"));
    auto* icon = tray.findChild<QSystemTrayIcon*>();
    QCOMPARE(icon->contextMenu(), &menu);
    QSignalSpy spy(&tray, &TrayIcon::Pressed);
    // With a menu set, the right button belongs to the menu and emits no Pressed; the left button
    // still does.
    tray.OnActivated(QSystemTrayIcon::Context);
    QCOMPARE(spy.count(), 0);
    tray.OnActivated(QSystemTrayIcon::Trigger);
    QCOMPARE(spy.count(), 1);

    tray.SetToolTip(0, QString(70, QLatin1Char('x')));
    QCOMPARE(tray.ToolTip(0).size(), TrayIcon::kToolTipCapacity);
    // ShowMessage succeeds only for an id that has an icon; id 1 was never added.
    QVERIFY(tray.ShowMessage(0, QStringLiteral("Titel"), QStringLiteral("Text")));
    QVERIFY(!tray.ShowMessage(1, QStringLiteral("Titel"), QStringLiteral("Text")));

    // Taken away (the window unloads): the right button shows the window again.
    tray.SetContextMenu(nullptr);
    // Clearing the menu also clears the icon's menu, and the right button emits Pressed again,
    // which makes the count 2.
    QVERIFY(!icon->contextMenu());
    tray.OnActivated(QSystemTrayIcon::Context);
    QCOMPARE(spy.count(), 2);
    tray.UnhookWindow();
}

QUORVANE_TEST_MAIN(TestTrayIcon, QApplication)
#include "test_tray_icon.moc"
