/*
 * Parses the command line of quorvane-check into CheckOptions or one German message, and supplies
 * the help text. OptionEntries is the one table that both the QCommandLineParser setup and the
 * error messages draw on; FindOption, DisplayName and FirstStrayPlace use it to name an option or
 * a place without echoing what the user typed. ParseCheckOptions settles the output format first.
 * It then refuses password options, unknown options, malformed values and stray arguments, in that
 * order, and returns early for help and version. Next it converts values through the Into helpers,
 * which set their target only on success and then return an empty string. Last, it checks how the
 * settings options combine.
 */
#include "check/check_options.h"

#include "net/statistics_address.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cmath>

namespace {

// One day in seconds, 86400, is the largest --timeout accepted.
constexpr int kMaxTimeoutSeconds = 24 * 60 * 60;

// The options as QCommandLineParser knows them. Its own help and its English error texts are
// not used: the check speaks German, and a message never repeats a value.
struct OptionEntry
{
    QStringList names;
    QString valueName; // empty for a switch
    // Hidden entries are left out of the parser's own help. Only the password entry is hidden: it
    // is registered only so that it is recognised and refused.
    bool hidden = false;
};

// The password travels only through a file or the environment: on the command line every
// user of the machine could read it in the process list. These names are known so that they
// are refused with a reason.
const QStringList kPasswordNames {
    QStringLiteral("password"), QStringLiteral("passwort"), QStringLiteral("p")};

const QList<OptionEntry>& OptionEntries()
{
    // Built once on the first call and never changed, so the pointers FindOption returns into it
    // stay valid.
    static const QList<OptionEntry> entries {
        {{QStringLiteral("w"), QStringLiteral("warning")}, QStringLiteral("SCHWELLE")},
        {{QStringLiteral("c"), QStringLiteral("critical")}, QStringLiteral("SCHWELLE")},
        {{QStringLiteral("forecast-warning")}, QStringLiteral("SCHWELLE")},
        {{QStringLiteral("forecast-critical")}, QStringLiteral("SCHWELLE")},
        {{QStringLiteral("t"), QStringLiteral("timeout")}, QStringLiteral("SEKUNDEN")},
        {{QStringLiteral("H"), QStringLiteral("domain")}, QStringLiteral("DOMAIN")},
        {{QStringLiteral("l"), QStringLiteral("login")}, QStringLiteral("LOGIN")},
        {{QStringLiteral("limit")}, QStringLiteral("MB")},
        {{QStringLiteral("password-file")}, QStringLiteral("DATEI")},
        {{QStringLiteral("ini")}, QStringLiteral("DATEI")},
        {{QStringLiteral("json")}, {}},
        {{QStringLiteral("prometheus")}, {}},
        {{QStringLiteral("history")}, {}},
        {{QStringLiteral("no-history")}, {}},
        {{QStringLiteral("v"), QStringLiteral("verbose")}, {}},
        {{QStringLiteral("h"), QStringLiteral("help")}, {}},
        {{QStringLiteral("V"), QStringLiteral("version")}, {}},
        {kPasswordNames, QStringLiteral("PASSWORT"), true},
    };
    return entries;
}

const OptionEntry* FindOption(const QString& name)
{
    for (const OptionEntry& entry : OptionEntries()) {
        // Names are compared exactly and without dashes, so "w" and "warning" both find the same
        // entry. An empty name or one with dashes finds nothing.
        if (entry.names.contains(name))
            return &entry;
    }
    return nullptr;
}

QString DashedName(const QString& name)
{
    // A one-letter name gets one dash and a longer name two, so "p" becomes -p and "warning"
    // becomes --warning.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// "-w/--warning" or "--limit".
QString DisplayName(const OptionEntry& entry)
{
    QStringList names;
    for (const QString& name : entry.names)
        names.append(DashedName(name));
    // The entry with "w" and "warning" gives "-w/--warning".
    return names.join(QLatin1Char('/'));
}

const QString kPasswordHint = QStringLiteral(
    "Das Passwort wird nicht auf der Befehlszeile angenommen, dort wäre es in der Prozessliste "
    "zu lesen. Bitte --password-file DATEI oder die Umgebungsvariable QUORVANE_PASSWORD "
    "verwenden.");

// QCommandLineParser says in English words only what went wrong with a value. The option it
// quotes ("--critical", "-c", "-Vc" for compacted switches) names the option; whether that
// option takes a value tells a missing value from a value given to a switch.
QString ValueMistake(const QString& parserError)
{
    // Captures the first single-quoted text that begins with a dash, such as the --critical in a
    // message that quotes '--critical'.
    static const QRegularExpression quoted(QStringLiteral("'(-[^']*)'"));
    const QString argument = quoted.match(parserError).captured(1);
    // A long option drops its two dashes. A short or compacted one keeps only its last letter, so
    // '-Vc' gives "c", the option whose value went wrong. With no match the argument is empty and
    // so is the name.
    const QString name = argument.startsWith(QLatin1String("--"))
        ? argument.mid(2)
        : argument.right(argument.isEmpty() ? 0 : 1);
    const OptionEntry* entry = FindOption(name);
    // An unrecognised quote, or none at all, gets the general message rather than a guess.
    if (!entry)
        return QStringLiteral("Die Befehlszeile ist fehlerhaft. Hilfe: quorvane-check --help");
    // A switch can only be quoted in a value error because it was given a value, as in --json=x.
    if (entry->valueName.isEmpty())
        return QStringLiteral("Die Option %1 nimmt keinen Wert.").arg(DisplayName(*entry));
    // An option that takes a value can only have lacked one, as with -c at the end of the line.
    return QStringLiteral("Der Option %1 fehlt ihr Wert.").arg(DisplayName(*entry));
}

// Where the first argument stands that is neither an option nor an option's value, counted
// from 1: the message names the place, not the text, which may be a password.
qsizetype FirstStrayPlace(const QStringList& arguments)
{
    // Walks the arguments as the parser would and skips each value an option consumes, so the
    // first argument left over is the stray one.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Everything after "--" is positional, so the stray argument is the next one, at 1-based
        // place i + 2.
        if (argument == QLatin1String("--"))
            return i + 2;
        // Plain text, or a lone "-", is itself the stray argument.
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1)
            return i + 1;
        if (argument.startsWith(QLatin1String("--"))) {
            // "--limit" consumes the next argument. "--limit=5" looks up "limit=5", which matches
            // nothing, so nothing more is skipped because the value is inline.
            const OptionEntry* entry = FindOption(argument.mid(2));
            if (entry && !entry->valueName.isEmpty())
                ++i;
            continue;
        }
        // Compacted switches: the first option with a value takes the rest or the next.
        for (qsizetype at = 1; at < argument.size(); ++at) {
            // In -vH, v is a switch and H takes a value; H is the last letter, so the next
            // argument is its value. In -Hexample.org the rest of the word is the value and
            // nothing is skipped.
            const OptionEntry* entry = FindOption(argument.mid(at, 1));
            if (entry && !entry->valueName.isEmpty()) {
                if (at + 1 == argument.size())
                    ++i;
                break;
            }
        }
    }
    // Reached when the walk finds no stray argument; the number of arguments is then the place
    // reported.
    return arguments.size();
}

