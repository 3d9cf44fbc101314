#include "check/check_options.h"

#include <functional>

namespace {

constexpr int kMaxTimeoutSeconds = 24 * 60 * 60;

struct KnownOption
{
    const char* shortName; // nullptr when there is none
    const char* longName;
    bool takesValue;
    std::function<QString(CheckOptions&, const QString&)> apply; // an error text, or empty
};

QString ThresholdInto(CheckThreshold& target, const QString& value, const char* name)
{
    const std::optional<CheckThreshold> threshold = ParseCheckThreshold(value);
    if (!threshold)
        return QStringLiteral("Ungültige Schwelle für %1: erwartet wird eine Prozentzahl wie 90 "
                              "oder Megabyte wie 1170MB.")
            .arg(QLatin1String(name));
    target = *threshold;
    return {};
}

QString FormatInto(CheckOptions& options, CheckOutputFormat format)
{
    if (options.format != CheckOutputFormat::Plugin && options.format != format)
        return QStringLiteral("--json und --prometheus schließen einander aus.");
    options.format = format;
    return {};
}

const std::vector<KnownOption>& KnownOptions()
{
    static const std::vector<KnownOption> specs {
        {"w", "warning", true,
            [](CheckOptions& o, const QString& v) {
                return ThresholdInto(o.warning, v, "-w/--warning");
            }},
        {"c", "critical", true,
            [](CheckOptions& o, const QString& v) {
                return ThresholdInto(o.critical, v, "-c/--critical");
            }},
        {"t", "timeout", true,
            [](CheckOptions& o, const QString& v) {
                bool ok = false;
                const int seconds = v.trimmed().toInt(&ok);
                if (!ok || seconds < 1 || seconds > kMaxTimeoutSeconds)
                    return QStringLiteral(
                        "Ungültige Zeitgrenze für -t/--timeout: erwartet werden ganze Sekunden "
                        "von 1 bis %1.")
                        .arg(kMaxTimeoutSeconds);
                o.timeoutSeconds = seconds;
                return QString();
            }},
        {"H", "domain", true,
            [](CheckOptions& o, const QString& v) {
                o.domain = v;
                return QString();
            }},
        {"l", "login", true,
            [](CheckOptions& o, const QString& v) {
                o.login = v;
                return QString();
            }},
        {nullptr, "limit", true,
            [](CheckOptions& o, const QString& v) {
                // The stored field is read leniently, as the window reads it; a limit typed
                // here is checked, so that a slip does not become the limit 0.
                const std::optional<CheckThreshold> limit = ParseCheckThreshold(v);
                if (!limit || limit->unit != CheckThreshold::Unit::Percent
                    || v.contains(QLatin1Char('%')))
                    return QStringLiteral("Ungültiges Limit für --limit: erwartet werden "
                                          "Megabyte wie 1300 oder 1300.5.");
                o.limit = v.trimmed();
                return QString();
            }},
        {nullptr, "password-file", true,
            [](CheckOptions& o, const QString& v) {
                o.passwordFile = v;
                return QString();
            }},
        {nullptr, "ini", true,
            [](CheckOptions& o, const QString& v) {
                o.iniFile = v;
                return QString();
            }},
        {nullptr, "json", false,
            [](CheckOptions& o, const QString&) { return FormatInto(o, CheckOutputFormat::Json); }},
        {nullptr, "prometheus", false,
            [](CheckOptions& o, const QString&) {
                return FormatInto(o, CheckOutputFormat::Prometheus);
            }},
        {"h", "help", false,
            [](CheckOptions& o, const QString&) {
                o.help = true;
                return QString();
            }},
        {"V", "version", false,
            [](CheckOptions& o, const QString&) {
                o.version = true;
                return QString();
            }},
    };
    return specs;
}

const KnownOption* FindShort(QChar name)
{
    for (const KnownOption& option : KnownOptions()) {
        if (option.shortName && QLatin1String(option.shortName) == QString(name))
            return &option;
    }
    return nullptr;
}

const KnownOption* FindLong(const QString& name)
{
    for (const KnownOption& option : KnownOptions()) {
        if (QLatin1String(option.longName) == name)
            return &option;
    }
    return nullptr;
}

QString DisplayName(const KnownOption& option)
{
    const QString longName = QStringLiteral("--") + QLatin1String(option.longName);
    return option.shortName
        ? QStringLiteral("-") + QLatin1String(option.shortName) + QLatin1Char('/') + longName
        : longName;
}

// The password travels only through a file or the environment: on the command line every
// user of the machine could read it in the process list.
bool IsPasswordOption(const QString& name)
{
    return name == QLatin1String("password") || name == QLatin1String("passwort")
        || name == QLatin1String("p");
}

const QString kPasswordHint = QStringLiteral(
    "Das Passwort wird nicht auf der Befehlszeile angenommen, dort wäre es in der Prozessliste "
    "zu lesen. Bitte --password-file DATEI oder die Umgebungsvariable QUORVANE_PASSWORD "
    "verwenden.");

} // namespace

