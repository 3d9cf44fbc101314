/*
 * Builds the about dialog's caption and text, the support mail link and the update check address
 * from the product name and the version.
 */
#include "core/program/about_texts.h"

#include "core/program/product.h"
#include "core/program/program_version.h"
#include "core/text/placeholders.h"

namespace {

const QString kProduct = kProductName;

} // namespace

QString AboutCaption()
{
    return QStringLiteral("Info über ") + kProduct;
}

QString AboutInfoText()
{
    // The version follows the name in letter form, wrapped as " (V1.0c)".
    return kProduct + ProgramVersionText(kVersionLetter) + QStringLiteral(" –") + QLatin1Char(' ')
        + QStringLiteral("kontrolliert den Traffic auf Ihrer Site bei 1&1") + QStringLiteral("\n\n")
        + QStringLiteral("Verbesserungsvorschläge sind mir immer gern willkommen. Weitere "
                         "interessante Tools und Infos finden Sie auf meiner Web-Site unter ")
        + QStringLiteral(QUORVANE_MAKER_SITE).toUpper();
}

QString SupportMailLink(const QString& osName, const QString& osVersion)
{
    return QStringLiteral("mailto:") + QStringLiteral(QUORVANE_SUPPORT_MAIL)
        + QStringLiteral("?subject=") + QStringLiteral("Ihre Software ") + kProduct
        + ProgramVersionText(kVersionLetter) + QStringLiteral(" unter ") + osName + QLatin1Char(' ')
        + osVersion;
}

QString UpdateCheckAddress(const QString& windowsVersion)
{
    // The placeholders get the name, the bare version such as "1.0.342" and the system; the whole
    // address, name included, is then lower-cased.
    const QString address = FormatPlaceholders(
        QStringLiteral(QUORVANE_MAKER_SITE) + QStringLiteral("/?find_update&app=%1&ver=%2&win=%3"),
        {kProduct, ProgramVersionText(kVersionBare), windowsVersion});
    return address.toLower();
}

bool AboutDialogGoesToCorner(const QSize& screenPixels)
{
    // Either dimension alone is enough: 800×480 and 640×1024 both go to the corner.
    return screenPixels.height() <= 480 || screenPixels.width() <= 640;
}
