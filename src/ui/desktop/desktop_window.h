#pragma once

class QWidget;

// What DesktopPresence needs of the main window: the widget that goes to the notification
// area and back, and the window's part in ending the program. Form1 implements it.
class DesktopWindow
{
public:
    virtual ~DesktopWindow() = default;

    // The window as a top-level widget: hidden, minimized and placed.
    virtual QWidget& Widget() = 0;
    // Shows the window, not modal, as the program does: restored and raised.
    virtual void ShowWindow() = 0;
    virtual bool IsUnloaded() const = 0;
    // A transfer is running.
    virtual bool QueryRunning() const = 0;
    // While a transfer runs, asks whether to end anyway. True when the program may end.
    virtual bool ConfirmEndWhileBusy() = 0;
    // Tears down what start-up set up and reports that the window is gone for good.
    virtual void Form_Unload() = 0;
};
