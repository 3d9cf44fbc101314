/*
 * Tests ResizeAllControls, which in record mode writes each control's and the window's geometry
 * into a "Tag" property as four colon-separated numbers scaled by 15 (10 px becomes 150). In
 * adjust mode it reads those records back and moves or stretches the controls by how much the
 * window grew. The controls are never shrunk below the recorded size, because the window is held
 * at or above its recorded width and height. PaneWindow runs an adjust pass on every resize that
 * is not a minimize, so recording must come before any resize that is meant to use the record.
 */
#include "support/isolated_home.h"
#include "ui/window/resize_layout.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// The main window's panes in pixels, wired as the main window wires them: every resize that
// is not a minimize runs an adjust pass.
class PaneWindow : public QWidget
{
public:
    PaneWindow()
    {
        resize(600, 400);
        m_targets.window = this;
        // The layer sits inside frame1 and the chart inside the layer, so each geometry is
        // relative to its parent.
        m_targets.frame1 = new QWidget(this);
        m_targets.frame1->setGeometry(10, 10, 400, 380);
        m_targets.layer = new QWidget(m_targets.frame1);
        m_targets.layer->setGeometry(5, 15, 390, 360);
        m_targets.chart = new QWidget(m_targets.layer);
        m_targets.chart->setGeometry(0, 0, 390, 360);
        m_targets.frame2 = new QWidget(this);
        m_targets.frame2->setGeometry(420, 10, 170, 250);
        m_targets.frame3 = new QWidget(this);
        m_targets.frame3->setGeometry(420, 270, 170, 120);
    }

    const ResizeTargets& Targets() const { return m_targets; }
    QList<QRect> Controls() const
    {
        return {m_targets.frame1->geometry(), m_targets.layer->geometry(),
            m_targets.chart->geometry(), m_targets.frame2->geometry(),
            m_targets.frame3->geometry()};
    }
    int passes = 0;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The base handler runs first; minimized windows skip the adjust pass entirely.
        QWidget::resizeEvent(event);
        if (isMinimized())
            return;
        ++passes;
        ResizeAllControls(m_targets, kAdjustLayout);
    }

private:
    ResizeTargets m_targets;
};

// These are the geometries set in the constructor, in the order Controls returns them.
const QList<QRect> kDesigned {QRect(10, 10, 400, 380), QRect(5, 15, 390, 360),
    QRect(0, 0, 390, 360), QRect(420, 10, 170, 250), QRect(420, 270, 170, 120)};

} // namespace

class TestResizeLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsIntoTags();
    void followsTheWindow_data();
    void followsTheWindow();
    void minimizedWindowIsLeftAlone();
    void noRecordsNoPass();
};

void TestResizeLayout::recordsIntoTags()
{
    PaneWindow window;
    // The Tag is set beforehand to show that recording overwrites an existing value.
    window.Targets().frame1->setProperty("Tag", QStringLiteral("something else"));
    ResizeAllControls(window.Targets(), kRecordLayout);
    QCOMPARE(
        window.Targets().frame1->property("Tag").toString(), QStringLiteral("150:150:6000:5700"));
    QCOMPARE(
        window.Targets().layer->property("Tag").toString(), QStringLiteral("75:225:5850:5400"));
    QCOMPARE(window.Targets().chart->property("Tag").toString(), QStringLiteral("0:0:5850:5400"));
    QCOMPARE(
        window.Targets().frame2->property("Tag").toString(), QStringLiteral("6300:150:2550:3750"));
    QCOMPARE(
        window.Targets().frame3->property("Tag").toString(), QStringLiteral("6300:4050:2550:1800"));
    // Only the size part of the window's record is compared, 600×15 and 400×15. The first two
    // fields depend on where the window was placed.
    const QStringList windowRecord = window.property("Tag").toString().split(':');
    QCOMPARE(windowRecord.size(), 4);
    QCOMPARE(windowRecord.mid(2), (QStringList {QStringLiteral("9000"), QStringLiteral("6000")}));
    QCOMPARE(window.Controls(), kDesigned); // recording moves nothing
}

