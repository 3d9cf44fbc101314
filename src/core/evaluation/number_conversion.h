#pragma once

#include <QString>

// Reads the number at the start of a text after removing every blank, tab and line feed:
// sign, digits with one "." as decimal point, exponent, or an &H / &O integer. 0 when nothing
// can be read.
double NumberPrefixValue(const QString& text);

// Like NumberPrefixValue, but a comma counts as decimal point too.
float ValQX(const QString& text);

// A double as float: beyond the float range an infinity of the same sign, where a plain cast
// would be undefined.
float SingleFromDouble(double value);
