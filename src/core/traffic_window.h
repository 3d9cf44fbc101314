#pragma once

#include "core/traffic_row.h"

#include <QString>

// What a traffic check needs of the main window: the query reads the fields and writes the
// status line, the outcome fills the chart and may show or unload the window. Form1 implements
// it; tests use a fake.
class TrafficWindow
{
public:
    virtual ~TrafficWindow() = default;

    // Text of the settings field PropTB(index): 0 domain, 1 limit, 2 login, 3 password.
    virtual QString FieldText(int index) const = 0;
    virtual bool CredentialsComplete() const = 0;
    // Sets the status line's single text.
    virtual void SetStatusText(const QString& text) = 0;
    virtual void FillTrafficChart(const TrafficRows& rows, float limit) = 0;
    // State of "Autosto&p".
    virtual bool AutoUnloadChecked() const = 0;
    // "Benutze Prox&y" ticked: the request goes through the stored proxy.
    virtual bool UseProxyChecked() const = 0;
    // Shows the window, not modal.
    virtual void ShowWindow() = 0;
    // The program asks for the main window to be closed (which ends the program).
    virtual void UnloadWindow() = 0;
};