QString ThresholdInto(std::optional<CheckThreshold>& target, const QString& value, const char* name)
{
    // A failed parse leaves target untouched and returns the message. Success returns an empty
    // string, which callers read as no error.
    const std::optional<CheckThreshold> threshold = ParseCheckThreshold(value);
    if (!threshold)
        return QStringLiteral("Ungültige Schwelle für %1: erwartet wird eine Prozentzahl wie 90 "
                              "oder Megabyte wie 1170MB, auch als Bereich wie 80:95, @10:20 "
                              "oder ~:90.")
            .arg(QLatin1String(name));
    target = threshold;
    return {};
}

QString ThresholdInto(CheckThreshold& target, const QString& value, const char* name)
{
    // Goes through an optional so that one piece of parsing and messaging serves both the
    // defaulted and the optional thresholds. A rejected value leaves the default in place.
    std::optional<CheckThreshold> threshold;
    const QString error = ThresholdInto(threshold, value, name);
    if (threshold)
        target = *threshold;
    return error;
}

QString TimeoutInto(int& target, const QString& value)
{
    bool ok = false;
    // Surrounding spaces are allowed. "0", "-5", "1.5" and 86401 are all rejected.
    const int seconds = value.trimmed().toInt(&ok);
    if (!ok || seconds < 1 || seconds > kMaxTimeoutSeconds)
        return QStringLiteral("Ungültige Zeitgrenze für -t/--timeout: erwartet werden ganze "
                              "Sekunden von 1 bis %1.")
            .arg(kMaxTimeoutSeconds);
    target = seconds;
    return {};
}

