#include "ui/chart/chart3d_view.h"

#include <Q3DBars>
#include <Q3DTheme>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QPointer>
#include <QValue3DAxis>
#include <QWidget>

namespace {

const char kTrafficSeries[] = "Traffic";
const char kLimitSeries[] = "Limit";
const char kValueAxisTitle[] = "MB";

class BarsView final : public Chart3DView
{
public:
    BarsView(Q3DBars* bars, QWidget* parent)
        : m_bars(bars)
    {
        m_bars->setBarSpacing(QSizeF(0.0, 0.0));
        m_bars->setBarSpacingRelative(false);
        m_bars->valueAxis()->setTitle(QString::fromUtf8(kValueAxisTitle));
        m_bars->valueAxis()->setTitleVisible(true);
        m_bars->valueAxis()->setLabelFormat(QStringLiteral("%.0f"));
        m_bars->addSeries(new QBar3DSeries);
        // The container owns the graph's window from here on.
        m_container = QWidget::createWindowContainer(m_bars, parent);
    }

    ~BarsView() override { delete m_container.data(); }

    QWidget* Container() const override { return m_container; }
    Q3DBars* Bars() const override { return m_bars; }

    void Fill(const TrafficRows& rows, float limit, float top) override
    {
        QBar3DSeries* series = m_bars->seriesList().constFirst();
        auto* data = new QBarDataArray;
        auto* trafficRow = new QBarDataRow;
        auto* limitRow = new QBarDataRow;
        QStringList months;
        for (const TrafficRow& row : rows) {
            trafficRow->append(QBarDataItem(row.traffic));
            limitRow->append(QBarDataItem(limit));
            months.append(row.label);
        }
        data->append(trafficRow);
        data->append(limitRow);
        series->dataProxy()->resetArray(
            data, {QString::fromUtf8(kTrafficSeries), QString::fromUtf8(kLimitSeries)}, months);
        m_bars->valueAxis()->setRange(0, top);
    }

    void SetDark(bool dark) override
    {
        m_bars->activeTheme()->setType(dark ? Q3DTheme::ThemeEbony : Q3DTheme::ThemeQt);
    }

private:
    Q3DBars* m_bars;
    QPointer<QWidget> m_container;
};

} // namespace

extern "C" Q_DECL_EXPORT Chart3DView* QuorvaneCreateChart3DView(QWidget* parent)
{
    auto* bars = new Q3DBars;
    // Without a context the graph cannot draw and crashes when used.
    if (!bars->hasContext()) {
        delete bars;
        return nullptr;
    }
    return new BarsView(bars, parent);
}
