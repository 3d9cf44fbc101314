/*
 * Tests window placement in two layers. The first is the pure rules (RestoredPlacement,
 * CenteredOffset, StoredPlacementValue) on fixed twip sizes. The second is RestoreWindowPlacement,
 * SaveWindowPlacement and CenterOnScreen on real widgets on the primary screen. Placement is kept
 * as four settings, _Top, _Left, _Width and _Height, in twips at 15 per pixel, and describes the
 * outer frame rather than the widget's inside. Restore is called before show, as at start-up, and
 * results are read through frameGeometry with QTRY, because the window system applies them after
 * exposure.
 */
#include "core/geometry/placement_rules.h"
#include "core/settings/settings_store.h"
#include "core/text/number_text.h"
#include "support/isolated_home.h"
#include "ui/window/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

// The screen of the rule tables: 800 x 600 pixels.
const QSizeF kScreen(12000, 9000);
// 4500 by 3000 twips is a 300 by 200 pixel window; centred on kScreen its corner is at ((12000 -
// 4500) / 2, (9000 - 3000) / 2) = (3750, 3000).
const QSizeF kWindow(4500, 3000);

// Store and Stored index these keys in the order top, left, width, height, the same order as
// StoredPlacement.
const QStringList kKeys {QStringLiteral("_Top"), QStringLiteral("_Left"), QStringLiteral("_Width"),
    QStringLiteral("_Height")};

QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

void Store(const QStringList& values)
{
    for (int i = 0; i < kKeys.size(); ++i) {
        // A null entry, or one past the end of the list, leaves its key unwritten, so a short or
        // empty list stands for missing values.
        if (!values.value(i).isNull())
            SaveAppSetting(kKeys[i], values[i]);
    }
}

QStringList Stored()
{
    QStringList values;
    // Missing keys read as "missing", so a comparison tells an unwritten key from an empty one.
    for (const QString& key : kKeys)
        values << GetAppSetting(key, QStringLiteral("missing"));
    return values;
}

QString Twips(int pixels)
{
    // 15 twips per pixel, e.g. 400 pixels give "6000".
    return QString::number(pixels * 15);
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void restoreRules_data();
    void restoreRules();
    void centredOffset_data();
    void centredOffset();
    void storedValue_data();
    void storedValue();
    void restoresTheWindow_data();
    void restoresTheWindow();
    void savesTheOuterFrame();
    void hiddenRunKeepsTheStoredSize();
    void centresAWindowLargerThanTheScreen();
    void restoredWindowLiesOnTheScreen_data();
    void restoredWindowLiesOnTheScreen();
    void storedValuesStayUntilTheUserMovesIt();
    void withoutPositionsOnlyTheSizeIsKept();
};

void TestWindowPlacement::init()
{
    // Empties the native user-scope store under these names before every test function, so
    // placements saved by one test never reach the next.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
        QStringLiteral("Velmorin Software"), QStringLiteral("Quorvane"));
    store.clear();
    store.sync();
}

