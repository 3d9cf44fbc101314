/*
 * Marks widgets with dynamic properties and answers Qt's accessibility queries for them through
 * one factory, installed on first use. A marked chart becomes a single chart element with no
 * children, and a marked panel exposes only the children a user can see.
 */
#include "ui/window/accessible_factories.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char kOfferAsChart[] = "quorvaneAccessibleChart";
const char kOnlyVisibleChildren[] = "quorvaneAccessibleOnlyVisibleChildren";

class ChartAccessible final : public QAccessibleWidget
{
public:
    explicit ChartAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Chart)
    { }
    // Reporting no children keeps the chart library's inner views out of the tree.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

bool CoveredBySiblingAbove(const QWidget* child, const QObjectList& siblings, qsizetype index)
{
    // Only the part inside the panel can be seen, and only that needs covering.
    const QRect seen = child->geometry() & child->parentWidget()->rect();
    // Only siblings after this one in the list are checked. A notice at index 0 is dropped when a
    // visible chart at index 1 spans its whole visible part.
    for (qsizetype i = index + 1; i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings[i]);
        if (above && !above->isWindow() && above->isVisible() && above->geometry().contains(seen))
            return true;
    }
    return false;
}

class VisibleChildrenAccessible final : public QAccessibleWidget
{
public:
    explicit VisibleChildrenAccessible(QWidget* widget)
        : QAccessibleWidget(widget)
    { }
    int childCount() const override { return int(Shown().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size()
            ? QAccessible::queryAccessibleInterface(shown[index])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Indexes follow the filtered list, so they stay in step with child(), and a child that is
        // not shown gives -1.
        return child ? int(Shown().indexOf(child->object())) : -1;
    }

private:
    // Siblings later in the list are painted above the earlier ones.
    QList<QWidget*> Shown() const
    {
        QList<QWidget*> shown;
        const QObjectList& children = widget()->children();
        for (qsizetype i = 0; i < children.size(); ++i) {
            auto* child = qobject_cast<QWidget*>(children[i]);
            // isVisibleTo judges visibility relative to the panel, so a child still counts while
            // the panel itself is hidden.
            if (child && !child->isWindow() && child->isVisibleTo(widget())
                && !CoveredBySiblingAbove(child, children, i))
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(kOfferAsChart).toBool())
        return new ChartAccessible(widget);
    if (widget->property(kOnlyVisibleChildren).toBool())
        return new VisibleChildrenAccessible(widget);
    // Returning null for unmarked widgets lets Qt fall back to its usual interfaces.
    return nullptr;
}

void InstallFactoryOnce()
{
    // The function-local static makes the installation happen once, whichever Offer function calls
    // first.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void OfferAsChart(QWidget& chart)
{
    InstallFactoryOnce();
    chart.setProperty(kOfferAsChart, true);
}

void OfferOnlyVisibleChildren(QWidget& panel)
{
    InstallFactoryOnce();
    panel.setProperty(kOnlyVisibleChildren, true);
}
