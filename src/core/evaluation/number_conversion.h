#pragma once

#include <QStringView>

// Reads the number at the start of a text after removing every blank, tab and line feed:
// sign, digits with one "." as decimal point, exponent, or an &H / &O integer. 0 when nothing
// can be read.
double NumberPrefixValue(QStringView text);

// Like NumberPrefixValue, but a comma counts as decimal point too.
float ValQX(QStringView text);

// A double as float: beyond the float range an infinity of the same sign, where a plain cast
// would be undefined.
float SingleFromDouble(double value);
