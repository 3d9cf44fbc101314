#pragma once

#include <QLocale>
#include <QString>

// Every way the program writes a number, in one place.

// A real number as the store keeps it: the user's number format, shortest form, no group
// separators, whole numbers without decimal separator, no exponent from 1e-4 to below 1e15.
QString RealNumberText(double value, const QLocale& locale = QLocale::system());

// A single-precision number as the user reads it: shortest form, at most seven significant
// digits, the locale's decimal separator, no group separator.
QString SingleNumberText(float value, const QLocale& locale = QLocale::system());

// A single-precision number for machines: the shortest digits that read back as the same
// float, "." as decimal point, never an exponent (1234.56, 1300, 0.5).
QString MachineNumber(float value);

// Rounded to at most `decimals` decimals, without trailing zeros (nor a point left alone),
// grouped as the locale groups thousands: 1.300, 1.234,5 in German.
QString RoundedNumberText(double value, int decimals, const QLocale& locale);
