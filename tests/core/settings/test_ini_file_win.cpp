/*
 * Tests how ChooseIniFile picks the INI file on Windows, and that WriteIniValue and ReadIniValue
 * round-trip a value at the path it picks. Each case builds a program folder in a QTemporaryDir
 * and ends it with a separator through WithTrailingSeparator. It then compares ChooseIniFile's
 * file and shared fields with the path beside the program or with IniFileInConfigFolder.
 */
#include "core/program/app_path.h"
#include "core/settings/ini_file.h"
#include "core/settings/ini_location.h"
#include "platform/ini_choice.h"
#include "support/isolated_home.h"

#include <QTemporaryDir>

namespace {

const QString kSection = QStringLiteral("common");
// Holds non-ASCII letters, a euro sign and double quotes, so the round trip through the INI file
// also checks how text is encoded and quoted.
const QString kValue = QStringLiteral("Größe € \"zitiert\"");

} // namespace

// Where Quorvane.INI lives on Windows, against the file system it runs on (Wine in
// `make test-windows`): beside the program when that works, else in the user's folder, over
// a file beside the program that the user may only read.
class TestIniFileWin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void besideTheProgramInAWritableFolder()
    {
        QTemporaryDir folder;
        const QString app = WithTrailingSeparator(folder.path());
        const QString ini = ChooseIniFile(app).file;
        QCOMPARE(ini, app + QStringLiteral("Quorvane.INI"));
        QVERIFY2(!ini.contains('/'), qPrintable(ini)); // a Windows path throughout
        QVERIFY(WriteIniValue(kSection, QStringLiteral("0"), kValue, ini));
        QCOMPARE(ReadIniValue(kSection, QStringLiteral("0"), QString(), ini), kValue);
        // Once there, the file stays the one chosen.
        QCOMPARE(ChooseIniFile(app).file, ini);
        // Here shared stays empty, because the chosen file is the one beside the program.
        QCOMPARE(ChooseIniFile(app).shared, QString());
    }

    void readOnlyFileBesideTheProgramIsReadUnderTheUsersOwn()
    {
        QTemporaryDir folder;
        const QString app = WithTrailingSeparator(folder.path());
        const QString beside = app + QStringLiteral("Quorvane.INI");
        QVERIFY(WriteIniValue(kSection, QStringLiteral("0"), QStringLiteral("alt"), beside));
        // Leaves only the owner's read permission, so the file beside the program exists but may
        // not be written.
        QVERIFY(QFile::setPermissions(beside, QFileDevice::ReadOwner));

        const IniChoice choice = ChooseIniFile(app);
        // shared names the read-only file beside the program, while file moves to the user's
        // configuration folder.
        QCOMPARE(choice.shared, beside);
        QCOMPARE(choice.note, QString());
        const QString ini = choice.file;
        QCOMPARE(ini, IniFileInConfigFolder());
        QVERIFY2(ini.endsWith(QStringLiteral("\\Velmorin Software\\Quorvane\\Quorvane.INI")),
            qPrintable(ini));
        QVERIFY(WriteIniValue(kSection, QStringLiteral("0"), kValue, ini));
        QCOMPARE(ReadIniValue(kSection, QStringLiteral("0"), QString(), ini), kValue);
        // Writing the user's own file leaves the value in the file beside the program untouched.
        QCOMPARE(
            ReadIniValue(kSection, QStringLiteral("0"), QString(), beside), QStringLiteral("alt"));
        // Gives the owner write permission back before the temporary folder is removed at the end
        // of the scope.
        QFile::setPermissions(beside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void programFolderThatIsAFileFallsBack()
    {
        QTemporaryDir folder;
        // A plain file stands where the program folder should be, so nothing can be written inside
        // it and the choice falls back to the configuration folder.
        const QString notAFolder = WithTrailingSeparator(folder.path()) + QStringLiteral("datei");
        {
            QFile file(notAFolder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(ChooseIniFile(WithTrailingSeparator(notAFolder)).file, IniFileInConfigFolder());
    }

    void theProgramsOwnFolder()
    {
        // Uses the program's real folder rather than a temporary one and expects the INI file
        // beside it.
        QCOMPARE(ChooseIniFile(AppPath()).file, AppPath() + QStringLiteral("Quorvane.INI"));
    }
};

QUORVANE_TEST_MAIN(TestIniFileWin, QCoreApplication)
#include "test_ini_file_win.moc"
