#include "net/password_mask.h"

const QString kServerTextLeftOut
    = QString::fromUtf8("[Text des Servers ausgelassen: er enthält das Passwort]");

namespace {

// Deep enough for an echo that went through a proxy or a redirect that encoded it again.
constexpr int kDecodingRounds = 3;

bool Contains(const QString& text, const QString& foldedPassword)
{
    return text.toCaseFolded().contains(foldedPassword);
}

} // namespace

bool HoldsPassword(const QString& text, const QString& password)
{
    if (password.isEmpty())
        return false;
    const QString folded = password.toCaseFolded();
    QString current = text;
    for (int round = 0; round <= kDecodingRounds; ++round) {
        QString blanks = current;
        blanks.replace(QLatin1Char('+'), QLatin1Char(' '));
        if (Contains(current, folded) || Contains(blanks, folded))
            return true;
        const QByteArray bytes = QByteArray::fromPercentEncoding(current.toUtf8());
        // A server that encoded the password in Latin-1 sends "%FC" for "ü".
        if (Contains(QString::fromLatin1(bytes), folded))
            return true;
        const QString decoded = QString::fromUtf8(bytes);
        if (decoded == current)
            break;
        current = decoded;
    }
    return false;
}

QString MaskedServerText(const QString& text, const QString& password)
{
    return HoldsPassword(text, password) ? kServerTextLeftOut : text;
}
