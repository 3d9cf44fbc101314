#pragma once

class Form1;
class TrafficChart;

// Everything a screen reader needs from the main window: the settings fields named by their
// captions (the frame's title is what it would guess otherwise), the chart as a named chart,
// the banners and the status line. Also installs the accessibility factories below.
void SetAccessibleNames(Form1& form);

// After a fill: the chart's description lists the months and the limit, and the no-data
// notice it covers leaves the accessibility tree.
void DescribeChartForScreenReaders(Form1& form);
