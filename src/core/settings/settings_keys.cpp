/*
 * Maps the settings fields to their keys and moves values to and from two stores: per-user
 * settings through GetAppSetting and SaveAppSetting, fields through the INI in section
 * kIniSection, scrambled when written, unscrambled when read.
 */
#include "core/settings/settings_keys.h"

#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "core/settings/settings_store.h"
#include "core/window/control_indices.h"

#include <array>

const SettingKey& FieldSetting(int index)
{
    static const std::array<const SettingKey*, kFieldCount> fields {
        &Setting::Domain, &Setting::Limit, &Setting::Login, &Setting::Password};
    // An index out of range is clamped: a negative one takes the first field, one past the end the
    // last.
    return *fields[size_t(qBound(0, index, kFieldCount - 1))];
}

QString StoredSetting(const SettingKey& key)
{
    return GetAppSetting(key.Name(), key.Default());
}

void StoreSetting(const SettingKey& key, const QString& value)
{
    SaveAppSetting(key.Name(), value);
}

void StoreSetting(const SettingKey& key, int value)
{
    SaveAppSetting(key.Name(), value);
}

void StoreSetting(const SettingKey& key, double value)
{
    SaveAppSetting(key.Name(), value);
}

bool FieldFromSharedIni(int index, const QString& iniFile, const QString& sharedIniFile)
{
    return !sharedIniFile.isEmpty()
        && !HasIniValue(kIniSection, FieldSetting(index).Name(), iniFile);
}

QString StoredField(int index, const QString& iniFile, const QString& sharedIniFile)
{
    const bool shared = FieldFromSharedIni(index, iniFile, sharedIniFile);
    // A missing key reads as an empty text, which unscrambles to an empty field.
    return ScrambleText(ReadIniValue(kIniSection, FieldSetting(index).Name(), QString(),
                            shared ? sharedIniFile : iniFile),
        false);
}

bool StoreField(
    int index, const QString& text, const QString& iniFile, const QString& sharedIniFile)
{
    const QString key = FieldSetting(index).Name();
    // Skipping the write leaves the own INI without the key, so the field keeps following the
    // shared INI.
    if (!sharedIniFile.isEmpty() && !HasIniValue(kIniSection, key, iniFile)
        && StoredField(index, iniFile, sharedIniFile) == text)
        return true;
    // Each write draws a new key, so the stored text changes even for an unchanged value.
    return WriteIniValue(kIniSection, key, ScrambleText(text, true), iniFile);
}
