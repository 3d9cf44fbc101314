#pragma once

#include <QString>

// The index-th field (counted from 1) of a text split at an exact separator; empty when the
// text has fewer fields.
QString GetField(const QString& text, int index, const QString& separator);

// The first text when the condition holds, else the second.
inline QString IfText(const QString& whenTrue, bool condition, const QString& whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

// The path with one backslash appended when it does not end in one already.
QString WithTrailingBackslash(const QString& path);

// The text before its first zero character.
QString CutAtNull(const QString& text);
