#include "core/settings/settings_store.h"

#include "core/program/product.h"

#include <QLocale>
#include <QSettings>

#include <cmath>

namespace {

QSettings UserStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kMakerName, kProductName);
}

} // namespace

QString RealNumberText(double value, const QLocale& locale)
{
    QLocale format = locale;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    // Plain digits for everything of a sensible size: the shortest 'g' form would write a
    // whole number like 1000000 as "1E+06".
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
    return format.toString(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

void SaveAppSetting(const QString& key, const QString& value)
{
    QSettings store = UserStore();
    store.setValue(key, value);
    store.sync();
}

void SaveAppSetting(const QString& key, int value)
{
    SaveAppSetting(key, QString::number(value));
}

void SaveAppSetting(const QString& key, double value)
{
    SaveAppSetting(key, RealNumberText(value));
}

QString GetAppSetting(const QString& key, const QString& defaultValue)
{
    const QVariant value = UserStore().value(key);
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with a comma comes back as a list; keep it as the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QString GetAppSetting(const QString& key, int defaultValue)
{
    return GetAppSetting(key, QString::number(defaultValue));
}

QString GetAppSetting(const QString& key, double defaultValue)
{
    return GetAppSetting(key, RealNumberText(defaultValue));
}
