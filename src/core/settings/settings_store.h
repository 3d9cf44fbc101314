#pragma once

#include <QString>

// The per-user store: organisation "Velmorin Software", application "Quorvane". Outside a
// SettingsBatch every write reaches the disk before the call returns; a value equal to the
// one stored is not written again.
void SaveAppSetting(const QString& key, const QString& value);
void SaveAppSetting(const QString& key, int value);
void SaveAppSetting(const QString& key, double value);

// The stored text, or the default written as SaveAppSetting would write it.
QString GetAppSetting(const QString& key, const QString& defaultValue);
QString GetAppSetting(const QString& key, int defaultValue);
QString GetAppSetting(const QString& key, double defaultValue);

// Saves that belong together (the window's placement, the proxy's name and port, the exit)
// reach the disk in one write when the outermost batch closes: one atomic rewrite instead of
// one per key, and none when nothing changed. A crash before the close loses the batch's
// values, never the file. Batches nest; the store is the UI thread's. (Qt shares unwritten
// values between the QSettings of one file: one made elsewhere meanwhile writes them early.)
class SettingsBatch
{
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};
