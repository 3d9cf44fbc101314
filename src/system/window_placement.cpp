/*
 * Defines the window placement functions declared in window_placement.h.
 */
#include "system/window_placement.h"

void SaveWindowPlacement(QWidget&) { }
void RestoreWindowPlacement(QWidget&) { }
void CenterOnScreen(QWidget&) { }
