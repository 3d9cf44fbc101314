#pragma once

#include <QList>

class ClickableImage;
class QLabel;
class QLineEdit;
class QWidget;
class TrafficChart;

// The parts of the main window that a screen reader is told about. Form1 fills it from its
// controls.
struct AccessibleParts
{
    // Each settings field with the read-only caption beside it.
    struct Field
    {
        QLineEdit* input = nullptr;
        QLineEdit* caption = nullptr;
    };
    QList<Field> fields;
    TrafficChart* chart = nullptr;
    QWidget* chartPane = nullptr; // holds the chart and the no-data notice
    QLabel* noDataNotice = nullptr;
    ClickableImage* makerBanner = nullptr;
    ClickableImage* partnerBanner = nullptr;
    QLabel* status = nullptr;
};

// Everything a screen reader needs from the main window: the settings fields named by their
// captions (the frame's title is what it would guess otherwise), the chart as a named chart,
// the banners and the status line. Also installs the accessibility factories below.
void SetAccessibleNames(const AccessibleParts& parts);

// After a fill: the chart's description lists the months and the limit, and the no-data
// notice it covers leaves the accessibility tree.
void DescribeChartForScreenReaders(const AccessibleParts& parts);
