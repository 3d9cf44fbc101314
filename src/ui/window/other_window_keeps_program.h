#pragma once

class QWidget;

// Whether another window of the program (an about dialog still open) keeps it running after
// the main window has been unloaded.
bool OtherWindowKeepsProgram(const QWidget& mainWindow);
