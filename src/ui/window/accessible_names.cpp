#include "ui/window/accessible_names.h"

#include "core/chart/chart_description.h"
#include "ui/chart/traffic_chart.h"
#include "ui/widgets/clickable_image.h"
#include "ui/window/accessible_factories.h"
#include "ui/window/form1.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

namespace {

const char kChartName[] = "Traffic-Auswertung";

} // namespace

void SetAccessibleNames(Form1& form)
{
    // Each input is named by the caption field beside it: domain, limit, login, password.
    for (const FieldIndex field : {DomainField, LimitField, LoginField, PasswordField}) {
        const QString name = form.FieldCaption(field)->text();
        form.PropTB(field)->setAccessibleName(name);
        form.FieldCaption(field)->setAccessibleName(name);
    }

    OfferAsChart(*form.MyChart());
    form.MyChart()->setAccessibleName(QString::fromUtf8(kChartName));
    OfferOnlyVisibleChildren(*form.Layer());

    // The tooltips say where a click leads; they become the descriptions by themselves.
    form.Image1()->setAccessibleName(QStringLiteral("Velmorin-Programme"));
    form.Image2()->setAccessibleName(QStringLiteral("Programme des Partner-Magazins"));
    form.StatusDisplay()->setAccessibleName(QStringLiteral("Status"));
}

void DescribeChartForScreenReaders(Form1& form)
{
    TrafficChart* chart = form.MyChart();
    chart->setAccessibleDescription(ChartDescription(chart->Rows(), chart->Limit()));
    // The notice is covered now; tell a screen reader that reads the tree anew.
    QAccessibleEvent hidden(form.Label1(), QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent reordered(form.Layer(), QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}
