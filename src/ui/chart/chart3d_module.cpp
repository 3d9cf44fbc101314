/*
 * Implements Chart3DView on Qt Data Visualization's Q3DBars, made through the exported
 * QuorvaneCreateChart3DView, which returns null when the graph has no OpenGL context. BarsView
 * puts the graph's window into a container widget, together with a title, a forecast line, the
 * note and a hand-built legend; deleting the container removes all of them. Fill passes the data
 * to FillBarData, shows or hides the forecast legend entry and sets the value axis' scale. SetDark
 * switches the theme and then sets again the label font and row colours that a theme change
 * replaces.
 */
#include "core/chart/axis_scale.h"
#include "ui/chart/chart3d_bars.h"
#include "ui/chart/chart3d_view.h"
#include "ui/chart/chart_colours.h"

#include <Q3DBars>
#include <Q3DCamera>
#include <Q3DScene>
#include <Q3DTheme>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QCategory3DAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QValue3DAxis>
#include <QWidget>

namespace {

const char kTitle[] = "Traffic-Auswertung";
const char kValueAxisTitle[] = "MB";

QFont ArialFont(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

void SetSwatch(QWidget* entry, const QColor& color)
{
    // The swatch is found by the object name that LegendEntry gives it; an entry without one is
    // left unchanged.
    auto* swatch = entry->findChild<QLabel*>(QStringLiteral("swatch"));
    if (!swatch)
        return;
    QPalette palette = swatch->palette();
    // The Window role is what autoFillBackground paints, so the label shows as a filled square.
    palette.setColor(QPalette::Window, color);
    swatch->setPalette(palette);
}

// A coloured square and the series' name, as in the 2D chart's legend.
QWidget* LegendEntry(const QString& name, const QColor& color, QWidget* parent)
{
    auto* entry = new QWidget(parent);
    auto* layout = new QHBoxLayout(entry);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* swatch = new QLabel(entry);
    // The name lets SetSwatch find the swatch again when the theme changes.
    swatch->setObjectName(QStringLiteral("swatch"));
    swatch->setFixedSize(10, 10);
    swatch->setAutoFillBackground(true);
    // The forecast entry is passed an invalid colour here and gets its real one from SetDark.
    SetSwatch(entry, color);
    auto* text = new QLabel(name, entry);
    text->setFont(ArialFont(9));
    layout->addWidget(swatch);
    layout->addWidget(text);
    return entry;
}

class BarsView final : public Chart3DView
{
public:
    BarsView(Q3DBars* bars, QWidget* parent)
        : m_bars(bars)
    {
        // With absolute spacing of zero, the bars touch like the 2D chart's steps.
        m_bars->setBarSpacing(QSizeF(0.0, 0.0));
        m_bars->setBarSpacingRelative(false);
        m_bars->valueAxis()->setTitle(QString::fromUtf8(kValueAxisTitle));
        m_bars->valueAxis()->setTitleVisible(true);
        m_bars->valueAxis()->setLabelFormat(QStringLiteral("%.0f"));
        // "10.000", as in the 2D chart.
        m_bars->setLocale(QLocale(QLocale::German, QLocale::Germany));
        ApplyLabelLook();
        // Each axis' labels may turn up to 90 degrees to follow the camera.
        for (QAbstract3DAxis* axis : {static_cast<QAbstract3DAxis*>(m_bars->columnAxis()),
                 static_cast<QAbstract3DAxis*>(m_bars->rowAxis()),
                 static_cast<QAbstract3DAxis*>(m_bars->valueAxis())})
            axis->setLabelAutoRotation(90);
        // Close enough that the bars fill the pane instead of sitting small in its middle.
        m_bars->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricLeftHigh);
        m_bars->scene()->activeCamera()->setZoomLevel(125);
        // One series holds every row; the rows' colours come from SetDark.
        m_series = new QBar3DSeries;
        m_bars->addSeries(m_series);

        m_container = new QWidget(parent);
        auto* layout = new QVBoxLayout(m_container);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
        auto* title = new QLabel(QString::fromUtf8(kTitle), m_container);
        title->setFont(ArialFont(12));
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        m_forecastLine = new QLabel(m_container);
        m_forecastLine->setFont(ArialFont(7));
        m_forecastLine->setAlignment(Qt::AlignCenter);
        m_forecastLine->setTextFormat(Qt::PlainText);
        // It stays hidden until Fill gives it non-empty text.
        m_forecastLine->hide();
        layout->addWidget(m_forecastLine);
        // The graph's window belongs to its container widget from here on.
        layout->addWidget(QWidget::createWindowContainer(m_bars, m_container), 1);
        m_note = new QLabel(m_container);
        m_note->setFont(ArialFont(8));
        m_note->setAlignment(Qt::AlignCenter);
        m_note->hide();
        layout->addWidget(m_note);
        auto* legend = new QHBoxLayout;
        legend->addStretch(1);
        legend->addWidget(
            LegendEntry(QString::fromUtf8(kTrafficSeries), kChartTrafficColour, m_container));
        legend->addSpacing(12);
        legend->addWidget(
            LegendEntry(QString::fromUtf8(kLimitSeries), kChartLimitColour, m_container));
        // This is a widget rather than layout spacing, so that it can be hidden together with the
        // forecast entry.
        m_forecastSpacing = new QWidget(m_container);
        m_forecastSpacing->setFixedWidth(12);
        legend->addWidget(m_forecastSpacing);
        m_forecastEntry = LegendEntry(QString::fromUtf8(kForecastSeries), QColor(), m_container);
        legend->addWidget(m_forecastEntry);
        legend->addStretch(1);
        // This needs m_series and m_forecastEntry, so it must come after both are made.
        SetDark(false);
        layout->addLayout(legend);
    }

    // The QPointer is null if the parent already deleted the container, and this delete then does
    // nothing.
    ~BarsView() override { delete m_container.data(); }

    QWidget* Container() const override { return m_container; }
    Q3DBars* Bars() const override { return m_bars; }

    void Fill(const ChartData& chart, std::optional<double> forecast,
        const QString& forecastLine) override
    {
        m_forecastLine->setText(forecastLine);
        m_forecastLine->setVisible(!forecastLine.isEmpty());
        FillBarData(*m_series->dataProxy(), chart, forecast);
        // This is the same condition FillBarData uses, so the legend entry shows exactly when a
        // forecast row exists.
        const bool withForecast = forecast.has_value() && !chart.traffic.isEmpty();
        m_forecastEntry->setVisible(withForecast);
        m_forecastSpacing->setVisible(withForecast);
        // Round steps from the maximum, as the 2D chart's gridlines.
        const AxisScale scale
            = NiceAxisScale(std::max(double(chart.top), withForecast ? *forecast * 1.1 : 0.0));
        m_bars->valueAxis()->setRange(0, float(scale.top));
        // Segments equal the scale's steps, which matches the 2D chart's tick count of steps + 1.
        m_bars->valueAxis()->setSegmentCount(scale.ticks);
        // One subsegment means no extra lines between the steps.
        m_bars->valueAxis()->setSubSegmentCount(1);
        m_note->setText(chart.note);
        m_note->setVisible(!chart.note.isEmpty());
    }

    void SetDark(bool dark) override
    {
        // A theme type brings its own font, which would undo the readable labels.
        m_bars->activeTheme()->setType(dark ? Q3DTheme::ThemeEbony : Q3DTheme::ThemeQt);
        ApplyLabelLook();
        const QColor forecast = ChartColoursFor(dark).forecast;
        // The order follows FillBarData's rows: traffic, limit, forecast.
        m_series->setRowColors({kChartTrafficColour, kChartLimitColour, forecast});
        SetSwatch(m_forecastEntry, forecast);
    }

private:
    // The graph draws its labels at the theme font's size relative to the scene; the default
    // leaves month names unreadable in the narrow pane.
    void ApplyLabelLook()
    {
        // This size is relative to the scene, not to screen points.
        m_bars->activeTheme()->setFont(ArialFont(40));
        m_bars->activeTheme()->setLabelBackgroundEnabled(false);
    }

    Q3DBars* m_bars;
    QBar3DSeries* m_series;
    QPointer<QWidget> m_container;
    QLabel* m_note;
    QLabel* m_forecastLine;
    QWidget* m_forecastSpacing;
    QWidget* m_forecastEntry;
};

} // namespace

extern "C" Q_DECL_EXPORT Chart3DView* QuorvaneCreateChart3DView(QWidget* parent)
{
    // The graph is made before any widget, so that its context can be checked first.
    auto* bars = new Q3DBars;
    // Without a context the graph cannot draw and crashes when used.
    if (!bars->hasContext()) {
        // No view has taken the graph yet, so it is deleted here.
        delete bars;
        return nullptr;
    }
    return new BarsView(bars, parent);
}
