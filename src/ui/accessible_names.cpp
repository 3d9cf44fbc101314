#include "ui/accessible_names.h"

#include "core/chart/chart_description.h"
#include "ui/accessible_factories.h"
#include "ui/chart/traffic_chart.h"
#include "ui/form1.h"
#include "ui/widgets/clickable_image.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

namespace {

const char kChartName[] = "Traffic-Auswertung";

} // namespace

void SetAccessibleNames(Form1& form)
{
    // Each input is named by the caption field beside it: domain, limit, login, password.
    const std::pair<int, int> inputAndCaption[] = {{0, 9}, {1, 8}, {2, 6}, {3, 7}};
    for (const auto& [input, caption] : inputAndCaption) {
        const QString name = form.PropTB[size_t(caption)]->text();
        form.PropTB[size_t(input)]->setAccessibleName(name);
        form.PropTB[size_t(caption)]->setAccessibleName(name);
    }

    OfferAsChart(*form.MyChart);
    form.MyChart->setAccessibleName(QString::fromUtf8(kChartName));
    OfferOnlyVisibleChildren(*form.Layer);

    // The tooltips say where a click leads; they become the descriptions by themselves.
    form.Image1->setAccessibleName(QStringLiteral("Velmorin-Programme"));
    form.Image2->setAccessibleName(QStringLiteral("Programme des Partner-Magazins"));
    form.StatusDisplay->setAccessibleName(QStringLiteral("Status"));
}

void DescribeChartForScreenReaders(Form1& form)
{
    form.MyChart->setAccessibleDescription(
        ChartDescription(form.MyChart->Rows(), form.MyChart->Limit()));
    // The notice is covered now; tell a screen reader that reads the tree anew.
    QAccessibleEvent hidden(form.Label1, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent reordered(form.Layer, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}
