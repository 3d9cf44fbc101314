/*
 * Tests the INI settings store. ReadIniValue and WriteIniValue reach one value by section, key and
 * file, return the default when the key is absent, and with an empty path use the file named last,
 * which CurrentIniPath reports. QtTest calls init before every test function, so each gets a fresh
 * temporary folder, and path builds names inside it. The cases require that reading never creates
 * or rewrites a file, that each write replaces the file through a rename of an owner-only file,
 * that a link in the file's place is refused, and that a run as another user keeps away from
 * root's file. The last pair checks FileExists against files, folders, links, hidden names and a
 * device.
 */
#include "core/program/file_exists.h"
#include "core/settings/ini_file.h"
#include "core/settings/ini_location.h"
#include "core/settings/scramble.h"
#include "support/isolated_home.h"
#include "support/rename_modes.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every test writes and reads under this section, so the file text starts with its header.
const QString kSection = QStringLiteral("common");
// The mode 0600 expected after every write, as Qt flags. StoredPermissions strips Qt's user bits
// so that the two compare.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes raw bytes through plain QFile, bypassing the INI code, to set up hand-made or damaged
// files. Returns true only when the file opened and every byte was written.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Permission bits as the file system keeps them, without Qt's "user" bits.
QFileDevice::Permissions StoredPermissions(const QString& path)
{
    // Qt adds the running user's access as extra user bits. Masking them leaves the owner, group
    // and other bits, which compare with kOwnerOnly whoever runs the test.
    return QFileInfo(path).permissions()
        & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readWriteOneKey();
    void presentEmptyValueIsNotTheDefault();
    void emptyPathMeansTheFileUsedLast();
    void valueReadsBackUnchanged_data();
    void valueReadsBackUnchanged();
    void longValueIsCutOnReading();
    void createdFileIsPrivate();
    void manyWritesKeepTheFileWhole();
    void readingLeavesTheFileAlone();
    void damagedFileIsNoFailure();
    void fallbackFileIsCreatedPrivate();
    void linkInPlaceOfTheFileIsNeitherFollowedNorReplaced_data();
    void linkInPlaceOfTheFileIsNeitherFollowedNorReplaced();
    void fileIsPrivateAfterEveryWrite();
    void passwordNeverLandsInAWiderFile_data();
    void passwordNeverLandsInAWiderFile();
    void anotherUsersFileIsNeitherChosenNorOverwritten();
    void fileExists_data();
    void fileExists();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced in init before each test function. Destroying the old QTemporaryDir removes the
    // previous folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestIniFile::readWriteOneKey()
{
    const QString ini = path(QStringLiteral("Quorvane.INI"));
    // With no file yet, a read returns the given default, even an empty one. The check below
    // confirms that the read did not create the file.
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("2"), QString(), ini), QString());
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("2"), QStringLiteral("def"), ini),
        QStringLiteral("def"));
    QVERIFY2(!QFile::exists(ini), "reading created the file");

    // The second write to the same key must replace the value rather than add a line.
    WriteIniValue(kSection, QStringLiteral("2"), QStringLiteral("abc"), ini);
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("2"), QString(), ini), QStringLiteral("abc"));
    WriteIniValue(kSection, QStringLiteral("2"), QStringLiteral("xyz"), ini);
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("2"), QString(), ini), QStringLiteral("xyz"));

    // Other keys and sections stay apart.
    QCOMPARE(
        ReadIniValue(kSection, QStringLiteral("3"), QStringLiteral("d"), ini), QStringLiteral("d"));
    QCOMPARE(ReadIniValue(QStringLiteral("other"), QStringLiteral("2"), QStringLiteral("d"), ini),
        QStringLiteral("d"));
    // The file must begin with the section header, with nothing ahead of it.
    QVERIFY(FileBytes(ini).startsWith("[common]"));
}

