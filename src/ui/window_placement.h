#pragma once

class QWidget;

// Stores the window's top, left, width and height (twips, outer frame, counted from the
// primary screen's top-left corner) in the per-user store under "_Top", "_Left", "_Width" and
// "_Height".
void SaveWindowPlacement(QWidget& window);
// Places and sizes the window from the stored values as far as they fit the screen, else
// centres it. May be called before the window is first shown: the stored outer size is then
// applied again once the window system has given the window its frame.
void RestoreWindowPlacement(QWidget& window);
// Centres the window's outer frame on the primary screen without changing its size.
void CenterOnScreen(QWidget& window);
