// The choice of Quorvane.INI for odd program folders, in this process: which file, which
// note, and that choosing leaves nothing behind. Other users' files and folders are in
// test_same_ini, which runs the programs as another user.
#include "core/program/app_path.h"
#include "core/settings/ini_location.h"
#include "platform/ini_choice.h"
#include "support/isolated_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes bytes as the whole content of path, replacing any old content. Returns true only when the
// file opened and every byte was written, so each QVERIFY around it also catches a short write.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

} // namespace

class TestIniChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every row of choice and before theProgramsOwnFolder, giving each a fresh empty
    // folder. Qt's 0x7755 flags mean mode 0755, so only this user may write it unless a row
    // changes that.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7755)));
    }

    // Each row names a setup kind and the expected result. file says whether the chosen INI is the
    // one beside the program or the one from IniFileInConfigFolder, and shared says whether the
    // beside path is also handed back for reading. Only read-only expects shared, and every row
    // with a note also expects the own file.
    void choice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file"); // "beside", "own" (the configuration folder's)
        QTest::addColumn<bool>("shared"); // the file beside the program is read under it
        QTest::addColumn<QString>("note"); // part of the note; empty: no note
        QTest::newRow("writable program folder") << "writable"
                                                 << "beside" << false << "";
        QTest::newRow("folder below a plain file") << "below-file"
                                                   << "own" << false << "";
        // Root writes wherever the bits forbid it, but not into a folder without write bits.
        QTest::newRow("folder in /proc") << "proc"
                                         << "own" << false << "";
        QTest::newRow("missing folder") << "missing"
                                        << "own" << false << "";
        QTest::newRow("program folder unknown") << "empty"
                                                << "own" << false << "";
        QTest::newRow("folder others may write, no file") << "open-folder"
                                                          << "own" << false << "";
        QTest::newRow("sticky folder, no file") << "sticky-folder"
                                                << "beside" << false << "";
        QTest::newRow("dangling link beside the program") << "dangling-link"
                                                          << "own" << false << "symbolischer Link";
        QTest::newRow("link to a file beside the program") << "file-link"
                                                           << "own" << false << "symbolischer Link";
        QTest::newRow("folder in place of the file")
            << "folder-file"
            << "own" << false << QString::fromUtf8("keine gewöhnliche Datei");
        QTest::newRow("existing file of this user") << "existing"
                                                    << "beside" << false << "";
        QTest::newRow("file others may write") << "open-file"
                                               << "own" << false << "0646";
        QTest::newRow("file its group may write") << "group-file"
                                                  << "own" << false << "0664";
        QTest::newRow("file in a folder others may write")
            << "file-in-open-folder"
            << "own" << false << "in ihrem Ordner ersetzen (Rechte des Ordners 0777)";
        QTest::newRow("file of this user without write bits") << "read-only"
                                                              << "own" << true << "";
    }

    void choice()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(bool, shared);
        QFETCH(QString, note);
        // beside is fixed from the temporary folder before any kind changes appPath; the kinds
        // that move appPath all expect the own file, no shared file and no note.
        QString appPath = m_dir->path() + QLatin1Char('/');
        const QString beside = appPath + QStringLiteral("Quorvane.INI");
        if (kind == QLatin1String("below-file")) {
            QVERIFY(WriteFile(path(QStringLiteral("plain")), "x"));
            // A folder path below the plain file, which therefore can never exist.
            appPath = path(QStringLiteral("plain/"));
        } else if (kind == QLatin1String("proc")) {
            appPath = QStringLiteral("/proc/self/");
        } else if (kind == QLatin1String("missing")) {
            appPath = path(QStringLiteral("missing/"));
        } else if (kind == QLatin1String("empty")) {
            appPath.clear();
        } else if (kind == QLatin1String("open-folder")) {
            // 0x7777 in Qt's flags is mode 0777: anyone may write the program folder.
            QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
        } else if (kind == QLatin1String("sticky-folder")) {
            QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 01777), 0);
        } else if (kind == QLatin1String("dangling-link")) {
            // A link whose target ziel.ini is never created.
            QVERIFY(QFile::link(path(QStringLiteral("ziel.ini")), beside));
        } else if (kind == QLatin1String("file-link")) {
            QVERIFY(WriteFile(path(QStringLiteral("ziel.ini")), "[common]\n"));
            QVERIFY(QFile::link(path(QStringLiteral("ziel.ini")), beside));
        } else if (kind == QLatin1String("folder-file")) {
            QVERIFY(QDir().mkpath(beside));
        } else if (kind == QLatin1String("existing")) {
            QVERIFY(WriteFile(beside, "[common]\n"));
        } else if (kind == QLatin1String("open-file")) {
            QVERIFY(WriteFile(beside, "[common]\n"));
            QCOMPARE(::chmod(QFile::encodeName(beside).constData(), 0646), 0);
        } else if (kind == QLatin1String("group-file")) {
            QVERIFY(WriteFile(beside, "[common]\n"));
            QCOMPARE(::chmod(QFile::encodeName(beside).constData(), 0664), 0);
        } else if (kind == QLatin1String("file-in-open-folder")) {
            QVERIFY(WriteFile(beside, "[common]\n"));
            // The file keeps the mode WriteFile gave it; only its folder becomes writable by all,
            // which the expected note reports as 0777.
            QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
        } else if (kind == QLatin1String("read-only")) {
            QVERIFY(WriteFile(beside, "[common]\n"));
            // Mode 0444: this user owns the file but has no write bit. This is the one row where
            // the beside file is shared for reading while writing goes to the own file.
            QCOMPARE(::chmod(QFile::encodeName(beside).constData(), 0444), 0);
        }
        // The folder's listing, hidden entries included, is taken after setup, so any entry
        // ChooseIniFile created or removed would show in the later comparison.
        const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden);

        const IniChoice choice = ChooseIniFile(appPath);
        // note must be empty when none is expected. Otherwise it starts with the beside path and
        // contains the row's piece, for example 0646 for open-file.
        QCOMPARE(choice.file, file == QLatin1String("beside") ? beside : IniFileInConfigFolder());
        QCOMPARE(choice.shared, shared ? beside : QString());
        if (note.isEmpty()) {
            QCOMPARE(choice.note, QString());
        } else {
            QVERIFY2(choice.note.startsWith(QStringLiteral("Einstellungen aus ") + beside),
                qPrintable(choice.note));
            QVERIFY2(choice.note.contains(note), qPrintable(choice.note));
        }
        // Choosing leaves no trace, so the headless check may do it too.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void theProgramsOwnFolder()
    {
        // Skipped when the build folder belongs to another user, since the expected result below
        // would then not hold.
        if (QFileInfo(AppPath()).ownerId() != uint(::geteuid()))
            QSKIP("the build folder is not this user's");
        // The build folder is this user's and writable, so the file belongs beside the test.
        QCOMPARE(ChooseIniFile(AppPath()).file, AppPath() + QStringLiteral("Quorvane.INI"));
    }

private:
    // Appends name to the temporary folder's path; names ending in a slash give appPath its
    // trailing separator.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced by init before each row, which drops the previous folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

QUORVANE_TEST_MAIN(TestIniChoice, QCoreApplication)
#include "test_ini_choice.moc"