void TestIniFile::presentEmptyValueIsNotTheDefault()
{
    const QString written = path(QStringLiteral("written.INI"));
    // A key written with an empty value is present, so the read returns empty and not "def".
    WriteIniValue(kSection, QStringLiteral("0"), QString(), written);
    QCOMPARE(
        ReadIniValue(kSection, QStringLiteral("0"), QStringLiteral("def"), written), QString());

    const QString byHand = path(QStringLiteral("byhand.INI"));
    // Hand-written lines with nothing, or only blanks, after '=' must also read as empty strings.
    QVERIFY(WriteFile(byHand, "[common]\n0=\n1=  \n"));
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("0"), QStringLiteral("def"), byHand), QString());
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("1"), QStringLiteral("def"), byHand), QString());
}

void TestIniFile::emptyPathMeansTheFileUsedLast()
{
    const QString first = path(QStringLiteral("first.INI"));
    const QString second = path(QStringLiteral("second.INI"));
    WriteIniValue(kSection, QStringLiteral("0"), QStringLiteral("eins"), first);
    WriteIniValue(kSection, QStringLiteral("0"), QStringLiteral("zwei"), second);

    // A read with an explicit path also makes that file current. From then on, an empty path reads
    // and writes that same file.
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("0"), QString(), first), QStringLiteral("eins"));
    QCOMPARE(CurrentIniPath(), first);
    QCOMPARE(
        ReadIniValue(kSection, QStringLiteral("0"), QString(), QString()), QStringLiteral("eins"));
    WriteIniValue(kSection, QStringLiteral("1"), QStringLiteral("drei"), QString());
    QCOMPARE(CurrentIniPath(), first);
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("1"), QString(), first), QStringLiteral("drei"));
    // Even a read that finds no key switches the current file, so the following empty-path read
    // returns second's "zwei".
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("1"), QStringLiteral("d"), second),
        QStringLiteral("d"));
    QCOMPARE(CurrentIniPath(), second);
    QCOMPARE(
        ReadIniValue(kSection, QStringLiteral("0"), QString(), QString()), QStringLiteral("zwei"));
}

void TestIniFile::valueReadsBackUnchanged_data()
{
    QTest::addColumn<QString>("value");
    // Scrambled text must survive the round trip unchanged, including the scrambled form of an
    // empty string.
    QTest::newRow("scrambled field") << ScrambleText(QStringLiteral("Pässwort"), true);
    QTest::newRow("scrambled empty field") << ScrambleText(QString(), true);
    QTest::newRow("comma") << QStringLiteral("a,b");
    QTest::newRow("blanks around") << QStringLiteral("  a b  ");
    QTest::newRow("equals, semicolon, hash") << QStringLiteral("k=v;#x");
    QTest::newRow("quotes") << QStringLiteral("\"quoted\"");
    QTest::newRow("backslashes") << QStringLiteral("C:\\Tools\\");
    // Values that look like INI syntax, or like QSettings' @ByteArray notation, must come back as
    // literal text.
    QTest::newRow("leading at sign") << QStringLiteral("@ByteArray(x)");
    QTest::newRow("section header") << QStringLiteral("[common]");
    QTest::newRow("line breaks") << QStringLiteral("a\nb\rc");
    QTest::newRow("umlauts") << QStringLiteral("äöüß");
    // 32766 characters is the longest value a read returns whole. longValueIsCutOnReading checks
    // the cut beyond that length.
    QTest::newRow("longest value") << QString(32766, QLatin1Char('x'));
}

void TestIniFile::valueReadsBackUnchanged()
{
    QFETCH(QString, value);
    const QString ini = path(QStringLiteral("Quorvane.INI"));
    WriteIniValue(kSection, QStringLiteral("3"), value, ini);
    // A neighbour key written afterwards changes the file again, so the first value must survive a
    // later write, not only its own.
    WriteIniValue(kSection, QStringLiteral("0"), QStringLiteral("nachbar"), ini);
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("3"), QStringLiteral("def"), ini), value);
    QCOMPARE(
        ReadIniValue(kSection, QStringLiteral("0"), QString(), ini), QStringLiteral("nachbar"));
}

