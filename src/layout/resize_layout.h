#pragma once

class QWidget;

// The window and the five controls that follow its size.
struct ResizeTargets {
    QWidget* window = nullptr;
    QWidget* frame1 = nullptr;
    QWidget* layer = nullptr;
    QWidget* chart = nullptr;
    QWidget* frame2 = nullptr;
    QWidget* frame3 = nullptr;
};

// recordFlag -1 records the current geometry as reference and minimum; any other value
// stretches and moves the controls by the window's size difference to the record.
void ResizeAllControls(const ResizeTargets& targets, int recordFlag);
