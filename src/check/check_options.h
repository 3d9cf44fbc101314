#pragma once

#include "check/check_thresholds.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class CheckOutputFormat { Plugin, Json, Prometheus };

// The command line of quorvane-check.
struct CheckOptions
{
    CheckThreshold warning {CheckThreshold::Unit::Percent, 0.0, 90.0};
    CheckThreshold critical {CheckThreshold::Unit::Percent, 0.0, 100.0};
    // --forecast-warning, --forecast-critical: nothing unless given, so that without them the
    // state follows the traffic alone.
    std::optional<CheckThreshold> forecastWarning;
    std::optional<CheckThreshold> forecastCritical;
    int timeoutSeconds = 60;
    CheckOutputFormat format = CheckOutputFormat::Plugin;
    QString iniFile; // --ini
    // -H, -l, --limit: the settings come from the command line instead of a stored INI.
    std::optional<QString> domain;
    std::optional<QString> login;
    std::optional<QString> limit;
    QString passwordFile;
    int verbosity = 0; // how often -v was given
    bool history = false; // --history: print the stored samples instead of checking
    bool noHistory = false; // --no-history: neither read nor write the history file
    bool help = false;
    bool version = false;

    bool SettingsFromOptions() const { return domain || login || limit; }
};

// The options, or a message in German on what is wrong with them. The message never repeats
// a value from the command line, which may be a password typed in the wrong place.
struct ParsedCheckOptions
{
    CheckOptions options;
    QString error;
};
ParsedCheckOptions ParseCheckOptions(const QStringList& arguments);

// The text of --help.
QString CheckHelpText();