void TestIniFile::longValueIsCutOnReading()
{
    const QString ini = path(QStringLiteral("Quorvane.INI"));
    QString value;
    // The 26-letter cycle makes each character depend on its position, so a dropped or repeated
    // chunk would not equal the first 32766 characters.
    for (int i = 0; i < 40000; ++i)
        value.append(QChar(char16_t('a' + i % 26)));
    WriteIniValue(kSection, QStringLiteral("0"), value, ini);
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("0"), QString(), ini), value.left(32766));
}

void TestIniFile::createdFileIsPrivate()
{
    // A folder the program has to create first, as for the fallback in the user's folder.
    const QString ini = path(QStringLiteral("neu/Quorvane.INI"));
    // The write must create the missing folder "neu" and the file, with mode 0600 from the start
    // and through five later rewrites.
    WriteIniValue(kSection, QStringLiteral("3"), ScrambleText(QStringLiteral("geheim"), true), ini);
    QVERIFY(QFileInfo(ini).isFile());
    QCOMPARE(StoredPermissions(ini), kOwnerOnly);
    for (int i = 0; i < 5; ++i)
        WriteIniValue(kSection, QString::number(i % 4), QString::number(i), ini);
    QCOMPARE(StoredPermissions(ini), kOwnerOnly);
}

void TestIniFile::manyWritesKeepTheFileWhole()
{
    const QString ini = path(QStringLiteral("Quorvane.INI"));
    // Holds the newest scrambled value for each of the four keys, which the final reads must
    // return.
    QStringList last(4);
    for (int i = 0; i < 200; ++i) {
        const QString key = QString::number(i % 4);
        last[i % 4] = ScrambleText(QStringLiteral("wert %1").arg(i), true);
        WriteIniValue(kSection, key, last[i % 4], ini);

        // After every write the file on disk is a complete INI text: the header and one line
        // per key written so far, nothing cut off.
        const QList<QByteArray> lines = FileBytes(ini).trimmed().split('\n');
        // One header plus one line per distinct key written so far: 2 lines after the first write,
        // and 5 from the fourth write on.
        QCOMPARE(lines.size(), 1 + qMin(i + 1, 4));
        QCOMPARE(lines.first(), QByteArray("[common]"));
        // Each body line must be a key from 0 to 3 and a value of uppercase hex digits, the form
        // scrambled text takes here. A torn or merged line fails the pattern.
        for (qsizetype l = 1; l < lines.size(); ++l)
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-3]=[0-9A-F]+$"))
                         .match(QString::fromLatin1(lines.at(l)))
                         .hasMatch(),
                lines.at(l).constData());
    }
    for (int k = 0; k < 4; ++k)
        QCOMPARE(ReadIniValue(kSection, QString::number(k), QString(), ini), last[k]);
    // No replacement files left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("Quorvane.INI")});
}

void TestIniFile::readingLeavesTheFileAlone()
{
    const QString ini = path(QStringLiteral("Quorvane.INI"));
    for (int k = 0; k < 4; ++k)
        WriteIniValue(kSection, QString::number(k), ScrambleText(QStringLiteral("x"), true), ini);
    const QByteArray bytes = FileBytes(ini);
    const QDateTime modified = QFileInfo(ini).lastModified();
    QTest::qWait(20); // a rewrite would show in the time stamp

    for (int round = 0; round < 50; ++round) {
        // Keys 4 and 5 are never written, and the second read asks for an absent section through
        // the empty path, which means this same file. None of these reads may change its bytes,
        // time stamp or mode.
        ReadIniValue(kSection, QString::number(round % 6), QString(), ini);
        ReadIniValue(QStringLiteral("fehlt"), QStringLiteral("0"), QStringLiteral("d"), QString());
    }
    QCOMPARE(FileBytes(ini), bytes);
    QCOMPARE(QFileInfo(ini).lastModified(), modified);
    QCOMPARE(StoredPermissions(ini), kOwnerOnly);
}

void TestIniFile::damagedFileIsNoFailure()
{
    const QString ini = path(QStringLiteral("Quorvane.INI"));
    QByteArray junk;
    for (int i = 0; i < 8192; ++i)
        junk.append(char((i * 131 + 7) % 256));
    QVERIFY(WriteFile(ini, junk));
    // The read on the junk only has to return, whatever it returns. The write afterwards must
    // still produce a file that reads back the new value.
    ReadIniValue(kSection, QStringLiteral("0"), QString(), ini);

    WriteIniValue(kSection, QStringLiteral("0"), QStringLiteral("neu"), ini);
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("0"), QString(), ini), QStringLiteral("neu"));
}

