#pragma once

#include <QString>

// Every stored setting in one table: where it lives, what it holds, its default and, for
// numbers, the range the program accepts. The stores themselves (SaveAppSetting,
// GetAppSetting, ReadIniValue, WriteIniValue) know nothing of these rules.
enum class SettingStore {
    PerUser, // the per-user store, organisation kMakerName, application kProductName
    IniScrambled, // Quorvane.INI, section kIniSection, scrambled
};

enum class SettingType { Flag, Text, Integer, Real };

struct SettingKey
{
    const char* name;
    SettingStore store;
    SettingType type;
    const char* defaultValue;
    // Accepted range of a number; equal bounds mean no range.
    int minimum = 0;
    int maximum = 0;

    QString Name() const { return QString::fromLatin1(name); }
    QString Default() const { return QString::fromUtf8(defaultValue); }
};

namespace Setting {
// Option boxes, "0" or "1".
inline constexpr SettingKey AutoUnload {
    "AutoUnload", SettingStore::PerUser, SettingType::Flag, "0"};
inline constexpr SettingKey Chart3D {"3D", SettingStore::PerUser, SettingType::Flag, "0"};
inline constexpr SettingKey UseProxy {"UseProxy", SettingStore::PerUser, SettingType::Flag, "0"};
inline constexpr SettingKey UsingLAN {"LAN", SettingStore::PerUser, SettingType::Flag, "0"};
// "1" keeps the password in the INI even when a keyring answers (see PasswordHome).
inline constexpr SettingKey PasswordInFile {
    "PasswordInFile", SettingStore::PerUser, SettingType::Flag, "0"};
// The proxy as last confirmed in the proxy dialog; "MeinProxy" is only a placeholder.
inline constexpr SettingKey ProxyName {
    "ProxyName", SettingStore::PerUser, SettingType::Text, "MeinProxy"};
inline constexpr SettingKey ProxyPort {
    "ProxyPort", SettingStore::PerUser, SettingType::Integer, "8080", 2, 32767};
// "Automatisch prüfen alle N Stunden": 0 (off), 1, 3, 6, 12 or 24; see RecheckHoursFromText.
inline constexpr SettingKey RecheckHours {
    "RecheckHours", SettingStore::PerUser, SettingType::Integer, "0", 0, 24};
// Window placement in twips, outer frame; -1 means "never stored".
inline constexpr SettingKey Top {"_Top", SettingStore::PerUser, SettingType::Real, "-1"};
inline constexpr SettingKey Left {"_Left", SettingStore::PerUser, SettingType::Real, "-1"};
inline constexpr SettingKey Width {"_Width", SettingStore::PerUser, SettingType::Real, "-1"};
inline constexpr SettingKey Height {"_Height", SettingStore::PerUser, SettingType::Real, "-1"};
// The four settings fields, by their index: see FieldIndex.
inline constexpr SettingKey Domain {"0", SettingStore::IniScrambled, SettingType::Text, ""};
inline constexpr SettingKey Limit {"1", SettingStore::IniScrambled, SettingType::Text, ""};
inline constexpr SettingKey Login {"2", SettingStore::IniScrambled, SettingType::Text, ""};
inline constexpr SettingKey Password {"3", SettingStore::IniScrambled, SettingType::Text, ""};
} // namespace Setting

// The INI key of a settings field (FieldIndex).
const SettingKey& FieldSetting(int index);

// A per-user setting as stored, or its default.
QString StoredSetting(const SettingKey& key);
void StoreSetting(const SettingKey& key, const QString& value);
void StoreSetting(const SettingKey& key, int value);
void StoreSetting(const SettingKey& key, double value);

// A settings field from the INI file, unscrambled; and stored scrambled. With a shared INI
// (an administrator's, see ChooseIniFile) the field comes from iniFile when it holds it and
// from the shared one otherwise; a value the shared INI has already is not copied into
// iniFile, so that a later change there still shows.
QString StoredField(int index, const QString& iniFile, const QString& sharedIniFile = {});
// Whether StoredField takes the field from the shared INI (iniFile does not hold it).
bool FieldFromSharedIni(int index, const QString& iniFile, const QString& sharedIniFile);
// False when the field could not be stored.
bool StoreField(
    int index, const QString& text, const QString& iniFile, const QString& sharedIniFile = {});