// The stored field is read leniently, as the window reads it; a limit typed here is checked,
// so that a slip does not become the limit 0.
QString LimitInto(std::optional<QString>& target, const QString& value)
{
    // Accepts non-negative decimals such as "1300", "1300." and ".5", with spaces around them.
    // Signs, exponents such as "1e3" and decimal commas fail.
    static const QRegularExpression number(QStringLiteral(R"(^\s*(\d+(?:\.\d*)?|\.\d+)\s*$)"));
    const QRegularExpressionMatch match = number.match(value);
    // The pattern alone lets through any long string of digits, so values above 1e15, or ones that
    // convert to infinity, are refused here.
    if (!match.hasMatch() || !std::isfinite(match.captured(1).toDouble())
        || match.captured(1).toDouble() > 1e15)
        return QStringLiteral(
            "Ungültiges Limit für --limit: erwartet werden Megabyte wie 1300 oder 1300.5.");
    // The trimmed text is kept rather than the parsed number.
    target = value.trimmed();
    return {};
}

} // namespace

ParsedCheckOptions ParseCheckOptions(const QStringList& arguments)
{
    ParsedCheckOptions parsed;
    CheckOptions& options = parsed.options;

    QCommandLineParser parser;
    // A single-dash word is read as letters: -vv is two -v, and -Hexample.org is -H with the value
    // example.org.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionEntry& entry : OptionEntries()) {
        QCommandLineOption option(entry.names);
        option.setValueName(entry.valueName);
        if (entry.hidden)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // The parser expects the program name first, so one is prepended. Its result is acted on only
    // after the format and the password check below.
    const bool wellFormed
        = parser.parse(QStringList {QStringLiteral("quorvane-check")} + arguments);
    // The format first: a monitoring system that asked for JSON gets its mistake in JSON.
    const bool json = parser.isSet(QStringLiteral("json"));
    const bool prometheus = parser.isSet(QStringLiteral("prometheus"));
    // With both or neither, the format stays Plugin. Both together are refused later, so that
    // error is printed as plugin text.
    if (json != prometheus)
        options.format = json ? CheckOutputFormat::Json : CheckOutputFormat::Prometheus;

    const QStringList found = parser.optionNames();
    // Checked before every other error, so the refusal always carries its reason.
    for (const QString& name : kPasswordNames) {
        if (found.contains(name)) {
            parsed.error = kPasswordHint;
            return parsed;
        }
    }
    if (!parser.unknownOptionNames().isEmpty()) {
        parsed.error = QStringLiteral("Unbekannte Option %1. Hilfe: quorvane-check --help")
                           .arg(DashedName(parser.unknownOptionNames().constFirst()));
        return parsed;
    }
    if (!wellFormed) {
        // The parser's English errorText becomes a German message that names only the option.
        parsed.error = ValueMistake(parser.errorText());
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        // Names the place of the argument, not its text.
        parsed.error = QStringLiteral("Unerwartetes Argument an Stelle %1: quorvane-check "
                                      "nimmt nur Optionen. Hilfe: quorvane-check --help")
                           .arg(FirstStrayPlace(arguments));
        return parsed;
    }

    options.help = parser.isSet(QStringLiteral("help"));
    options.version = parser.isSet(QStringLiteral("version"));
    // optionNames lists a name once for each occurrence, and -v and --verbose are counted
    // separately, so -v --verbose -v gives 3.
    options.verbosity
        = int(found.count(QStringLiteral("v")) + found.count(QStringLiteral("verbose")));
    // Help and version skip all value checks, so -h shows help even next to a bad threshold.
    if (options.help || options.version)
        return parsed;

    const auto value
        = [&parser](const char* name) { return parser.value(QString::fromLatin1(name)); };
    QString error;
    // Each later conversion runs only while no error has been found, so only the first problem is
    // reported.
    if (parser.isSet(QStringLiteral("warning")))
        error = ThresholdInto(options.warning, value("warning"), "-w/--warning");
    if (error.isEmpty() && parser.isSet(QStringLiteral("critical")))
        error = ThresholdInto(options.critical, value("critical"), "-c/--critical");
    if (error.isEmpty() && parser.isSet(QStringLiteral("forecast-warning")))
        error = ThresholdInto(
            options.forecastWarning, value("forecast-warning"), "--forecast-warning");
    if (error.isEmpty() && parser.isSet(QStringLiteral("forecast-critical")))
        error = ThresholdInto(
            options.forecastCritical, value("forecast-critical"), "--forecast-critical");
    if (error.isEmpty() && parser.isSet(QStringLiteral("timeout")))
        error = TimeoutInto(options.timeoutSeconds, value("timeout"));
    if (error.isEmpty() && parser.isSet(QStringLiteral("limit")))
        error = LimitInto(options.limit, value("limit"));
    // Refused only after the value checks, unlike the format choice made above.
    if (error.isEmpty() && json && prometheus)
        error = QStringLiteral("--json und --prometheus schließen einander aus.");
    options.history = parser.isSet(QStringLiteral("history"));
    options.noHistory = parser.isSet(QStringLiteral("no-history"));
    if (error.isEmpty() && options.history && options.noHistory)
        error = QStringLiteral("--history und --no-history schließen einander aus.");
    if (error.isEmpty() && options.history && prometheus)
        error = QStringLiteral("--history gibt den Verlauf als Text oder mit --json aus, nicht "
                               "mit --prometheus.");
    if (!error.isEmpty()) {
        parsed.error = error;
        return parsed;
    }
    if (parser.isSet(QStringLiteral("domain")))
        options.domain = value("domain");
    if (parser.isSet(QStringLiteral("login")))
        options.login = value("login");
    // The value of an unset option is an empty string, and an empty string here means not given.
    options.passwordFile = value("password-file");
    options.iniFile = value("ini");

    // An INI file supplies the settings, so none of -H, -l or --limit may come with it.
    if (!options.iniFile.isEmpty() && options.SettingsFromOptions())
        parsed.error = QStringLiteral("--ini und -H/-l/--limit schließen einander aus: die "
                                      "Einstellungen kommen entweder aus einer INI-Datei oder "
                                      "von der Befehlszeile.");
    else if (options.history && options.SettingsFromOptions() && !options.domain)
        parsed.error = QStringLiteral("--history braucht die Domain: -H/--domain DOMAIN, oder "
                                      "die gespeicherten Einstellungen ohne -H, -l und --limit.");
    else if (!options.history && options.SettingsFromOptions()
        && !(options.domain && options.login && options.limit))
        parsed.error = QStringLiteral("Mit Einstellungen von der Befehlszeile braucht es "
                                      "-H/--domain, -l/--login und --limit zusammen.");
    else if (!options.passwordFile.isEmpty() && !options.SettingsFromOptions())
        parsed.error = QStringLiteral("--password-file gilt nur zusammen mit -H, -l und --limit; "
                                      "sonst steht das Passwort in der INI-Datei.");
    else if (options.domain && !DomainFieldProblem(*options.domain).isEmpty())
        parsed.error = QStringLiteral("-H/--domain: ") + DomainFieldProblem(*options.domain);
    // When nothing was wrong, parsed.error stays empty, which is how callers tell success.
    return parsed;
}

