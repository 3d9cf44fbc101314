#include "ui/window/accessible_names.h"

#include "core/chart/chart_description.h"
#include "ui/chart/traffic_chart.h"
#include "ui/widgets/clickable_image.h"
#include "ui/window/accessible_factories.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

namespace {

const char kChartName[] = "Traffic-Auswertung";

} // namespace

void SetAccessibleNames(const AccessibleParts& parts)
{
    // Each input is named by the caption field beside it: domain, limit, login, password.
    for (const AccessibleParts::Field& field : parts.fields) {
        const QString name = field.caption->text();
        field.input->setAccessibleName(name);
        field.caption->setAccessibleName(name);
    }

    OfferAsChart(*parts.chart);
    parts.chart->setAccessibleName(QString::fromUtf8(kChartName));
    OfferOnlyVisibleChildren(*parts.chartPane);

    // The tooltips say where a click leads; they become the descriptions by themselves.
    parts.makerBanner->setAccessibleName(QStringLiteral("Velmorin-Programme"));
    parts.partnerBanner->setAccessibleName(QStringLiteral("Programme des Partner-Magazins"));
    parts.status->setAccessibleName(QStringLiteral("Status"));
}

void DescribeChartForScreenReaders(const AccessibleParts& parts)
{
    TrafficChart* chart = parts.chart;
    chart->setAccessibleDescription(ChartDescription(chart->Rows(), chart->Limit()));
    // The notice is covered now; tell a screen reader that reads the tree anew.
    QAccessibleEvent hidden(parts.noDataNotice, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent reordered(parts.chartPane, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}
