#include "core/program/app_path.h"
#include "core/program/program_version.h"
#include "core/text/string_helpers.h"
#include "support/isolated_home.h"

#include <QtTest>

class TestStringHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getField_data();
    void getField();
    void withTrailingBackslash_data();
    void withTrailingBackslash();
    void withTrailingSeparator_data();
    void withTrailingSeparator();
    void appPathIsTheProgramFolder();
    void programVersionText_data();
    void programVersionText();
    void versionComesFromTheBuild();
};

void TestStringHelpers::getField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    const QString record = QStringLiteral("Form1:120:240:Picture1");
    QTest::newRow("first field") << record << 1 << QStringLiteral(":") << QStringLiteral("Form1");
    QTest::newRow("middle field") << record << 3 << QStringLiteral(":") << QStringLiteral("240");
    QTest::newRow("last field") << record << 4 << QStringLiteral(":") << QStringLiteral("Picture1");
    QTest::newRow("beyond the last field") << record << 5 << QStringLiteral(":") << QString();
    QTest::newRow("empty text, index 1") << QString() << 1 << QStringLiteral(":") << QString();
    QTest::newRow("empty text, index 3") << QString() << 3 << QStringLiteral(":") << QString();
    QTest::newRow("empty field between separators")
        << QStringLiteral("a::c") << 2 << QStringLiteral(":") << QString();
    QTest::newRow("field after an empty one")
        << QStringLiteral("a::c") << 3 << QStringLiteral(":") << QStringLiteral("c");
    QTest::newRow("empty last field")
        << QStringLiteral("a:b:") << 3 << QStringLiteral(":") << QString();
    QTest::newRow("text without separator")
        << QStringLiteral("abc") << 1 << QStringLiteral(":") << QStringLiteral("abc");
    QTest::newRow("separator of several characters")
        << QStringLiteral("a<>b<>c") << 2 << QStringLiteral("<>") << QStringLiteral("b");
    QTest::newRow("separator compared case-sensitively")
        << QStringLiteral("aXbxc") << 2 << QStringLiteral("x") << QStringLiteral("c");
    QTest::newRow("empty separator: the whole text is one field")
        << QStringLiteral("a:b") << 1 << QString() << QStringLiteral("a:b");
    QTest::newRow("empty separator, index 2")
        << QStringLiteral("a:b") << 2 << QString() << QString();
    QTest::newRow("index 0") << QStringLiteral("a:b") << 0 << QStringLiteral(":") << QString();
}

void TestStringHelpers::getField()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(GetField(text, index, separator), expected);
}

void TestStringHelpers::withTrailingBackslash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << QStringLiteral("D:\\Apps") << QStringLiteral("D:\\Apps\\");
    QTest::newRow("root of a drive") << QStringLiteral("D:\\") << QStringLiteral("D:\\");
    QTest::newRow("empty") << QString() << QStringLiteral("\\");
    QTest::newRow("slash is not a backslash")
        << QStringLiteral("/opt/") << QStringLiteral("/opt/\\");
}

void TestStringHelpers::withTrailingBackslash()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(WithTrailingBackslash(path), expected);
}

void TestStringHelpers::withTrailingSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
#ifdef Q_OS_WIN
    // Qt's own paths use "/"; the program's paths are Windows ones.
    QTest::newRow("folder") << QStringLiteral("C:\\Programme\\Quorvane")
                            << QStringLiteral("C:\\Programme\\Quorvane\\");
    QTest::newRow("already ends in one") << QStringLiteral("C:\\Programme\\Quorvane\\")
                                         << QStringLiteral("C:\\Programme\\Quorvane\\");
    QTest::newRow("Qt's separators")
        << QStringLiteral("C:/Programme/Quorvane") << QStringLiteral("C:\\Programme\\Quorvane\\");
    QTest::newRow("root") << QStringLiteral("C:\\") << QStringLiteral("C:\\");
#else
    QTest::newRow("folder") << QStringLiteral("/opt/quorvane") << QStringLiteral("/opt/quorvane/");
    QTest::newRow("already ends in one")
        << QStringLiteral("/opt/quorvane/") << QStringLiteral("/opt/quorvane/");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
#endif
}

void TestStringHelpers::withTrailingSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(WithTrailingSeparator(path), expected);
}

void TestStringHelpers::appPathIsTheProgramFolder()
{
    const QString path = AppPath();
    const QString separator = QDir::separator();
    QVERIFY2(path.endsWith(separator), qPrintable(path));
    QVERIFY(!path.endsWith(separator + separator));
    QVERIFY(!path.contains(separator == QLatin1String("/") ? '\\' : '/'));
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QVERIFY2(QFileInfo(path + programName).isFile(), qPrintable(path + programName));
}

void TestStringHelpers::programVersionText_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("expected");

    QTest::newRow("letter form") << 256u << 342 << QStringLiteral(" (V1.0c)");
    QTest::newRow("full number") << 1u << 342 << QStringLiteral("1.0.342");
    QTest::newRow("wrapped full number") << 0u << 342 << QStringLiteral(" (V1.0.342)");
    QTest::newRow("letter without wrapping") << 257u << 342 << QStringLiteral("1.0c");
    QTest::newRow("below 100: no letter") << 256u << 99 << QStringLiteral(" (V1.0)");
    QTest::newRow("small revision in full") << 1u << 7 << QStringLiteral("1.0.7");
    QTest::newRow("100 gives a") << 256u << 100 << QStringLiteral(" (V1.0a)");
    QTest::newRow("149 gives a") << 256u << 149 << QStringLiteral(" (V1.0a)");
    QTest::newRow("150 rounds to even: b") << 256u << 150 << QStringLiteral(" (V1.0b)");
    QTest::newRow("250 rounds to even: b") << 256u << 250 << QStringLiteral(" (V1.0b)");
    QTest::newRow("251 gives c") << 256u << 251 << QStringLiteral(" (V1.0c)");
    QTest::newRow("349 gives c") << 256u << 349 << QStringLiteral(" (V1.0c)");
    QTest::newRow("350 rounds to even: d") << 256u << 350 << QStringLiteral(" (V1.0d)");
    QTest::newRow("450 rounds to even: d") << 256u << 450 << QStringLiteral(" (V1.0d)");
}

void TestStringHelpers::programVersionText()
{
    QFETCH(quint32, flags);
    QFETCH(int, revision);
    QFETCH(QString, expected);
    ProgramVersion version;
    version.major = 1;
    version.minor = 0;
    version.revision = revision;
    QCOMPARE(ProgramVersionText(flags, version), expected);
}

void TestStringHelpers::versionComesFromTheBuild()
{
    QCOMPARE(ProgramVersionText(kVersionBare), QStringLiteral("1.0.342"));
    QCOMPARE(ProgramVersionText(kVersionLetter), QStringLiteral(" (V1.0c)"));
}

QUORVANE_TEST_MAIN(TestStringHelpers, QCoreApplication)
#include "test_string_helpers.moc"
