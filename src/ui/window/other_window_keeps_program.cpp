/*
 * Scans the top-level widgets for a visible plain window or dialog other than the main window; the
 * first one found gives true.
 */
#include "ui/window/other_window_keeps_program.h"

#include <QApplication>
#include <QWidget>

bool OtherWindowKeepsProgram(const QWidget& mainWindow)
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &mainWindow && window->isVisible() && window->isWindow()
            && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
            return true;
    }
    return false;
}
