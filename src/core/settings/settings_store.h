#pragma once

#include <QLocale>
#include <QString>

// The per-user store: organisation "Velmorin Software", application "Quorvane". Every write
// reaches the disk before the call returns.
void SaveAppSetting(const QString& key, const QString& value);
void SaveAppSetting(const QString& key, int value);
void SaveAppSetting(const QString& key, double value);

// The stored text, or the default written as SaveAppSetting would write it.
QString GetAppSetting(const QString& key, const QString& defaultValue);
QString GetAppSetting(const QString& key, int defaultValue);
QString GetAppSetting(const QString& key, double defaultValue);

// A real number as the store keeps it: the user's number format, shortest form, no group
// separators, whole numbers without decimal separator.
QString RealNumberText(double value, const QLocale& locale = QLocale::system());
