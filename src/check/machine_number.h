#pragma once

#include <QString>

// A single-precision number for machines: the shortest digits that read back as the same
// float, "." as decimal point, never an exponent (1234.56, 1300, 0.5).
QString MachineNumber(float value);