void TestIniFile::fallbackFileIsCreatedPrivate()
{
    // The fallback must lie below $HOME. Any file already there is removed so that the write has
    // to create it anew.
    const QString ini = IniFileInConfigFolder();
    QVERIFY(ini.startsWith(QString::fromLocal8Bit(qgetenv("HOME")) + QLatin1Char('/')));
    QFile::remove(ini);
    WriteIniValue(kSection, QStringLiteral("3"), ScrambleText(QStringLiteral("geheim"), true), ini);
    QCOMPARE(StoredPermissions(ini), kOwnerOnly);
    // ScrambleText with false reverses the scrambling, so the stored field decodes back to the
    // secret.
    QCOMPARE(ScrambleText(ReadIniValue(kSection, QStringLiteral("3"), QString(), ini), false),
        QStringLiteral("geheim"));
    WriteIniValue(kSection, QStringLiteral("2"), ScrambleText(QStringLiteral("kunde"), true), ini);
    QCOMPARE(StoredPermissions(ini), kOwnerOnly);
}

void TestIniFile::linkInPlaceOfTheFileIsNeitherFollowedNorReplaced_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("dangling link") << false;
    QTest::newRow("link to another file") << true;
}

void TestIniFile::linkInPlaceOfTheFileIsNeitherFollowedNorReplaced()
{
    QFETCH(bool, targetExists);
    const QString target = path(QStringLiteral("fremde-datei"));
    const QString ini = path(QStringLiteral("Quorvane.INI"));
    const QByteArray content = "[common]\n3=fremd\n";
    // Without a target the link dangles; with one, it points at a file with foreign content for
    // key 3.
    if (targetExists)
        QVERIFY(WriteFile(target, content));
    QVERIFY(QFile::link(target, ini));

    // The write must report failure, and the read then sees no key 3, even when the link's target
    // holds one.
    QVERIFY(!WriteIniValue(
        kSection, QStringLiteral("3"), ScrambleText(QStringLiteral("geheim"), true), ini));
    QCOMPARE(
        ReadIniValue(kSection, QStringLiteral("3"), QStringLiteral("d"), ini), QStringLiteral("d"));
    // Afterwards the link is still a link, a dangling link's target has not been created, and an
    // existing target keeps its bytes.
    QVERIFY(QFileInfo(ini).isSymLink());
    QCOMPARE(QFileInfo::exists(target), targetExists);
    if (targetExists)
        QCOMPARE(FileBytes(target), content);
}

void TestIniFile::fileIsPrivateAfterEveryWrite()
{
    // A file made by hand or by an older copy, readable by everyone.
    const QString ini = path(QStringLiteral("Quorvane.INI"));
    QVERIFY(WriteFile(ini, "[common]\n0=6162\n"));
    // The file starts out readable by group and others. Each write must bring it back to 0600 and
    // keep the existing key 0.
    QVERIFY(
        QFile::setPermissions(ini, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(WriteIniValue(kSection, QStringLiteral("3"), QString::number(i), ini));
        QCOMPARE(StoredPermissions(ini), kOwnerOnly);
    }
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("0"), QString(), ini), QStringLiteral("6162"));
}

void TestIniFile::passwordNeverLandsInAWiderFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("modeBefore"); // -1: no file yet

    QTest::newRow("new file") << QStringLiteral("Quorvane.INI") << -1;
    QTest::newRow("new file in a new folder") << QStringLiteral("neu/Quorvane.INI") << -1;
    QTest::newRow("file made by hand, readable by everyone")
        << QStringLiteral("Quorvane.INI") << 0644;
    QTest::newRow("older copy, readable by the group") << QStringLiteral("Quorvane.INI") << 0640;
}