void TestWindowPlacement::restoreRules_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<double>("newWidth"); // -1: the window keeps its width
    QTest::addColumn<double>("newHeight");

    const QPointF centre(3750, 3000);
    // -1 in a stored column means the value is missing; with nothing stored the window is centred
    // and keeps its own size.
    QTest::newRow("first start") << -1.0 << -1.0 << -1.0 << -1.0 << true << centre << -1.0 << -1.0;
    QTest::newRow("top-left corner")
        << 0.0 << 0.0 << 6000.0 << 4500.0 << false << QPointF(0, 0) << 6000.0 << 4500.0;
    // A top of 9000 is the bottom edge itself, and a negative left or a left of 12000 likewise
    // lies off the screen: each of these rows falls back to the centre and drops the size.
    QTest::newRow("top equals the screen height")
        << 9000.0 << 100.0 << 6000.0 << 4500.0 << true << centre << -1.0 << -1.0;
    QTest::newRow("negative left")
        << 100.0 << -15.0 << 6000.0 << 4500.0 << true << centre << -1.0 << -1.0;
    QTest::newRow("left beyond a smaller screen")
        << 100.0 << 12000.0 << 3000.0 << 3000.0 << true << centre << -1.0 << -1.0;
    // 4500 + 4500 = 9000 ends exactly at the edge and is kept; in the next row 4500 + 4501 = 9001
    // overshoots by one twip, so only the height is dropped while the position and width stay.
    QTest::newRow("top + height equals the screen height")
        << 4500.0 << 0.0 << 6000.0 << 4500.0 << false << QPointF(0, 4500) << 6000.0 << 4500.0;
    QTest::newRow("one twip too high, width judged alone")
        << 4500.0 << 0.0 << 6000.0 << 4501.0 << false << QPointF(0, 4500) << 6000.0 << -1.0;
    QTest::newRow("left + width equals the screen width")
        << 0.0 << 6000.0 << 6000.0 << 3000.0 << false << QPointF(6000, 0) << 6000.0 << 3000.0;
    // 6000 + 6001 = 12001: the width is dropped, and the height is judged on its own and kept.
    QTest::newRow("one twip too wide, height judged alone")
        << 0.0 << 6000.0 << 6001.0 << 3000.0 << false << QPointF(6000, 0) << -1.0 << 3000.0;
    // A zero width counts as missing; the other values still apply.
    QTest::newRow("width 0") << 150.0 << 300.0 << 0.0 << 3000.0 << false << QPointF(300, 150)
                             << -1.0 << 3000.0;
    // 11985 and 8985 lie one pixel (15 twips) inside the right and bottom edges: with no size
    // stored, the position alone is kept even though the window then reaches past the screen.
    QTest::newRow("position only, window reaches beyond the edges")
        << 8985.0 << 11985.0 << -1.0 << -1.0 << false << QPointF(11985, 8985) << -1.0 << -1.0;
}

void TestWindowPlacement::restoreRules()
{
    QFETCH(double, top);
    QFETCH(double, left);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, centred);
    QFETCH(QPointF, position);
    QFETCH(double, newWidth);
    QFETCH(double, newHeight);

    const PlacementDecision decision
        = RestoredPlacement(StoredPlacement {top, left, width, height}, kScreen, kWindow);
    QCOMPARE(decision.centred, centred);
    QCOMPARE(decision.position, position);
    // value_or(-1) turns an absent optional into the -1 that the rows use for "keep the current
    // size".
    QCOMPARE(decision.width.value_or(-1), newWidth);
    QCOMPARE(decision.height.value_or(-1), newHeight);
}

void TestWindowPlacement::centredOffset_data()
{
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("offset");

    // The rows fit one rule: screen minus window is rounded half to even to a whole number, then
    // halved with truncation toward zero. Traced: 12000 - 4498.5 = 7501.5 rounds to 7502, giving
    // 3751; 0 - 7 = -7 halves to -3; 12000 - 12101 = -101 halves to -50.
    QTest::newRow("101 wider than the screen") << 12000.0 << 12101.0 << -50.0;
    QTest::newRow("101 narrower than the screen") << 12000.0 << 11899.0 << 50.0;
    QTest::newRow("even difference") << 12000.0 << 4500.0 << 3750.0;
    QTest::newRow("same size") << 9000.0 << 9000.0 << 0.0;
    QTest::newRow("half rounds down to even") << 12000.0 << 4499.5 << 3750.0; // 7500.5
    QTest::newRow("half rounds up to even") << 12000.0 << 4498.5 << 3751.0; // 7501.5
    QTest::newRow("above half rounds up") << 10.0 << 0.4 << 5.0; // 9.6
    QTest::newRow("negative half to even") << 0.0 << 6.5 << -3.0; // -6.5 -> -6
    QTest::newRow("negative odd truncates toward zero") << 0.0 << 7.0 << -3.0;
}

void TestWindowPlacement::centredOffset()
{
    QFETCH(double, screen);
    QFETCH(double, window);
    QFETCH(double, offset);
    QCOMPARE(CenteredOffset(screen, window), offset);
    // CenteredPosition must give the same x; the height of 1 only fills out the size.
    QCOMPARE(CenteredPosition(QSizeF(screen, 1), QSizeF(window, 1)).x(), offset);
}

