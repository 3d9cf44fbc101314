/*
 * Answers the TrafficWindow calls from the window's controls: the status text, the chart, and the
 * state of the option boxes and settings fields.
 */
#include "ui/form1.h"

#include "ui/accessible_names.h"
#include "ui/chart/traffic_chart.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

QString Form1::FieldText(int index) const
{
    // Only the settings fields 0 to 3 are read; any other index gives an empty string.
    return index >= 0 && index <= 3 ? PropTB[size_t(index)]->text() : QString();
}

void Form1::SetStatusText(const QString& text)
{
    StatusDisplay->setText(text);
}

void Form1::FillTrafficChart(const TrafficRows& rows, float limit)
{
    MyChart->FillTrafficChart(rows, limit);
    DescribeChartForScreenReaders(*this);
}

bool Form1::AutoUnloadChecked() const
{
    return AutoUnloadChk->checkState() != Qt::Unchecked;
}

bool Form1::UseProxyChecked() const
{
    return ProxyChk->checkState() != Qt::Unchecked;
}
