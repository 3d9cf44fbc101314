#pragma once

class QWidget;

// Stores the window's top, left, width and height (twips) in the per-user store.
void SaveWindowPlacement(QWidget& window);
// Places and sizes the window from the stored values as far as they fit the screen, else
// centres it.
void RestoreWindowPlacement(QWidget& window);
// Centres the window on the screen without changing its size.
void CenterOnScreen(QWidget& window);
