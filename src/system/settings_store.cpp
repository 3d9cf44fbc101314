/*
 * Keeps the program's settings as text in the per-user native QSettings store, under the
 * organisation and application names. Integers and reals are turned into text before saving, and
 * so are their defaults before reading, so every read gives a QString. Each call opens a fresh
 * QSettings, and every save syncs at once.
 */
#include "system/settings_store.h"

#include <QLocale>
#include <QSettings>

namespace {

QSettings UserStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
        QStringLiteral("Velmorin Software"), QStringLiteral("Quorvane"));
}

} // namespace

QString RealNumberText(double value)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Gives the shortest text that reads back as the same value, with the system's decimal sign
    // and no grouping. For example, 1234.5 becomes "1234,5" under a German locale.
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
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
