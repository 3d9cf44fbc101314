#pragma once

class QWidget;

// The window and the five controls that follow its size.
struct ResizeTargets
{
    QWidget* window = nullptr;
    QWidget* frame1 = nullptr;
    QWidget* layer = nullptr;
    QWidget* chart = nullptr;
    QWidget* frame2 = nullptr;
    QWidget* frame3 = nullptr;
};

// Values of the record flag: -1 (true) asks for a record pass, and any other value for an
// adjust pass; the callers pass 0.
inline constexpr int kRecordLayout = -1;
inline constexpr int kAdjustLayout = 0;

// kRecordLayout records the current geometry of all six (twips, the window's outer size) in
// their dynamic property "Tag" as reference and minimum size; any other value stretches and
// moves the controls by the window's size difference to the record, and sets a window that
// is narrower or lower than recorded back to the recorded size. An adjust pass does nothing
// while the window is minimized or before the records exist. Missing targets: nothing happens.
void ResizeAllControls(const ResizeTargets& targets, int recordFlag);
