/*
 * Checks that NiceAxisScale turns a largest value into a rounded top, a step and a tick count,
 * first through a QTest data table and then through a loop over the largest doubles. In every
 * table row ticks equals top divided by step; for example, 1430 gives 1500 in 3 steps of 500.
 * Zero, negative and NaN input all expect a top and step of 1 with one tick.
 */
#include "core/chart/axis_scale.h"
#include "support/isolated_home.h"

#include <cfloat>

class TestAxisScale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void niceScale_data()
    {
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("ticks");
        QTest::newRow("limit times 1.1") << 1430.0 << 1500.0 << 500.0 << 3;
        QTest::newRow("exactly round") << 1000.0 << 1000.0 << 200.0 << 5;
        // A value of 1000.5, just over a round value, jumps to 1500 with steps of 500 rather than
        // to a finer top.
        QTest::newRow("just above round") << 1000.5 << 1500.0 << 500.0 << 3;
        QTest::newRow("below one") << 0.33 << 0.4 << 0.1 << 4;
        QTest::newRow("nothing to show") << 0.0 << 1.0 << 1.0 << 1;
        QTest::newRow("negative") << -5.0 << 1.0 << 1.0 << 1;
        QTest::newRow("not a number") << qQNaN() << 1.0 << 1.0 << 1;
    }
    void niceScale()
    {
        QFETCH(double, maximum);
        QFETCH(double, top);
        QFETCH(double, step);
        QFETCH(int, ticks);
        const AxisScale scale = NiceAxisScale(maximum);
        QCOMPARE(scale.top, top);
        QCOMPARE(scale.step, step);
        QCOMPARE(scale.ticks, ticks);
    }

    // The chart's top can be as large as a float goes; the scale still covers it and stays finite.
    void largestValues()
    {
        for (const double maximum : {double(FLT_MAX), 1e300, DBL_MAX}) {
            const AxisScale scale = NiceAxisScale(maximum);
            QVERIFY(std::isfinite(scale.top));
            QVERIFY(scale.top >= maximum);
            QVERIFY(scale.ticks >= 1 && scale.ticks <= 5);
        }
    }
};

QUORVANE_TEST_MAIN(TestAxisScale, QCoreApplication)
#include "test_axis_scale.moc"