// The final mode alone says nothing about the moment between the rename and a chmod after
// it: the file must already be the owner's alone when it is renamed into place.
void TestIniFile::passwordNeverLandsInAWiderFile()
{
    QFETCH(QString, name);
    QFETCH(int, modeBefore);
    const QString ini = path(name);
    // −1 leaves no file. The other rows write a file and give it octal mode 0644 or 0640 with
    // chmod.
    if (modeBefore >= 0) {
        QVERIFY(WriteFile(ini, "[common]\n0=6162\n"));
        QCOMPARE(::chmod(QFile::encodeName(ini).constData(), mode_t(modeBefore)), 0);
    }

    // This first call empties the rename record, so that only the renames done by the following
    // write are examined.
    TakeRenamedFiles();
    QVERIFY(WriteIniValue(
        kSection, QStringLiteral("3"), ScrambleText(QStringLiteral("geheim"), true), ini));
    QStringList modes;
    for (const RenamedFile& renamed : TakeRenamedFiles()) {
        // Renames onto other paths are ignored. Each rename onto the INI file contributes its
        // recorded mode, printed in octal.
        if (QFileInfo(renamed.target).absoluteFilePath() == QFileInfo(ini).absoluteFilePath())
            modes.append(QString::number(renamed.mode, 8));
    }
    QVERIFY2(!modes.isEmpty(), "the file was not replaced through a rename");
    // At least one rename onto the file must have happened, as checked above, and every one must
    // carry mode 600.
    QCOMPARE(modes, QStringList(modes.size(), QStringLiteral("600")));
    QCOMPARE(StoredPermissions(ini), kOwnerOnly);
}