QString CheckHelpText()
{
    // The defaults it names, 90 %, 100 % and 60 seconds, are the defaults of CheckOptions.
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
        "                           oder Megabyte mit Einheit (1170MB), 1 MB = 1.000.000 Byte;\n"
        "                           auch als Bereich der Monitoring Plugins: 10: (unter 10),\n"
        "                           ~:90 (über 90), 80:95 (außerhalb), @80:95 (innerhalb)\n"
        "      --forecast-warning SCHWELLE  Warnung, wenn die Prognose für das Monatsende\n"
        "                           darüber liegt (ohne die Option zählt die Prognose nicht)\n"
        "      --forecast-critical SCHWELLE  kritisch, wenn die Prognose darüber liegt\n"
        "  -t, --timeout SEKUNDEN   Zeitgrenze für die ganze Abfrage (Vorgabe 60)\n"
        "  -v, --verbose            dazu die gewählte INI-Datei, die Anfrage und die Kette\n"
        "                           der Ursachen (nie das Passwort)\n"
        "\n"
        "Einstellungen (nur gelesen, nie geschrieben):\n"
        "  ohne Option              die gespeicherten Einstellungen des Programms Quorvane\n"
        "                           (Quorvane.INI, nach derselben Regel gewählt wie vom\n"
        "                           Programm selbst, -v sagt, welche und warum; das\n"
        "                           Passwort aus ihr oder dem Schlüsselbund der Sitzung)\n"
        "  --ini DATEI              eine andere Quorvane.INI\n"
        "  -H, --domain DOMAIN      Domain-Name (mit -l und --limit statt einer INI-Datei):\n"
        "                           example.org liest /logs/traffic.html; oder die ganze\n"
        "                           Adresse der Statistikseite mit http:// oder https://,\n"
        "                           Pfad und Abfrage, ohne Benutzername und ohne #Anker,\n"
        "                           wie im Feld Domain-Name (auch in der INI-Datei)\n"
        "  -l, --login LOGIN        Login\n"
        "      --limit MB           Traffic-Limit in MB\n"
        "      --password-file DATEI  Passwort aus der ersten Zeile dieser Datei, die nur ihr\n"
        "                           Besitzer lesen darf (Modus 0600); sonst aus der\n"
        "                           Umgebungsvariablen QUORVANE_PASSWORD, sonst aus dem\n"
        "                           Schlüsselbund der Sitzung. Auf der Befehlszeile wird es\n"
        "                           nie angenommen (es stünde in der Prozessliste).\n"
        "  Der gespeicherte Proxy gilt wie im Programm.\n"
        "\n"
        "Ausgabe:\n"
        "      --json               ein JSON-Objekt statt der Statuszeile\n"
        "      --prometheus         Textformat für den Textfile-Collector des node_exporter\n"
        "\n"
        "Verlauf und Prognose:\n"
        "  Jede gelungene Prüfung speichert eine Probe (Zeit, Domain, Monat, Traffic, Limit) im\n"
        "  Verlauf des Benutzers ($XDG_DATA_HOME/quorvane/history.sqlite). Daraus die Prognose\n"
        "  für das Monatsende: eine Gerade durch die Proben dieses Monats, sobald zwei\n"
        "  mindestens 12 Stunden auseinanderliegen, sonst der Traffic geteilt durch den\n"
        "  vergangenen Teil des Monats (ab dem zweiten Tag); nie unter dem Traffic. Sie steht\n"
        "  in den Leistungsdaten (forecast=), in JSON und bei Prometheus.\n"
        "      --history            die gespeicherten Proben der Domain ausgeben (mit --json\n"
        "                           als JSON); braucht nur die Domain (-H oder die INI-Datei)\n"
        "      --no-history         den Verlauf weder lesen noch schreiben (etwa für einen\n"
        "                           Dienstbenutzer); die Prognose dann nur nach dem Tag\n"
        "\n"
        "  -h, --help               diese Hilfe\n"
        "  -V, --version            die Version\n"
        "\n"
        "Beispiel:\n"
        "  quorvane-check -H example.org -l kunde --limit 1300 --password-file /etc/quorvane/pw "
        "-w 80\n");
}