void TestResizeLayout::followsTheWindow_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("result");
    QTest::addColumn<QList<QRect>>("controls");

    QTest::newRow("recorded size") << QSize(600, 400) << QSize(600, 400) << kDesigned;
    // Growing by 40×20 widens and heightens frame1, the layer and the chart by 40 and 20. frame2
    // moves right 40 and grows 20 taller. frame3 moves right 40 and down 20 and keeps its size.
    QTest::newRow("40 wider, 20 higher")
        << QSize(640, 420) << QSize(640, 420)
        << QList<QRect> {QRect(10, 10, 440, 400), QRect(5, 15, 430, 380), QRect(0, 0, 430, 380),
               QRect(460, 10, 170, 270), QRect(460, 290, 170, 120)};
    // Width 560 is raised back to the recorded 600, while height gains 50. So frame1 goes from 380
    // to 430 high, frame2 from 250 to 300, and frame3 moves from y 270 to 320.
    QTest::newRow("narrower but higher")
        << QSize(560, 450) << QSize(600, 450)
        << QList<QRect> {QRect(10, 10, 400, 430), QRect(5, 15, 390, 410), QRect(0, 0, 390, 410),
               QRect(420, 10, 170, 300), QRect(420, 320, 170, 120)};
    // Both sides below the record restore the window to 600×400 and leave the designed layout.
    QTest::newRow("narrower and lower") << QSize(500, 300) << QSize(600, 400) << kDesigned;
}

void TestResizeLayout::followsTheWindow()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, result);
    QFETCH(QList<QRect>, controls);

    // As at start-up: recorded before the first show, so the frame arrives after the record.
    PaneWindow window;
    ResizeAllControls(window.Targets(), kRecordLayout);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window has a frame here that was added after recording, and 219 shows that this first
    // adjust pass still leaves the designed layout.
    QVERIFY(window.frameGeometry().size() != window.size()); // the frame does count here
    ResizeAllControls(window.Targets(), kAdjustLayout);
    QCOMPARE(window.Controls(), kDesigned);

    window.resize(requested);
    // QTRY is used because the resize arrives through events, and the adjust pass may resize the
    // window again.
    QTRY_COMPARE(window.size(), result);
    QTRY_COMPARE(window.Controls(), controls);

    // Another pass at the same size changes nothing.
    ResizeAllControls(window.Targets(), kAdjustLayout);
    QCOMPARE(window.size(), result);
    QCOMPARE(window.Controls(), controls);
}

void TestResizeLayout::minimizedWindowIsLeftAlone()
{
    PaneWindow window;
    ResizeAllControls(window.Targets(), kRecordLayout);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(640, 420);
    // This waits for the adjust pass from the resize event to move frame3.
    QTRY_COMPARE(window.Targets().frame3->geometry(), QRect(460, 290, 170, 120));

    window.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(window.isMinimized());
    // frame3 is moved by hand while minimized, so the explicit pass must leave it there. That
    // proves ResizeAllControls skips minimized windows by itself, not just through PaneWindow's
    // resizeEvent.
    window.Targets().frame3->move(0, 0);
    ResizeAllControls(window.Targets(), kAdjustLayout);
    QCOMPARE(window.Targets().frame3->geometry(), QRect(0, 0, 170, 120));
}

void TestResizeLayout::noRecordsNoPass()
{
    PaneWindow window;
    // With no record, resizes and adjust passes move no control.
    window.resize(300, 200);
    QCOMPARE(window.size(), QSize(300, 200));
    ResizeAllControls(window.Targets(), kAdjustLayout);
    QCOMPARE(window.Controls(), kDesigned);

    ResizeTargets incomplete = window.Targets();
    // With one target null, neither recording nor adjusting writes anything, so the window gets no
    // Tag.
    incomplete.chart = nullptr;
    ResizeAllControls(incomplete, kRecordLayout);
    ResizeAllControls(incomplete, kAdjustLayout);
    QVERIFY(!window.property("Tag").isValid());
}

QUORVANE_TEST_MAIN(TestResizeLayout, QApplication)
#include "test_resize_layout.moc"