void TestWindowPlacement::storedValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    // -1 is both what the missing marker reads as and the result for any text that is not a finite
    // number, including one that overflows a double, such as 1e400.
    QTest::newRow("missing marker") << QStringLiteral("-1") << -1.0;
    QTest::newRow("whole twips") << QStringLiteral("4500") << 4500.0;
    QTest::newRow("blanks around") << QStringLiteral(" 4500 ") << 4500.0;
    QTest::newRow("with a point") << QStringLiteral("4500.5") << 4500.5;
    // Whatever RealNumberText writes for a fractional value must read back unchanged.
    QTest::newRow("as the store writes it") << RealNumberText(4500.5) << 4500.5;
    QTest::newRow("not a number") << QStringLiteral("abc") << -1.0;
    QTest::newRow("empty") << QString() << -1.0;
    QTest::newRow("nan") << QStringLiteral("nan") << -1.0;
    QTest::newRow("infinite") << QStringLiteral("inf") << -1.0;
    QTest::newRow("too large") << QStringLiteral("1e400") << -1.0;
}

void TestWindowPlacement::storedValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(StoredPlacementValue(text), value);
}

void TestWindowPlacement::restoresTheWindow_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QPoint>("framePosition");
    QTest::addColumn<int>("outerWidth"); // -1: the designed inside width of 300 stays
    QTest::addColumn<int>("outerHeight"); // -1: the designed inside height of 200 stays

    // The screen-dependent rows are built from the real primary screen, so their boundaries sit at
    // its own edges.
    const QSize screen = ScreenSize();
    // The centre is worked out once the frame is known: it is the frame that is centred.
    const QPoint centre(-1, -1);
    QTest::newRow("first start") << QStringList {} << centre << -1 << -1;
    QTest::newRow("top-left corner")
        << QStringList {Twips(0), Twips(0), Twips(400), Twips(300)} << QPoint(0, 0) << 400 << 300;
    QTest::newRow("top equals the screen height") << QStringList {Twips(screen.height()), Twips(10),
        Twips(400), Twips(300)} << centre << -1 << -1;
    // 100 + (height - 100) ends on the bottom edge and is kept; one twip more in the next row
    // drops only the height.
    QTest::newRow("height ends at the bottom edge")
        << QStringList {Twips(100), Twips(20), Twips(400), Twips(screen.height() - 100)}
        << QPoint(20, 100) << 400 << screen.height() - 100;
    QTest::newRow("height one twip too large") << QStringList {Twips(100), Twips(20), Twips(400),
        QString::number((screen.height() - 100) * 15 + 1)}
                                               << QPoint(20, 100) << 400 << -1;
    QTest::newRow("width 0") << QStringList {Twips(100), Twips(20), Twips(0), Twips(300)}
                             << QPoint(20, 100) << -1 << 300;
    // Letters in the values, including "1O0" with a letter O, and a null height that is never
    // written: all four read as missing, so the window is centred at its designed size.
    QTest::newRow("damaged values")
        << QStringList {QStringLiteral("x"), QStringLiteral("1O0"), QStringLiteral("?"), QString()}
        << centre << -1 << -1;
}

