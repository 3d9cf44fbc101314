#include "check/check_options.h"
#include "check/check_thresholds.h"
#include "core/evaluation/limit_rule.h"
#include "support/isolated_home.h"

#include <cmath>
#include <limits>

using Unit = CheckThreshold::Unit;
Q_DECLARE_METATYPE(CheckThreshold)
Q_DECLARE_METATYPE(CheckState)

class CheckOptionsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void thresholdTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<CheckThreshold>("threshold");
        QTest::newRow("percent") << "90" << true << CheckThreshold {Unit::Percent, 90};
        QTest::newRow("percent sign") << "80.5%" << true << CheckThreshold {Unit::Percent, 80.5};
        QTest::newRow("megabytes") << "1170MB" << true << CheckThreshold {Unit::Megabytes, 1170};
        QTest::newRow("megabytes, blank, lower case")
            << "1234.56 mb" << true << CheckThreshold {Unit::Megabytes, 1234.56};
        QTest::newRow("zero") << "0" << true << CheckThreshold {Unit::Percent, 0};
        QTest::newRow("comma") << "1,5" << false << CheckThreshold {};
        QTest::newRow("negative") << "-5" << false << CheckThreshold {};
        QTest::newRow("other unit") << "5GB" << false << CheckThreshold {};
        QTest::newRow("empty") << "" << false << CheckThreshold {};
        QTest::newRow("not a number") << "nan" << false << CheckThreshold {};
        QTest::newRow("huge") << "1e400" << false << CheckThreshold {};
    }
    void thresholdTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(CheckThreshold, threshold);
        const std::optional<CheckThreshold> parsed = ParseCheckThreshold(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, threshold);
    }

    // 90 % is the window's warning threshold to the bit, whatever the limit.
    void defaultWarningIsTheWindowsThreshold()
    {
        const CheckThreshold ninety {Unit::Percent, 90};
        const float never = std::numeric_limits<float>::infinity();
        for (float limit :
            {1300.0f, 1372.0f, 1000.0f, 0.1f, 3.3333333f, 16777217.0f, 1e30f, 123456.789f, 0.0f}) {
            const float threshold = ThresholdMegabytes(ninety, limit);
            for (float traffic :
                {threshold, std::nextafter(threshold, never), std::nextafter(threshold, -never)})
                QCOMPARE(TrafficState(traffic, threshold, never) == CheckState::Warning,
                    ExceedsWarningThreshold(traffic, limit));
        }
    }

    void states_data()
    {
        QTest::addColumn<float>("traffic");
        QTest::addColumn<CheckState>("state");
        // Warning at 1170 MB, critical at 1300 MB.
        QTest::newRow("below") << 100.0f << CheckState::Ok;
        QTest::newRow("at the warning threshold") << 1170.0f << CheckState::Ok;
        QTest::newRow("above the warning threshold") << 1170.01f << CheckState::Warning;
        QTest::newRow("at the critical threshold") << 1300.0f << CheckState::Warning;
        QTest::newRow("above the critical threshold") << 1300.01f << CheckState::Critical;
    }
    void states()
    {
        QFETCH(float, traffic);
        QFETCH(CheckState, state);
        QCOMPARE(TrafficState(traffic, 1170.0f, 1300.0f), state);
    }

    void validCommandLines()
    {
        const ParsedCheckOptions parsed
            = ParseCheckOptions({"-w", "80", "--critical=1300MB", "-t5", "-H", "example.org",
                "--login", "kunde", "--limit", "1300", "--password-file", "/tmp/pw", "--json"});
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        const CheckOptions& o = parsed.options;
        QCOMPARE(o.warning, (CheckThreshold {Unit::Percent, 80}));
        QCOMPARE(o.critical, (CheckThreshold {Unit::Megabytes, 1300}));
        QCOMPARE(o.timeoutSeconds, 5);
        QCOMPARE(o.domain, QString("example.org"));
        QCOMPARE(o.login, QString("kunde"));
        QCOMPARE(o.limit, QString("1300"));
        QCOMPARE(o.passwordFile, QString("/tmp/pw"));
        QVERIFY(o.format == CheckOutputFormat::Json);

        const CheckOptions defaults = ParseCheckOptions({}).options;
        QCOMPARE(defaults.warning, (CheckThreshold {Unit::Percent, 90}));
        QCOMPARE(defaults.critical, (CheckThreshold {Unit::Percent, 100}));
        QCOMPARE(defaults.timeoutSeconds, 60);
        QVERIFY(defaults.format == CheckOutputFormat::Plugin);
        QVERIFY(!defaults.SettingsFromOptions());
    }

    // Every mistake is named in German; a value from the command line is never repeated, for
    // it may be the password.
    void mistakesAreNamedWithoutTheirValues_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("password option")
            << QStringList {"--password", "geheim"} << "nicht auf der Befehlszeile";
        QTest::newRow("password option with =")
            << QStringList {"--password=geheim"} << "nicht auf der Befehlszeile";
        QTest::newRow("short password option")
            << QStringList {"-pgeheim"} << "nicht auf der Befehlszeile";
        QTest::newRow("unknown option") << QStringList {"--passwd=geheim"} << "--passwd";
        QTest::newRow("stray argument") << QStringList {"geheim"} << "Unerwartetes Argument";
        QTest::newRow("bad threshold") << QStringList {"-w", "geheim"} << "-w/--warning";
        QTest::newRow("bad time-out") << QStringList {"-t", "0"} << "-t/--timeout";
        QTest::newRow("missing value") << QStringList {"--critical"} << "fehlt ihr Wert";
        QTest::newRow("value for a switch") << QStringList {"--json=geheim"} << "keinen Wert";
        QTest::newRow("two formats") << QStringList {"--json", "--prometheus"} << "--prometheus";
        QTest::newRow("ini and options")
            << QStringList {"--ini", "a.ini", "-H", "x", "-l", "y", "--limit", "1"} << "--ini";
        QTest::newRow("limit not a number") << QStringList {"--limit", "1,3 GB"} << "--limit";
        QTest::newRow("incomplete options") << QStringList {"-H", "geheim.example"} << "--limit";
        QTest::newRow("password file without options")
            << QStringList {"--password-file", "pw"} << "--password-file";
    }
    void mistakesAreNamedWithoutTheirValues()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const QString error = ParseCheckOptions(arguments).error;
        QVERIFY2(error.contains(expected), qPrintable(error));
        QVERIFY2(!error.contains("geheim"), qPrintable(error));
    }
};

QUORVANE_TEST_MAIN(CheckOptionsTest, QCoreApplication)
#include "test_check_options.moc"
