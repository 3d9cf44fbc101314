#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as a text. A leading 0 byte means the rest is raw UTF-16 (little
// endian), which reaches lone surrogates and every code unit; anything else is read as UTF-8,
// so that the HTML seeds are understood as they are.
inline QString FuzzText(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == 0) {
        QString text((size - 1) / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(char16_t(data[1 + 2 * i] | (data[2 + 2 * i] << 8)));
        return text;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