void TestWindowPlacement::restoresTheWindow()
{
    QFETCH(QStringList, stored);
    QFETCH(QPoint, framePosition);
    QFETCH(int, outerWidth);
    QFETCH(int, outerHeight);

    Store(stored);
    QWidget window;
    window.resize(300, 200);
    // As at start-up: restored before the window is first shown.
    RestoreWindowPlacement(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The frame adds its border and title to the inside size; without a usable stored size, the
    // expected outer size is the designed 300 by 200 plus this extra.
    const QSize extra = window.frameGeometry().size() - window.size();
    QTRY_COMPARE(window.frameGeometry().width(), outerWidth < 0 ? 300 + extra.width() : outerWidth);
    QTRY_COMPARE(
        window.frameGeometry().height(), outerHeight < 0 ? 200 + extra.height() : outerHeight);
    // The centre is the screen minus the outer frame, halved with integer division; it can only be
    // worked out once the frame size is known after exposure.
    if (framePosition == QPoint(-1, -1)) {
        const QSize screen = ScreenSize();
        const QSize outer = window.frameGeometry().size();
        framePosition
            = QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    }
    QTRY_COMPARE(window.frameGeometry().topLeft(), framePosition);
}

void TestWindowPlacement::savesTheOuterFrame()
{
    QWidget window;
    window.resize(300, 200);
    window.move(30, 45);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();

    // The saved values are exactly the frame geometry in twips, top first.
    SaveWindowPlacement(window);
    QCOMPARE(Stored(),
        (QStringList {
            Twips(frame.top()), Twips(frame.left()), Twips(frame.width()), Twips(frame.height())}));

    // The next start puts the window back exactly where it was.
    QWidget next;
    // Starting at 100 by 100 shows that the restored size comes from the store, not from the
    // widget.
    next.resize(100, 100);
    RestoreWindowPlacement(next);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QTRY_COMPARE(next.frameGeometry(), frame);
}

void TestWindowPlacement::hiddenRunKeepsTheStoredSize()
{
    const QStringList stored {Twips(100), Twips(200), Twips(400), Twips(300)};
    Store(stored);
    QWidget window;
    window.resize(300, 200);
    RestoreWindowPlacement(window);
    // A hidden autostart run closes without the window ever being shown: nothing may drift.
    SaveWindowPlacement(window);
    // Saving a window that was never shown writes back exactly the restored values, so nothing
    // drifts.
    QCOMPARE(Stored(), stored);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Top 100 and left 200 pixels with a 400 by 300 outer frame is the stored placement, so saving
    // again changes nothing.
    QTRY_COMPARE(window.frameGeometry(), QRect(200, 100, 400, 300));
    SaveWindowPlacement(window);
    QCOMPARE(Stored(), stored);
}

void TestWindowPlacement::centresAWindowLargerThanTheScreen()
{
    const QSize screen = ScreenSize();
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize extra = window.frameGeometry().size() - window.size();
    // resize sets the inside size, so the frame extra is subtracted to make the outer size 100
    // wider and 100 lower than the screen.
    window.resize(screen.width() + 100 - extra.width(), screen.height() - 100 - extra.height());
    QTRY_COMPARE(window.frameGeometry().size(), QSize(screen.width() + 100, screen.height() - 100));

    CenterOnScreen(window);
    // Centring uses the outer frame even when it is larger than the screen: x = -100 / 2 = -50, y
    // = 100 / 2 = 50, and the size is not shrunk.
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(-50, 50));
    QCOMPARE(window.frameGeometry().size(), QSize(screen.width() + 100, screen.height() - 100));
}

void TestWindowPlacement::restoredWindowLiesOnTheScreen_data()
{
    QTest::addColumn<QSize>("designed"); // inside size, also the smallest
    QTest::addColumn<QPoint>("storedCorner"); // counted from the bottom-right corner
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<QSize>("grown"); // the window's inside size before the restore

    // The expected size below never uses the stored size: in each row that size either overshoots
    // from the stored corner or is negative.
    QTest::newRow("corner near the bottom-right")
        << QSize(300, 200) << QPoint(-100, -80) << QSize(400, 300) << QSize(300, 200);
    QTest::newRow("larger than the screen: shrunk to it")
        << QSize(300, 200) << QPoint(-700, -500) << QSize(-1, -1) << QSize(3000, 2000);
    QTest::newRow("minimum larger than the screen: top-left corner")
        << QSize(3000, 2000) << QPoint(-700, -500) << QSize(400, 300) << QSize(3000, 2000);
}

void TestWindowPlacement::restoredWindowLiesOnTheScreen()
{
    QFETCH(QSize, designed);
    QFETCH(QPoint, storedCorner);
    QFETCH(QSize, storedSize);
    QFETCH(QSize, grown);

    const QSize screen = ScreenSize();
    // The corner is counted back from the bottom-right, so the rows work on any screen size.
    const QPoint corner(screen.width() + storedCorner.x(), screen.height() + storedCorner.y());
    Store({Twips(corner.y()), Twips(corner.x()), Twips(storedSize.width()),
        Twips(storedSize.height())});
    QWidget window;
    window.setMinimumSize(designed);
    window.resize(grown);
    RestoreWindowPlacement(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QSize extra = window.frameGeometry().size() - window.size();
    const QSize smallest = designed + extra;
    // The expected outer size is the grown inside size capped to the screen less the frame, plus
    // the frame, but never below the designed minimum plus the frame. With a 3000 by 2000 grown
    // size on an 800 by 600 screen and a 10 by 30 frame, the inside is capped to 790 by 570 and
    // the outer size is 800 by 600.
    const QSize expected = smallest.expandedTo(grown.boundedTo(screen - extra) + extra);
    QTRY_COMPARE(window.frameGeometry().size(), expected);
    // A minimum that does not fit puts the window in the top-left corner; otherwise the whole
    // frame must lie on the screen.
    if (smallest.width() > screen.width() || smallest.height() > screen.height())
        QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(0, 0));
    else
        QTRY_VERIFY2(QRect(QPoint(0, 0), screen).contains(window.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(window.frameGeometry().x())
                           .arg(window.frameGeometry().y())
                           .arg(window.frameGeometry().width())
                           .arg(window.frameGeometry().height())));
}

