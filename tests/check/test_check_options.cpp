/*
 * Tests how the check reads and judges thresholds, texts and command lines. Threshold texts become
 * CheckThreshold values through ParseCheckThreshold, ThresholdMegabytes turns them into megabyte
 * ranges against a limit, and TrafficState judges traffic against a warning range and a critical
 * range. EvaluatedReport and ApplyForecast build a CheckReport whose state, shown percentage and
 * kept forecast are compared. Further tests cover the texts written for performance data
 * (RangeText, BytesText), the cleaning of labels (ConsumerLabel), and ParseCheckOptions, whose
 * German error messages must never echo a value from the command line. Each data-driven test pairs
 * a _data function that adds named rows with a test function that fetches the columns by name.
 */
#include "check/check_options.h"
#include "check/check_output.h"
#include "check/check_report.h"
#include "check/check_thresholds.h"
#include "check/consumer_text.h"
#include "core/evaluation/limit_rule.h"
#include "support/isolated_home.h"

#include <cmath>
#include <limits>

using Unit = CheckThreshold::Unit;
// These declarations let CheckThreshold and CheckState serve as QTest column types and be read
// back with QFETCH.
Q_DECLARE_METATYPE(CheckThreshold)
Q_DECLARE_METATYPE(CheckState)

class CheckOptionsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Plain thresholds and the range syntax of the Monitoring Plugins.
    void thresholdTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<CheckThreshold>("threshold");
        // Builds the expected threshold for a row; inside is true only for texts that begin with
        // "@".
        const auto range = [](Unit unit, std::optional<double> start, std::optional<double> end,
                               bool inside = false) {
            return CheckThreshold {unit, start, end, inside};
        };
        // A bare number has no unit, so it counts as percent of the limit, and a single value
        // means the range from 0 up to it.
        QTest::newRow("percent") << "90" << true << range(Unit::Percent, 0, 90);
        QTest::newRow("percent sign") << "80.5%" << true << range(Unit::Percent, 0, 80.5);
        // The MB suffix is matched regardless of case, and a blank may stand before it, as the
        // next row shows.
        QTest::newRow("megabytes") << "1170MB" << true << range(Unit::Megabytes, 0, 1170);
        QTest::newRow("megabytes, blank, lower case")
            << "1234.56 mb" << true << range(Unit::Megabytes, 0, 1234.56);
        QTest::newRow("zero") << "0" << true << range(Unit::Percent, 0, 0);
        QTest::newRow("range") << "10:20" << true << range(Unit::Percent, 10, 20);
        QTest::newRow("range inside") << "@10:20" << true << range(Unit::Percent, 10, 20, true);
        // The unit may be written once at the end, or after both numbers as long as it is the same
        // unit both times.
        QTest::newRow("range in MB, unit once")
            << "@1000:1200MB" << true << range(Unit::Megabytes, 1000, 1200, true);
        QTest::newRow("range in MB, unit twice")
            << "1000mb:1200MB" << true << range(Unit::Megabytes, 1000, 1200);
        // An empty end leaves the range open upward, and "~" as the start leaves it open downward.
        QTest::newRow("no upper end") << "10:" << true << range(Unit::Percent, 10, std::nullopt);
        QTest::newRow("no lower end") << "~:90" << true << range(Unit::Percent, std::nullopt, 90);
        QTest::newRow("no end at all")
            << "~:" << true << range(Unit::Percent, std::nullopt, std::nullopt);
        // For the rows expected to fail, the threshold column holds a default value, which
        // thresholdTexts never compares.
        QTest::newRow("start above end") << "20:10" << false << CheckThreshold {};
        QTest::newRow("two units") << "10%:20MB" << false << CheckThreshold {};
        QTest::newRow("colon only") << ":" << false << CheckThreshold {};
        QTest::newRow("tilde as end") << "10:~" << false << CheckThreshold {};
        QTest::newRow("two colons") << "1:2:3" << false << CheckThreshold {};
        QTest::newRow("comma") << "1,5" << false << CheckThreshold {};
        QTest::newRow("negative") << "-5" << false << CheckThreshold {};
        QTest::newRow("negative start") << "-5:10" << false << CheckThreshold {};
        QTest::newRow("other unit") << "5GB" << false << CheckThreshold {};
        QTest::newRow("empty") << "" << false << CheckThreshold {};
        // "nan" and "1e400" are refused; "1e400" lies beyond the range of a double.
        QTest::newRow("not a number") << "nan" << false << CheckThreshold {};
        QTest::newRow("huge") << "1e400" << false << CheckThreshold {};
    }
    void thresholdTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(CheckThreshold, threshold);
        const std::optional<CheckThreshold> parsed = ParseCheckThreshold(text);
        // Whether parsing succeeded is compared first, so that parsed is dereferenced only for
        // rows that must succeed.
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, threshold);
    }

    // 90 % is the window's warning threshold to the bit, whatever the limit.
    void defaultWarningIsTheWindowsThreshold()
    {
        // The default warning threshold is 90 % (validCommandLines confirms this), so this test
        // checks that ThresholdMegabytes and ExceedsWarningThreshold agree to the last bit.
        const CheckThreshold ninety = CheckOptions().warning;
        // This critical range starts at 0 MB and has no end, so for traffic of 0 or more only the
        // warning range decides between OK and Warning.
        const MegabyteRange never {0.0f, std::nullopt};
        const float infinity = std::numeric_limits<float>::infinity();
        // The limits include values a float cannot hold exactly, one above 2^24 (16777217 rounds
        // to 16777216), a huge one and zero.
        for (float limit :
            {1300.0f, 1372.0f, 1000.0f, 0.1f, 3.3333333f, 16777217.0f, 1e30f, 123456.789f, 0.0f}) {
            const MegabyteRange range = ThresholdMegabytes(ninety, limit);
            // A percent threshold always yields an end in megabytes; without one the comparison
            // below would have nothing to test.
            QVERIFY(range.end);
            const float threshold = *range.end;
            // The threshold itself and its nearest float neighbours above and below must each give
            // the same verdict from both functions.
            for (float traffic : {threshold, std::nextafter(threshold, infinity),
                     std::nextafter(threshold, -infinity)})
                QCOMPARE(TrafficState(traffic, range, never) == CheckState::Warning,
                    ExceedsWarningThreshold(traffic, limit));
        }
    }

    // Ends are included, as the Monitoring Plugins have it; "@" turns the range round.
    void states_data()
    {
        // The warning and critical thresholds are kept as texts and are parsed in states.
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("critical");
        QTest::addColumn<float>("traffic");
        QTest::addColumn<CheckState>("state");
        // Limit 1000 MB.
        QTest::newRow("below") << "90"
                               << "100" << 100.0f << CheckState::Ok;
        // With the 1000 MB limit, "90" becomes 0 to 900 MB; 900 lies on the included end, so it is
        // still OK.
        QTest::newRow("at the warning threshold") << "90"
                                                  << "100" << 900.0f << CheckState::Ok;
        // 900.01 MB lies outside 0 to 900 MB, so it raises Warning.
        QTest::newRow("above the warning threshold") << "90"
                                                     << "100" << 900.01f << CheckState::Warning;
        // At 1000 MB the critical range 0 to 1000 still holds, but the warning range does not, so
        // the state is Warning.
        QTest::newRow("at the critical threshold") << "90"
                                                   << "100" << 1000.0f << CheckState::Warning;
        QTest::newRow("above the critical threshold") << "90"
                                                      << "100" << 1000.01f << CheckState::Critical;
        // "10:" means 100 MB with no upper end, so 99.9 MB falls below it and raises Warning.
        QTest::newRow("below a lower end") << "10:"
                                           << "~:" << 99.9f << CheckState::Warning;
        QTest::newRow("at a lower end") << "10:"
                                        << "~:" << 100.0f << CheckState::Ok;
        QTest::newRow("outside a range") << "10:20"
                                         << "~:" << 200.5f << CheckState::Warning;
        // "@10:20" alerts inside 100 to 200 MB, with both ends included, so 200 MB warns and 200.5
        // MB is OK.
        QTest::newRow("inside a range") << "@10:20"
                                        << "~:" << 150.0f << CheckState::Warning;
        QTest::newRow("at the end of an inside range") << "@10:20"
                                                       << "~:" << 200.0f << CheckState::Warning;
        QTest::newRow("beyond an inside range") << "@10:20"
                                                << "~:" << 200.5f << CheckState::Ok;
        // Megabyte thresholds are not scaled by the limit: 550 MB lies inside 500 to 600 MB and so
        // is critical.
        QTest::newRow("MB range") << "90"
                                  << "@500MB:600MB" << 550.0f << CheckState::Critical;
        // "~:" has no ends, so no traffic can leave it; even 1e30 MB stays OK.
        QTest::newRow("never") << "~:"
                               << "~:" << 1e30f << CheckState::Ok;
    }
    void states()
    {
        QFETCH(QString, warning);
        QFETCH(QString, critical);
        QFETCH(float, traffic);
        QFETCH(CheckState, state);
        const std::optional<CheckThreshold> w = ParseCheckThreshold(warning);
        const std::optional<CheckThreshold> c = ParseCheckThreshold(critical);
        QVERIFY(w && c);
        // Both ranges are taken against the 1000 MB limit assumed by the rows.
        QCOMPARE(
            TrafficState(traffic, ThresholdMegabytes(*w, 1000.0f), ThresholdMegabytes(*c, 1000.0f)),
            state);
    }

    // The forecast's ranges raise the state, never lower it; the forecast is kept in
    // hundredths of a MB, and never below the traffic. Limit 1000 MB, -w 90 -c 100.
    void forecastState_data()
    {
        QTest::addColumn<float>("traffic");
        // A double column cannot be empty, so NaN marks a row without a forecast.
        QTest::addColumn<double>("forecast"); // NaN: none
        QTest::addColumn<QString>("warning"); // empty: not given
        QTest::addColumn<QString>("critical");
        QTest::addColumn<CheckState>("state");
        QTest::addColumn<float>("kept"); // NaN: none
        const double none = std::numeric_limits<double>::quiet_NaN();
        const float noneKept = std::numeric_limits<float>::quiet_NaN();
        // Without forecast ranges, the state comes from the traffic alone: 950 MB is above 900 MB,
        // which gives Warning, and the forecast is still kept.
        QTest::newRow("without ranges the traffic decides") << 950.0f << 5000.0 << ""
                                                            << "" << CheckState::Warning << 5000.0f;
        // The traffic of 500 MB is OK, but the forecast of 1200 MB exceeds 110 % of 1000 MB (1100
        // MB), so the state rises to Warning.
        QTest::newRow("warning range raises OK") << 500.0f << 1200.0 << "110"
                                                 << "" << CheckState::Warning << 1200.0f;
        // 1200 MB also exceeds 115 % (1150 MB), so the critical forecast range gives Critical.
        QTest::newRow("critical range") << 500.0f << 1200.0 << "110"
                                        << "115" << CheckState::Critical << 1200.0f;
        // 1100 MB of traffic is already critical against the 1000 MB range; a forecast within 200
        // % does not bring the state down.
        QTest::newRow("never lowers") << 1100.0f << 1200.0 << "200"
                                      << "" << CheckState::Critical << 1200.0f;
        // A forecast of exactly 1100 MB sits on the included end of the 110 % range, so it does
        // not raise an alert.
        QTest::newRow("at the end is no alert") << 500.0f << 1100.0 << "110"
                                                << "" << CheckState::Ok << 1100.0f;
        QTest::newRow("no forecast, no raise") << 500.0f << none << "100"
                                               << "100" << CheckState::Ok << noneKept;
        // 1234.5678 MB is kept rounded to hundredths, which gives 1234.57.
        QTest::newRow("hundredths") << 500.0f << 1234.5678 << ""
                                    << "" << CheckState::Ok << 1234.57f;
        // 500.0041 rounds to 500.00, which is below the traffic of 500.004, so the traffic is kept
        // as the forecast instead.
        QTest::newRow("rounding stays at the traffic") << 500.004f << 500.0041 << ""
                                                       << "" << CheckState::Ok << 500.004f;
    }
    void forecastState()
    {
        QFETCH(float, traffic);
        QFETCH(double, forecast);
        QFETCH(QString, warning);
        QFETCH(QString, critical);
        QFETCH(CheckState, state);
        QFETCH(float, kept);
        // The report is first evaluated against the default 90 % and 100 % at the 1000 MB limit;
        // ApplyForecast can then only raise its state.
        CheckReport report = EvaluatedReport({}, {{"x", traffic}}, traffic, 1000.0f,
            CheckOptions().warning, CheckOptions().critical);
        const auto range = [](const QString& text) {
            // An empty cell stands for an option that was not given and maps to no range; any
            // other text is parsed.
            return text.isEmpty() ? std::nullopt : ParseCheckThreshold(text);
        };
        ApplyForecast(report, std::isnan(forecast) ? std::nullopt : std::optional(forecast),
            range(warning), range(critical));
        QCOMPARE(report.state, state);
        // A NaN in kept means no forecast may be kept, and any other value means one must be.
        QCOMPARE(report.forecast.has_value(), !std::isnan(kept));
        if (report.forecast)
            QCOMPARE(*report.forecast, kept);
    }

    // Performance data carries the ranges in MB, in the same syntax.
    void rangeTexts_data()
    {
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("text");
        // The limit here is 1300 MB: 90 % gives 1170, 10 % gives 130, and 50 to 90 % gives 650 to
        // 1170.
        QTest::newRow("plain") << "90"
                               << "1170";
        QTest::newRow("lower end") << "10:"
                                   << "130:";
        QTest::newRow("no lower end") << "~:90"
                                      << "~:1170";
        QTest::newRow("range") << "50:90"
                               << "650:1170";
        // A megabyte range keeps its numbers and its "@", and loses only the unit.
        QTest::newRow("inside") << "@0:1000MB"
                                << "@0:1000";
        QTest::newRow("never") << "~:"
                               << "~:";
    }
    void rangeTexts()
    {
        QFETCH(QString, threshold);
        QFETCH(QString, text);
        // Each row holds a valid threshold, so the parse result is dereferenced without a check.
        QCOMPARE(RangeText(ThresholdMegabytes(*ParseCheckThreshold(threshold), 1300.0f)), text);
    }

    // The shown percentage never stands on the other side of a threshold than the traffic.
    void shownPercent_data()
    {
        QTest::addColumn<float>("traffic");
        QTest::addColumn<float>("limit");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("critical");
        QTest::addColumn<CheckState>("state");
        QTest::addColumn<QString>("shown");
        // 1234.56 of 1300 MB is 94.966 %, which is shown with one decimal as 95.0; it lies above
        // 1170 MB and below 1300 MB, so the state is Warning.
        QTest::newRow("far from both") << 1234.56f << 1300.0f << "90"
                                       << "100" << CheckState::Warning << "95.0";
        // The critical end is 95 % of 1300 MB, which is 1235 MB. 1234.61 MB is 94.970 %, and
        // "95.0" would seem to have reached it, so more digits are shown.
        QTest::newRow("just below critical") << 1234.61f << 1300.0f << "90"
                                             << "95" << CheckState::Warning << "94.97";
        // 1235.05 MB is 95.0038 %, which is above the critical end, so the text must show more
        // than 95: it is 95.004.
        QTest::newRow("just above critical") << 1235.05f << 1300.0f << "90"
                                             << "95" << CheckState::Critical << "95.004";
        QTest::newRow("exactly at the warning threshold") << 900.0f << 1000.0f << "90"
                                                          << "100" << CheckState::Ok << "90.0";
        // 900.01 of 1000 MB is 90.001 %; "90.0" would hide that the warning end was passed.
        QTest::newRow("the least bit above") << 900.01f << 1000.0f << "90"
                                             << "100" << CheckState::Warning << "90.001";
        // 99.99 MB is 9.999 %, just below the lower end of 10 %; "10.0" would put it on the wrong
        // side.
        QTest::newRow("just below a lower end") << 99.99f << 1000.0f << "10:"
                                                << "~:" << CheckState::Warning << "9.999";
        // Only percent thresholds ask for extra digits; a threshold in MB near the traffic still
        // leaves one decimal.
        QTest::newRow("thresholds in MB do not ask for digits")
            << 1234.61f << 1300.0f << "1234.6MB"
            << "2000MB" << CheckState::Warning << "95.0";
    }
    void shownPercent()
    {
        QFETCH(float, traffic);
        QFETCH(float, limit);
        QFETCH(QString, warning);
        QFETCH(QString, critical);
        QFETCH(CheckState, state);
        QFETCH(QString, shown);
        const CheckReport report = EvaluatedReport({}, {{"x", traffic}}, traffic, limit,
            *ParseCheckThreshold(warning), *ParseCheckThreshold(critical));
        QCOMPARE(report.state, state);
        QVERIFY(report.percent);
        QCOMPARE(report.percent->Text(), shown);
        // With a limit of 0 no percentage can be formed, so the report has none.
        QVERIFY(!EvaluatedReport({}, {}, traffic, 0, {}, {}).percent);
    }

    // Labels and texts for parsers: valid UTF-16 (so valid UTF-8), no control characters or
    // line separators, and the chart's cut.
    void consumerTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        // U+FFFD replaces every character that may not be passed on.
        const QString replacement(QChar(0xFFFD));
        // Blanks at the start and end are trimmed.
        QTest::newRow("plain") << " juni 2004 "
                               << "juni 2004";
        // Each line break or line separator, and the tab, becomes one blank.
        QTest::newRow("line breaks and separators")
            << QString::fromUtf16(u"a\nb\rc\vd\fe\u0085f\u2028g\u2029h\ti") << "a b c d e f g h i";
        // The length of 11 is passed because the literal holds a NUL; each of NUL, ESC, DEL and
        // the C1 character becomes U+FFFD, while the printable "[31m" stays.
        QTest::newRow("NUL, ESC, DEL, C1") << QString::fromUtf16(u"a\0b\x1b[31mc\x7f\u009b",
            11) << "a" + replacement + "b" + replacement + "[31mc" + replacement + replacement;
        // A surrogate without its partner cannot be encoded as UTF-8, so it is replaced.
        QTest::newRow("lone high surrogate")
            << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << "a" + replacement + "b";
        QTest::newRow("lone low surrogate at the end")
            << QStringLiteral("a") + QChar(0xDC00) << "a" + replacement;
        // A complete surrogate pair is one valid character and stays as it is.
        QTest::newRow("pair kept")
            << QString::fromUtf16(u"a\U0001F600b") << QString::fromUtf16(u"a\U0001F600b");
        QTest::newRow("64 characters kept") << QString(64, 'x') << QString(64, 'x');
        // Text longer than 64 characters is cut to 63 and ended with an ellipsis, so the result is
        // 64 characters long.
        QTest::newRow("65 cut") << QString(65, 'x') << QString(63, 'x') + QChar(0x2026);
        // Each control character is replaced one for one rather than dropped, so the 70 characters
        // still exceed 64 and are cut.
        QTest::newRow("a control character does not shorten the cut")
            << QString(70, QChar(0x1b)) << QString(63, QChar(0xFFFD)) + QChar(0x2026);
    }
    void consumerTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QCOMPARE(ConsumerLabel(text), label);
    }

    // BytesText writes megabytes as a decimal byte count, one MB being 1,000,000 bytes: 1300 MB
    // gives 1300000000.
    void bytes_data()
    {
        QTest::addColumn<float>("megabytes");
        QTest::addColumn<QString>("bytes");
        QTest::newRow("decimals") << 1234.56f << "1234560000";
        QTest::newRow("whole") << 1300.0f << "1300000000";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("half") << 0.5f << "500000";
        // A fraction of a byte is kept rather than rounded away.
        QTest::newRow("below a byte") << 0.0000001f << "0.1";
        // 16777216 MB is 2^24; the result is written in full digits, without an exponent.
        QTest::newRow("large") << 16777216.0f << "16777216000000";
    }
    void bytes()
    {
        QFETCH(float, megabytes);
        QFETCH(QString, bytes);
        QCOMPARE(BytesText(megabytes), bytes);
    }

    void validCommandLines()
    {
        // The arguments mix a value as its own argument, one after "=", and one attached to a
        // short option ("-t5").
        const ParsedCheckOptions parsed
            = ParseCheckOptions({"-w", "80", "--critical=1300MB", "-t5", "-H", "example.org",
                "--login", "kunde", "--limit", "1300", "--password-file", "/tmp/pw", "--json"});
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        const CheckOptions& o = parsed.options;
        QCOMPARE(o.warning, (CheckThreshold {Unit::Percent, 0.0, 80.0}));
        QCOMPARE(o.critical, (CheckThreshold {Unit::Megabytes, 0.0, 1300.0}));
        QCOMPARE(o.timeoutSeconds, 5);
        QCOMPARE(o.domain, QString("example.org"));
        QCOMPARE(o.login, QString("kunde"));
        // The limit is kept as it was given, as text.
        QCOMPARE(o.limit, QString("1300"));
        QCOMPARE(o.passwordFile, QString("/tmp/pw"));
        QVERIFY(o.format == CheckOutputFormat::Json);

        // With no arguments at all the parser gives the defaults.
        const CheckOptions defaults = ParseCheckOptions({}).options;
        QCOMPARE(defaults.warning, (CheckThreshold {Unit::Percent, 0.0, 90.0}));
        QCOMPARE(defaults.critical, (CheckThreshold {Unit::Percent, 0.0, 100.0}));
        QCOMPARE(defaults.verbosity, 0);
        QCOMPARE(defaults.timeoutSeconds, 60);
        QVERIFY(defaults.format == CheckOutputFormat::Plugin);
        // The defaults name no domain or login, and SettingsFromOptions yields nothing from them.
        QVERIFY(!defaults.SettingsFromOptions());

        // The conventions of the Monitoring Plugins: ranges, -v as often as wanted, values
        // that begin like an option.
        const ParsedCheckOptions ranges = ParseCheckOptions(
            {"-w", "@10:20", "-c~:95", "-vvv", "--verbose", "--ini", "-datei.ini"});
        QVERIFY2(ranges.error.isEmpty(), qPrintable(ranges.error));
        QCOMPARE(ranges.options.warning, (CheckThreshold {Unit::Percent, 10.0, 20.0, true}));
        QCOMPARE(ranges.options.critical, (CheckThreshold {Unit::Percent, std::nullopt, 95.0}));
        // "-vvv" counts three times and "--verbose" once more, which gives 4.
        QCOMPARE(ranges.options.verbosity, 4);
        // "-datei.ini" begins like an option, but is taken as the value of --ini.
        QCOMPARE(ranges.options.iniFile, QString("-datei.ini"));
        // A mistake is reported in the format asked for.
        const ParsedCheckOptions mistake = ParseCheckOptions({"--json", "-w", "viel"});
        // "--json" stands before the bad value, so the error is reported in JSON.
        QVERIFY(!mistake.error.isEmpty());
        QVERIFY(mistake.options.format == CheckOutputFormat::Json);
        // These checks are on the defaults: there are no forecast ranges and no history switch.
        QVERIFY(!defaults.forecastWarning && !defaults.forecastCritical);
        QVERIFY(!defaults.history && !defaults.noHistory);
        const ParsedCheckOptions forecast = ParseCheckOptions(
            {"--forecast-warning", "120", "--forecast-critical=2000MB", "--no-history"});
        QVERIFY2(forecast.error.isEmpty(), qPrintable(forecast.error));
        QCOMPARE(forecast.options.forecastWarning, (CheckThreshold {Unit::Percent, 0.0, 120.0}));
        QCOMPARE(
            forecast.options.forecastCritical, (CheckThreshold {Unit::Megabytes, 0.0, 2000.0}));
        QVERIFY(forecast.options.noHistory);
        // The history of a domain needs the domain only.
        const ParsedCheckOptions history = ParseCheckOptions({"--history", "-H", "example.org"});
        QVERIFY2(history.error.isEmpty(), qPrintable(history.error));
        QVERIFY(history.options.history);
        QVERIFY(ParseCheckOptions({"-V"}).options.version);
        QVERIFY(ParseCheckOptions({"-h"}).options.help);
    }

    // Every mistake is named in German; a value from the command line is never repeated, for
    // it may be the password.
    void mistakesAreNamedWithoutTheirValues_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // A password on the command line is refused in every form; the test also checks that the
        // password itself never reaches the message.
        QTest::newRow("password option")
            << QStringList {"--password", "geheim"} << "nicht auf der Befehlszeile";
        QTest::newRow("password option with =")
            << QStringList {"--password=geheim"} << "nicht auf der Befehlszeile";
        QTest::newRow("short password option")
            << QStringList {"-pgeheim"} << "nicht auf der Befehlszeile";
        // An unknown option is named by its name only, without the value after "=".
        QTest::newRow("unknown option") << QStringList {"--passwd=geheim"} << "--passwd";
        // Positions count every argument, starting at 1, values included.
        QTest::newRow("stray argument")
            << QStringList {"geheim"} << "Unerwartetes Argument an Stelle 1";
        QTest::newRow("stray argument after a value")
            << QStringList {"-H", "x", "geheim"} << "Unerwartetes Argument an Stelle 3";
        // After "--" nothing more is read as an option, so "geheim" there is a stray argument.
        QTest::newRow("stray argument after --")
            << QStringList {"--json", "--", "geheim"} << "Unerwartetes Argument an Stelle 3";
        QTest::newRow("missing value of a short option") << QStringList {"-c"} << "-c/--critical";
        // In "-vh=geheim" the "=" belongs to -h, the last switch in the group, which takes no
        // value.
        QTest::newRow("compacted switch with a value")
            << QStringList {"-vh=geheim"} << "Die Option -h/--help nimmt keinen Wert.";
        QTest::newRow("bad threshold") << QStringList {"-w", "geheim"} << "-w/--warning";
        QTest::newRow("bad range") << QStringList {"-c", "20:10"} << "-c/--critical";
        QTest::newRow("bad time-out") << QStringList {"-t", "0"} << "-t/--timeout";
        QTest::newRow("missing value")
            << QStringList {"--critical"} << "Der Option -c/--critical fehlt ihr Wert.";
        QTest::newRow("value for a switch") << QStringList {"--json=geheim"} << "keinen Wert";
        QTest::newRow("two formats") << QStringList {"--json", "--prometheus"} << "--prometheus";
        // A settings file cannot be combined with -H, -l and --limit, and the message names --ini.
        QTest::newRow("ini and options")
            << QStringList {"--ini", "a.ini", "-H", "x", "-l", "y", "--limit", "1"} << "--ini";
        QTest::newRow("limit not a number") << QStringList {"--limit", "1,3 GB"} << "--limit";
        QTest::newRow("limit as a range") << QStringList {"--limit", "10:20"} << "--limit";
        // A domain without a limit is not a complete set of options; the message names --limit.
        QTest::newRow("incomplete options") << QStringList {"-H", "geheim.example"} << "--limit";
        QTest::newRow("bad forecast threshold")
            << QStringList {"--forecast-warning", "geheim"} << "--forecast-warning";
        QTest::newRow("history and no history")
            << QStringList {"--history", "--no-history"} << "--no-history";
        QTest::newRow("history for Prometheus")
            << QStringList {"--history", "--prometheus"} << "--prometheus";
        // --history with a login but no domain names -H/--domain as missing.
        QTest::newRow("history without the domain")
            << QStringList {"--history", "-l", "geheim"} << "-H/--domain";
        QTest::newRow("password file without options")
            << QStringList {"--password-file", "pw"} << "--password-file";
    }
    void mistakesAreNamedWithoutTheirValues()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const QString error = ParseCheckOptions(arguments).error;
        QVERIFY2(error.contains(expected), qPrintable(error));
        // In the rows that hold "geheim", it must not appear in the message; rows without it pass
        // this check trivially.
        QVERIFY2(!error.contains("geheim"), qPrintable(error));
    }
};

QUORVANE_TEST_MAIN(CheckOptionsTest, QCoreApplication)
#include "test_check_options.moc"