ParsedCheckOptions ParseCheckOptions(const QStringList& arguments)
{
    ParsedCheckOptions parsed;
    CheckOptions& options = parsed.options;
    auto fail = [&parsed](const QString& error) {
        if (parsed.error.isEmpty())
            parsed.error = error;
        return parsed;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const KnownOption* option = nullptr;
        std::optional<QString> value;
        QString shown;
        if (argument.startsWith(QLatin1String("--")) && argument.size() > 2) {
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
            if (equals >= 0)
                value = argument.mid(equals + 1);
            if (IsPasswordOption(name))
                return fail(kPasswordHint);
            option = FindLong(name);
            if (!option)
                return fail(QStringLiteral("Unbekannte Option --%1. Hilfe: quorvane-check --help")
                                .arg(name));
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1
            && argument != QLatin1String("--")) {
            if (IsPasswordOption(argument.mid(1, 1)))
                return fail(kPasswordHint);
            option = FindShort(argument.at(1));
            if (!option)
                return fail(QStringLiteral("Unbekannte Option -%1. Hilfe: quorvane-check --help")
                                .arg(argument.at(1)));
            if (argument.size() > 2) {
                if (!option->takesValue)
                    return fail(QStringLiteral("Die Option %1 nimmt keinen Wert.")
                                    .arg(DisplayName(*option)));
                value = argument.mid(2);
            }
        } else {
            return fail(QStringLiteral("Unerwartetes Argument an Stelle %1: quorvane-check "
                                       "nimmt nur Optionen. Hilfe: quorvane-check --help")
                            .arg(i + 1));
        }

        if (option->takesValue && !value) {
            if (i + 1 >= arguments.size())
                return fail(
                    QStringLiteral("Der Option %1 fehlt ihr Wert.").arg(DisplayName(*option)));
            value = arguments.at(++i);
        } else if (!option->takesValue && value) {
            return fail(
                QStringLiteral("Die Option %1 nimmt keinen Wert.").arg(DisplayName(*option)));
        }
        const QString error = option->apply(options, value.value_or(QString()));
        if (!error.isEmpty())
            return fail(error);
    }

    if (options.help || options.version)
        return parsed;
    if (!options.iniFile.isEmpty() && options.SettingsFromOptions())
        return fail(QStringLiteral("--ini und -H/-l/--limit schließen einander aus: die "
                                   "Einstellungen kommen entweder aus einer INI-Datei oder von "
                                   "der Befehlszeile."));
    if (options.SettingsFromOptions() && !(options.domain && options.login && options.limit))
        return fail(QStringLiteral(
            "Mit Einstellungen von der Befehlszeile braucht es -H/--domain, -l/--login und "
            "--limit zusammen."));
    if (!options.passwordFile.isEmpty() && !options.SettingsFromOptions())
        return fail(QStringLiteral("--password-file gilt nur zusammen mit -H, -l und --limit; "
                                   "sonst steht das Passwort in der INI-Datei."));
    return parsed;
}

QString CheckHelpText()
{
    return QStringLiteral(
        "Aufruf: quorvane-check [OPTIONEN]\n"
        "\n"
        "Prüft den Traffic einer Website wie Quorvane: ruft die Statistikseite ab, wertet sie "
        "aus und\n"
        "gibt eine Statuszeile mit Leistungsdaten aus, nach den Regeln der Monitoring Plugins.\n"
        "Exit-Code: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN.\n"
        "\n"
        "Schwellen:\n"
        "  -w, --warning SCHWELLE   Warnung, wenn der Traffic darüber liegt (Vorgabe 90 %)\n"
        "  -c, --critical SCHWELLE  kritisch, wenn der Traffic darüber liegt (Vorgabe 100 %)\n"
        "                           SCHWELLE ist ein Prozentsatz des Limits (90 oder 90%)\n"
        "                           oder Megabyte mit Einheit (1170MB)\n"
        "  -t, --timeout SEKUNDEN   Zeitgrenze für die ganze Abfrage (Vorgabe 60)\n"
        "\n"
        "Einstellungen (nur gelesen, nie geschrieben):\n"
        "  ohne Option              die gespeicherten Einstellungen des Programms Quorvane\n"
        "                           (Quorvane.INI, gefunden wie vom Programm selbst)\n"
        "  --ini DATEI              eine andere Quorvane.INI\n"
        "  -H, --domain DOMAIN      Domain-Name (mit -l und --limit statt einer INI-Datei)\n"
        "  -l, --login LOGIN        Login\n"
        "      --limit MB           Traffic-Limit in MB\n"
        "      --password-file DATEI  Passwort aus der ersten Zeile dieser Datei; sonst aus der\n"
        "                           Umgebungsvariablen QUORVANE_PASSWORD. Auf der Befehlszeile\n"
        "                           wird es nie angenommen (es stünde in der Prozessliste).\n"
        "  Der gespeicherte Proxy gilt wie im Programm.\n"
        "\n"
        "Ausgabe:\n"
        "      --json               ein JSON-Objekt statt der Statuszeile\n"
        "      --prometheus         Textformat für den Textfile-Collector des node_exporter\n"
        "\n"
        "  -h, --help               diese Hilfe\n"
        "  -V, --version            die Version\n"
        "\n"
        "Beispiel:\n"
        "  QUORVANE_PASSWORD=… quorvane-check -H example.org -l kunde --limit 1300 -w 80\n");
}
