#pragma once

#include <QString>
#include <QtGlobal>

// Scrambles a text into groups of hexadecimal digits (one per character, then one holding
// the key), or unscrambles such a value. A fresh random key is drawn for every scrambling.
// Keeps a stored password from being read at a glance; it is not encryption.
QString ScrambleText(const QString& text, bool scramble);

// The value's hexadecimal digits in capitals, padded with "0" in front to the width.
QString PaddedHex(quint32 value, int width);
