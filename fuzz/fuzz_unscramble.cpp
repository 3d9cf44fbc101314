// Unscrambling takes any text without harm and gives one character per full group before the
// key group; scrambling any text and unscrambling it gives that text back.
#include "core/settings/scramble.h"
#include "fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText(data, size);
    constexpr qsizetype kGroupWidth = 6;

    const QString plain = ScrambleText(text, false);
    const qsizetype expected
        = text.size() <= kGroupWidth ? 0 : (text.size() - kGroupWidth) / kGroupWidth;
    if (plain.size() != expected)
        abort();

    const QString scrambled = ScrambleText(text, true);
    if (scrambled.size() != (text.size() + 1) * kGroupWidth)
        abort();
    for (const QChar c : scrambled) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            abort();
    }
    if (ScrambleText(scrambled, false) != text)
        abort();
    return 0;
}
