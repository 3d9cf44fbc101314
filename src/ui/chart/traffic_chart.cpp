#include "ui/chart/traffic_chart.h"

#include "core/program/module_entry.h"
#include "ui/chart/chart2d_view.h"
#include "ui/chart/chart3d_view.h"
#include "ui/chart/chart_colours.h"
#include "ui/chart/painted_step_chart.h"

#include <QEvent>
#include <QStackedLayout>

#ifdef QUORVANE_CHART3D_FILE
#include <QOpenGLContext>
#endif

#include <cmath>

namespace {

CreateChart2DViewFunction Chart2DFactory()
{
#ifdef QUORVANE_CHART2D_FILE
    static const auto factory = reinterpret_cast<CreateChart2DViewFunction>(
        ModuleEntry(ModuleBesideProgram(QUORVANE_CHART2D_FILE), kCreateChart2DViewSymbol));
    return factory;
#else
    return nullptr;
#endif
}

CreateChart3DViewFunction Chart3DFactory()
{
#ifdef QUORVANE_CHART3D_FILE
    static const auto factory = reinterpret_cast<CreateChart3DViewFunction>(
        ModuleEntry(ModuleBesideProgram(QUORVANE_CHART3D_FILE), kCreateChart3DViewSymbol));
    return factory;
#else
    return nullptr;
#endif
}

bool CanHaveOpenGL()
{
#ifdef QUORVANE_CHART3D_FILE
    QOpenGLContext probe;
    return probe.create();
#else
    return false;
#endif
}

} // namespace

TrafficChart::TrafficChart(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    hide();
}

TrafficChart::~TrafficChart() = default;

void TrafficChart::Ensure2D()
{
    // Made at the first fill: until then the chart is hidden, and loading the chart library
    // with its scene, axes, fonts and theme would only lengthen the start-up.
    if (m_view2D || m_painted)
        return;
    if (const CreateChart2DViewFunction create = Chart2DFactory())
        m_view2D.reset(create(this));
    if (m_view2D) {
        m_stack->addWidget(m_view2D->Widget());
        return;
    }
    m_painted = new PaintedStepChart(this);
    m_stack->addWidget(m_painted);
}

QWidget* TrafficChart::Current2D() const
{
    if (m_view2D)
        return m_view2D->Widget();
    return m_painted;
}

void TrafficChart::SetChartType(int type)
{
    m_chartType = type == kType3D ? kType3D : kType2D;
    ApplyType();
}

void TrafficChart::FillTrafficChart(const TrafficRows& rows, float limit)
{
    m_rows = rows;
    m_limit = limit;
    m_data = ChartDataFromRows(rows, limit);
    Ensure2D();
    if (m_view2D) {
        m_view2D->Fill(m_data);
        m_view2D->ShowForecast(m_forecastTotal, m_forecastLine);
        m_view2D->SetPalette(palette());
    } else {
        // It reads the palette at every paint.
        m_painted->SetData(m_data);
        m_painted->SetForecast(m_forecastTotal, m_forecastLine);
    }
    if (m_view3D)
        m_view3D->Fill(m_data, m_forecastTotal, m_forecastLine);
    show();
    ApplyType();
}

bool TrafficChart::Showing3D() const
{
    return m_view3D && m_stack->currentWidget() == m_view3D->Container();
}

void TrafficChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ApplyType();
}

void TrafficChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    if (m_view2D)
        m_view2D->SetPalette(palette());
    if (m_view3D)
        m_view3D->SetDark(IsDarkPalette(palette()));
}

void TrafficChart::ApplyType()
{
    // The 3D graph is only made once it is to be seen: it needs a GL context, and making
    // one for a hidden chart would cost start-up time for nothing.
    if (m_chartType == kType3D && isVisible() && Ensure3D())
        m_stack->setCurrentWidget(m_view3D->Container());
    else if (QWidget* flat = Current2D())
        m_stack->setCurrentWidget(flat);
    // The stack sizes only the widget that was current at its last layout; one shown for the
    // first time would otherwise keep the size of its own hint.
    if (QWidget* current = m_stack->currentWidget())
        current->setGeometry(contentsRect());
}

bool TrafficChart::Ensure3D()
{
    if (m_view3D)
        return true;
    if (m_3DUnavailable)
        return false;
    // Without OpenGL, or without the 3D module, the 2D chart stays.
    const CreateChart3DViewFunction create = CanHaveOpenGL() ? Chart3DFactory() : nullptr;
    m_view3D.reset(create ? create(this) : nullptr);
    if (!m_view3D) {
        m_3DUnavailable = true;
        return false;
    }
    m_stack->addWidget(m_view3D->Container());
    m_view3D->SetDark(IsDarkPalette(palette()));
    m_view3D->Fill(m_data, m_forecastTotal, m_forecastLine);
    return true;
}

Q3DBars* TrafficChart::Bars3D() const
{
    return m_view3D ? m_view3D->Bars() : nullptr;
}

QChart* TrafficChart::Chart2D() const
{
    return m_view2D ? m_view2D->Chart() : nullptr;
}

QLineSeries* TrafficChart::ForecastOutline() const
{
    return m_view2D ? m_view2D->ForecastOutline() : nullptr;
}

MonthLabels* TrafficChart::MonthAxisLabels() const
{
    return m_view2D ? m_view2D->Labels() : nullptr;
}

void TrafficChart::ShowForecast(std::optional<double> total, const QString& line)
{
    m_forecastTotal = total && std::isfinite(*total) ? total : std::nullopt;
    m_forecastLine = line;
    if (m_view2D)
        m_view2D->ShowForecast(m_forecastTotal, m_forecastLine);
    if (m_painted)
        m_painted->SetForecast(m_forecastTotal, m_forecastLine);
    if (m_view3D)
        m_view3D->Fill(m_data, m_forecastTotal, m_forecastLine);
}
