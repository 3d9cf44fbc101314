/*
 * Joins major, minor and revision, the revision as a number or, with the letter flag, as a letter.
 */
#include "core/program/program_version.h"

QString ProgramVersionText(quint32 flags, const ProgramVersion& version)
{
    QString revisionPart;
    if ((flags & kVersionLetter) == 0) {
        revisionPart = QLatin1Char('.') + QString::number(version.revision);
    } else if (version.revision >= 100) {
        // revision / 100 rounded half to even, in whole numbers: 150 and 250 both give "b".
        int hundreds = version.revision / 100;
        const int rest = version.revision % 100;
        if (rest > 50 || (rest == 50 && hundreds % 2 == 1))
            ++hundreds;
        // 96 + hundreds gives the letter: 1 is "a" and 3 is "c"; a revision below 100 gets none,
        // so 42 shows as "1.0".
        revisionPart = QChar(char16_t(96 + hundreds));
    }
    const QString text = QString::number(version.major) + QLatin1Char('.')
        + QString::number(version.minor) + revisionPart;
    // Only the low byte chooses the form, so kVersionLetter | kVersionBare still gives the bare
    // text.
    if ((flags & 0xFF) == kVersionBare)
        return text;
    return QStringLiteral(" (V") + text + QLatin1Char(')');
}