void TestIniFile::anotherUsersFileIsNeitherChosenNorOverwritten()
{
    // Another user's run: the helper under the user id "nobody", with a home of its own.
    if (::geteuid() != 0)
        QSKIP("needs root to run the helper as another user");
    // setpriv runs the helper under other user and group ids; without it the test cannot act as
    // another user.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("setpriv is missing");
    // In Qt's flags 0x7755 gives the owner every right and group and others only read and search,
    // so user 65534 can pass through the folder but not write in it.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7755)));
    const QString home = path(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    // The home belongs to user and group 65534, the ids the helper runs under, so its fallback
    // folder can be created there.
    QCOMPARE(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
    // Starts the helper under those ids with HOME and XDG_CONFIG_HOME pointing into that home.
    // Returns its trimmed standard output, or an empty string if it does not finish within 30 s.
    const auto runAsNobody = [&](const QStringList& arguments) {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        probe.setProcessEnvironment(environment);
        probe.start(setpriv,
            QStringList {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                QStringLiteral("--clear-groups"), QStringLiteral(QUORVANE_INI_PROBE)}
                + arguments);
        if (!probe.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    };
    // The path the helper is expected to choose for this user: the fallback in its own
    // configuration folder.
    const QString fallback
        = home + QStringLiteral("/.config/Velmorin Software/Quorvane/Quorvane.INI");

    // A build tree in a folder "nobody" cannot enter (a clone in root's home) hides the helper.
    if (QProcess::execute(setpriv,
            {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                QStringLiteral("--clear-groups"), QStringLiteral(QUORVANE_INI_PROBE)})
        != 2)
        QSKIP("the helper cannot be run as another user from this build folder");

    // The root-run case: root's private file beside the program, in a folder everyone may write.
    const QString program = path(QStringLiteral("programm/"));
    QVERIFY(QDir().mkpath(program));
    // 0x7777 lets everyone create and delete entries in the program folder.
    QVERIFY(QFile::setPermissions(program, QFileDevice::Permissions(0x7777)));
    const QString rootsIni = program + QStringLiteral("Quorvane.INI");
    // Root writes first, so the file beside the program exists and belongs to root.
    QVERIFY(WriteIniValue(kSection, QStringLiteral("3"), QStringLiteral("von-root"), rootsIni));
    const QByteArray rootsContent = FileBytes(rootsIni);
    QCOMPARE(runAsNobody({QStringLiteral("path"), program}), fallback);
    // Even when told to, the run that cannot read it does not replace it.
    QCOMPARE(
        runAsNobody({QStringLiteral("write"), rootsIni, QStringLiteral("x")}), QStringLiteral("0"));
    // The refused write answered "0", and root's file must keep its bytes.
    QCOMPARE(FileBytes(rootsIni), rootsContent);

    // No file yet, but the folder is root's: nobody's file would not be nobody's to keep.
    QVERIFY(QFile::remove(rootsIni));
    QCOMPARE(runAsNobody({QStringLiteral("path"), program}), fallback);

    // The fallback itself works for that user.
    QCOMPARE(
        runAsNobody({QStringLiteral("write"), fallback, QStringLiteral("y")}), QStringLiteral("1"));
    // Root reads the value the helper wrote there. The file must belong to 65534 and have mode
    // 0600.
    QCOMPARE(ReadIniValue(kSection, QStringLiteral("3"), QString(), fallback), QStringLiteral("y"));
    QCOMPARE(QFileInfo(fallback).ownerId(), 65534u);
    QCOMPARE(StoredPermissions(fallback), kOwnerOnly);
}

void TestIniFile::fileExists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("expected");
    QTest::newRow("ordinary file") << QStringLiteral("file") << true;
    QTest::newRow("empty path") << QStringLiteral("empty") << false;
    QTest::newRow("missing file") << QStringLiteral("missing") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("hidden dot-file") << QStringLiteral("dotfile") << false;
    QTest::newRow("file in a hidden folder") << QStringLiteral("in-dot-folder") << true;
    QTest::newRow("link to a file") << QStringLiteral("link") << true;
    QTest::newRow("broken link") << QStringLiteral("broken-link") << false;
    QTest::newRow("device") << QStringLiteral("device") << false;
    QTest::newRow("file with trailing slash") << QStringLiteral("trailing-slash") << false;
    QTest::newRow("below a plain file") << QStringLiteral("below-file") << false;
}

void TestIniFile::fileExists()
{
    QFETCH(QString, kind);
    QFETCH(bool, expected);
    // Every row writes hilfe.htm first, because the file, link, trailing-slash and below-file rows
    // point at it.
    QVERIFY(WriteFile(path(QStringLiteral("hilfe.htm")), "<html></html>"));
    // The "empty" row matches no branch, so target stays an empty string.
    QString target;
    if (kind == QLatin1String("file")) {
        target = path(QStringLiteral("hilfe.htm"));
    } else if (kind == QLatin1String("missing")) {
        target = path(QStringLiteral("fehlt.htm"));
    } else if (kind == QLatin1String("folder")) {
        target = m_dir->path();
    } else if (kind == QLatin1String("dotfile")) {
        // The dot-file exists, yet FileExists must say false for it, while a plain file inside a
        // dot folder counts.
        target = path(QStringLiteral(".versteckt.htm"));
        QVERIFY(WriteFile(target, "x"));
    } else if (kind == QLatin1String("in-dot-folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral(".ordner")));
        target = path(QStringLiteral(".ordner/hilfe.htm"));
        QVERIFY(WriteFile(target, "x"));
    } else if (kind == QLatin1String("link")) {
        target = path(QStringLiteral("verweis.htm"));
        QVERIFY(QFile::link(path(QStringLiteral("hilfe.htm")), target));
    } else if (kind == QLatin1String("broken-link")) {
        target = path(QStringLiteral("kaputt.htm"));
        QVERIFY(QFile::link(path(QStringLiteral("fehlt.htm")), target));
    } else if (kind == QLatin1String("device")) {
        target = QStringLiteral("/dev/null");
    } else if (kind == QLatin1String("trailing-slash")) {
        // A trailing slash, or a path below hilfe.htm, treats a plain file as a folder, and both
        // must count as missing.
        target = path(QStringLiteral("hilfe.htm/"));
    } else if (kind == QLatin1String("below-file")) {
        target = path(QStringLiteral("hilfe.htm/index.htm"));
    }
    QCOMPARE(FileExists(target), expected);
}

QUORVANE_TEST_MAIN(TestIniFile, QCoreApplication)
#include "test_ini_file.moc"
