#include "core/settings/settings_store.h"

#include "core/program/product.h"
#include "core/text/number_text.h"

#include <QLocale>
#include <QSettings>

#include <cmath>
#include <memory>

namespace {

QSettings UserStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kMakerName, kProductName);
}

// The open batch's store and depth; nothing open outside a batch.
thread_local std::unique_ptr<QSettings> t_batchStore;
thread_local int t_batchDepth = 0;

// False when the store already holds this very text: rewriting the file would change nothing.
bool SetValue(QSettings& store, const QString& key, const QString& value)
{
    const QVariant stored = store.value(key);
    if (stored.typeId() == QMetaType::QString && stored.toString() == value)
        return false;
    store.setValue(key, value);
    return true;
}

} // namespace

SettingsBatch::SettingsBatch()
{
    if (t_batchDepth++ == 0)
        t_batchStore = std::make_unique<QSettings>(
            QSettings::NativeFormat, QSettings::UserScope, kMakerName, kProductName);
}

SettingsBatch::~SettingsBatch()
{
    if (--t_batchDepth > 0)
        return;
    // Writes only when a value changed, as one atomic rewrite.
    t_batchStore->sync();
    t_batchStore.reset();
}

void SaveAppSetting(const QString& key, const QString& value)
{
    if (t_batchStore) {
        SetValue(*t_batchStore, key, value);
        return;
    }
    QSettings store = UserStore();
    if (SetValue(store, key, value))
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
    // Inside a batch its values count, though they are not on disk yet.
    const QVariant value = t_batchStore ? t_batchStore->value(key) : UserStore().value(key);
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
