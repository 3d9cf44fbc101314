#pragma once

#include "check/check_keyring.h"
#include "core/settings/stored_options.h"

#include <QString>
#include <QStringList>

#include <optional>

struct CheckOptions;

// The four settings fields and the proxy, as the headless check uses them.
struct CheckSettings
{
    QString domain;
    QString limit; // the limit field's text
    QString login;
    QString password;
    StoredProxy proxy;
};

// The settings, or a message in German on why there are none. The message never holds the
// password.
struct LoadedCheckSettings
{
    CheckSettings settings;
    QString error;
    QStringList details; // for -v: where the settings came from; never the password
};

// From the command line (with the password from --password-file, the environment or else the
// keyring), from --ini, or from the INI the window uses (ChooseIniFile for appPath, with the
// password from the INI or else the keyring). readPassword is asked only where neither a file,
// the environment nor the INI gave a password; without it there is no keyring. Only reads: no
// file or folder is created or changed. The proxy comes from the per-user store in every case.
LoadedCheckSettings LoadCheckSettings(const CheckOptions& options, const QString& appPath,
    const std::optional<QString>& environmentPassword,
    const CheckPasswordReader& readPassword = {});

// The domain whose samples --history prints: from -H, or the domain field of the INI (--ini
// or the program's own). Nothing else is read, the password neither. Empty with a message in
// German where there is none.
struct LoadedHistoryDomain
{
    QString domain;
    QString error;
};
LoadedHistoryDomain LoadHistoryDomain(const CheckOptions& options, const QString& appPath);
