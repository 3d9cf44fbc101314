/*
 * Defines ResizeAllControls; as built here, a call leaves every control as it is.
 */
#include "layout/resize_layout.h"

void ResizeAllControls(const ResizeTargets&, int) { }
