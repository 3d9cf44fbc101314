/*
 * Scrambling draws one 24-bit key per call and writes each UTF-16 unit as a six-digit hex group:
 * its code XORed with a key word chosen by position, wrapped in random bits, with the key as the
 * last group. Unscrambling reads the key from the last six digits and undoes the XOR with the same
 * KeyWord sequence.
 */
#include "core/settings/scramble.h"

#include <QRandomGenerator>

#include <array>

namespace {

// A group is 24 bits: 4 random bits, the 16-bit combined code, 4 random bits. Sixteen bits
// keep every character of a QString, not only the 8-bit ones.
constexpr int kGroupWidth = 6;
constexpr quint32 kKeyMask = 0xFFFFFF;
constexpr std::array<quint16, 3> kCycleMasks = {0xA5C3, 0x3C5A, 0x96E1};

quint16 KeyWord(quint32 key, qsizetype position)
{
    // Positions count from 1, so the first character uses slot 0 and the fourth wraps back to slot
    // 0; slot 2 takes key bits 8 to 23.
    const qsizetype slot = (position - 1) % qsizetype(kCycleMasks.size());
    return quint16((key >> (4 * slot)) & 0xFFFF) ^ kCycleMasks[size_t(slot)];
}

} // namespace

QString PaddedHex(quint32 value, int width)
{
    // A negative field width would pad on the right.
    return QStringLiteral("%1").arg(value, qMax(width, 0), 16, QLatin1Char('0')).toUpper();
}

QString ScrambleText(const QString& text, bool scramble)
{
    if (scramble) {
        QRandomGenerator* random = QRandomGenerator::global();
        const quint32 key = random->generate() & kKeyMask;
        QString result;
        result.reserve((text.size() + 1) * kGroupWidth);
        qsizetype position = 0;
        for (const QChar c : text) {
            const quint32 combined = c.unicode() ^ KeyWord(key, ++position);
            const quint32 filler = random->generate();
            // The code sits in bits 4 to 19 and the filler keeps only bits 0-3 and 20-23, so they
            // never overlap.
            const quint32 group = (filler & 0xF0000F) | (combined << 4);
            result += PaddedHex(group, kGroupWidth);
        }
        return result + PaddedHex(key, kGroupWidth);
    }

    // A text of one group or less holds at most the key, so it yields empty, as scrambling an
    // empty text does.
    if (text.size() <= kGroupWidth)
        return QString();
    const qsizetype keyStart = text.size() - kGroupWidth;
    const quint32 key = text.mid(keyStart).toUInt(nullptr, 16) & kKeyMask;
    QString plain;
    plain.reserve(keyStart / kGroupWidth);
    qsizetype position = 0;
    // A trailing piece shorter than six digits is skipped.
    for (qsizetype start = 0; start + kGroupWidth <= keyStart; start += kGroupWidth) {
        const quint32 group = QStringView(text).mid(start, kGroupWidth).toUInt(nullptr, 16);
        const quint16 combined = quint16((group >> 4) & 0xFFFF);
        plain.append(QChar(char16_t(combined ^ KeyWord(key, ++position))));
    }
    return plain;
}