void TestWindowPlacement::storedValuesStayUntilTheUserMovesIt()
{
    const QSize screen = ScreenSize();
    // Stored 60 pixels left of the right edge and 50 above the bottom at 900 by 700, a place that
    // leaves the window partly off this screen.
    const QStringList stored {
        Twips(screen.height() - 50), Twips(screen.width() - 60), Twips(900), Twips(700)};
    Store(stored);
    QWidget window;
    window.setMinimumSize(300, 200);
    window.resize(300, 200);
    RestoreWindowPlacement(window);
    // A hidden autostart run, then shown, then closed: the window was moved in to be seen,
    // which is no reason to forget where it stood on the larger screen.
    SaveWindowPlacement(window);
    QCOMPARE(Stored(), stored);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(QRect(QPoint(0, 0), screen).contains(window.frameGeometry()));
    // Gives late moves by the window system time to arrive before the save, which must still keep
    // the stored values.
    QTest::qWait(100);
    SaveWindowPlacement(window);
    QCOMPARE(Stored(), stored);

    // Moved by the user: that place is the one to keep.
    window.move(40, 30);
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(40, 30));
    // After a move by the user, the saved values are the current frame, not the restored ones.
    SaveWindowPlacement(window);
    const QRect frame = window.frameGeometry();
    QCOMPARE(Stored(),
        (QStringList {
            Twips(frame.top()), Twips(frame.left()), Twips(frame.width()), Twips(frame.height())}));
}

void TestWindowPlacement::withoutPositionsOnlyTheSizeIsKept()
{
    // As on Wayland: the position keys are neither written nor used.
    const QSize screen = ScreenSize();
    Store({Twips(100), Twips(200), Twips(400), Twips(300)});
    QWidget window;
    window.resize(300, 200);
    window.move(7, 9);
    // With PositionMode::Unknown only the stored size is used: the window keeps its own position
    // of 7, 9.
    RestoreWindowPlacement(window, PositionMode::Unknown);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.frameGeometry().size(), QSize(400, 300));
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(7, 9));

    window.move(50, 60);
    const QSize extra = window.frameGeometry().size() - window.size();
    window.resize(QSize(500, 350) - extra);
    QTRY_COMPARE(window.frameGeometry().size(), QSize(500, 350));
    // Saving in this mode writes width and height only; top and left keep their stored 100 and
    // 200.
    SaveWindowPlacement(window, PositionMode::Unknown);
    QCOMPARE(Stored(), (QStringList {Twips(100), Twips(200), Twips(500), Twips(350)}));

    // A size judged from the top-left corner: taken when it fits the screen at all.
    Store({Twips(screen.height() - 10), Twips(screen.width() - 10), Twips(screen.width()),
        Twips(screen.height() + 1)});
    QWidget next;
    next.resize(300, 200);
    RestoreWindowPlacement(next, PositionMode::Unknown);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    // The stored top and left leave no room, but without positions the size is judged from the
    // top-left corner: the full screen width fits, while a height one pixel over the screen does
    // not.
    QTRY_COMPARE(next.frameGeometry().width(), screen.width());
    // height() is the inside height, so the rejected stored height leaves the designed 200.
    QCOMPARE(next.height(), 200);
}

QUORVANE_TEST_MAIN(TestWindowPlacement, QApplication)
#include "test_window_placement.moc"
