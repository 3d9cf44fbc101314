#pragma once

class QWidget;

// Whether the window system lets a program know and choose where its windows are. Wayland
// does not: there the position is neither stored nor restored, only the size.
enum class PositionMode { Known, Unknown };
PositionMode CurrentPositionMode();

// Stores the window's top, left, width and height (twips, outer frame, counted from the
// primary screen's top-left corner) in the per-user store under "_Top", "_Left", "_Width" and
// "_Height". Without known positions only the size is stored, the position keys stay as they
// are.
void SaveWindowPlacement(QWidget& window, PositionMode mode = CurrentPositionMode());
// Places and sizes the window from the stored values as far as they fit the screen, else
// centres it; then moves it wholly onto the screen, shrinking it where larger (never below its
// minimum size). A window moved or shrunk that way leaves the stored values as they are when
// saved, until the user moves or resizes it. May be called before the window is first shown: the
// placement is then applied again once the window manager has given the window its frame, which it
// may report only some time after the window appeared.
void RestoreWindowPlacement(QWidget& window, PositionMode mode = CurrentPositionMode());
// Centres the window's outer frame on the primary screen without changing its size; before
// the first show, again once the frame is known.
void CenterOnScreen(QWidget& window);
