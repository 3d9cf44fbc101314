#pragma once

#include "core/evaluation/traffic_row.h"

#include <QString>

// What follows a traffic check needs of the main window: the outcome writes the status line,
// fills the chart and may show or unload the window. Form1 implements it; tests use a fake.
class TrafficWindow
{
public:
    virtual ~TrafficWindow() = default;

    // Sets the status line's single text.
    virtual void SetStatusText(const QString& text) = 0;
    virtual void FillTrafficChart(const TrafficRows& rows, float limit) = 0;
    // State of "Autosto&p".
    virtual bool AutoUnloadChecked() const = 0;
    // Shows the window, not modal.
    virtual void ShowWindow() = 0;
    // The program asks for the main window to be closed (which ends the program).
    virtual void UnloadWindow() = 0;
};
