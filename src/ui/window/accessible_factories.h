#pragma once

class QWidget;

// The chart is offered to screen readers as one chart with a name and a description, not as
// the nameless views of the chart library inside it.
void OfferAsChart(QWidget& chart);
// A panel whose hidden children, and children covered whole by a visible sibling laid over
// them, are left out of the accessibility tree: a screen reader must not read what the
// screen does not show.
void OfferOnlyVisibleChildren(QWidget& panel);
