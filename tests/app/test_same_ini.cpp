// The window and the headless check, each run as a real process from the same program folder
// by the same user, use the same Quorvane.INI: for every way the file beside the program can
// be owned, linked, shared or locked. Each INI has its own limit, so the limit each program
// shows says which file it read.
#include "core/program/product.h"
#include "core/settings/ini_file.h"
#include "core/settings/scramble.h"
#include "support/isolated_home.h"
#include "support/loopback_http_server.h"
#include "support/other_user.h"
#include "support/test_files.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

const QString kLogin = QStringLiteral("kunde");
const QString kPassword = QStringLiteral("geheim-Pw7");
const QByteArray kPath = "/logs/traffic.html";
const QString kBesideLimit = QStringLiteral("1300");
const QString kOwnLimit = QStringLiteral("1372");
constexpr uid_t kThirdUser = 1234;

// One row of the table: who owns what beside the program, and what both programs must use.
struct IniRow
{
    uid_t runAs = kOtherUser;
    uid_t folderOwner = kOtherUser;
    mode_t folderMode = 0755;
    enum class Beside { None, File, Link } beside = Beside::File;
    uid_t iniOwner = kOtherUser;
    mode_t iniMode = 0600;
    bool readOnlyMount = false;
    // The user's own INI in the configuration folder: none, all four fields, or only the
    // limit (a change made over a shared INI).
    enum class Own { None, Whole, LimitOnly } own = Own::Whole;
    QString limit; // the limit both programs must use; empty: no settings at all
    QString note; // part of the note on the INI passed over; empty: no note
};

bool ChangeOwner(const QString& path, uid_t owner)
{
    return ::lchown(QFile::encodeName(path).constData(), owner, gid_t(owner)) == 0;
}

bool ChangeMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The program's file under another name in the folder: the same file where it can be, so
// that no test copies the large programs over and over.
bool PlaceProgram(const QString& program, const QString& folder)
{
    const QString target = folder + QFileInfo(program).fileName();
    return ::link(QFile::encodeName(program).constData(), QFile::encodeName(target).constData())
        == 0
        || QFile::copy(program, target);
}

} // namespace

Q_DECLARE_METATYPE(IniRow)

class TestSameIni : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void windowAndCheckUseTheSameIni_data();
    void windowAndCheckUseTheSameIni();
    void changesGoOverASharedIni();

private:
    struct Seen
    {
        QString limit;
        QString status;
        QString output;
    };
    // The folders of one case; false when they could not be made.
    bool Prepare(const IniRow& row);
    void WriteFields(const QString& path, const QString& limit, bool limitOnly = false) const;
    QProcessEnvironment Environment() const;
    Seen RunWindow(uid_t user, const QStringList& arguments = {});
    Seen RunCheck(uid_t user);

    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QString m_program; // the program folder, ending in "/"
    QString m_home;
    QString m_mounted;
    int m_case = 0;
};

void TestSameIni::initTestCase()
{
    if (!RunningAsRoot())
        QSKIP("needs root to give files to other users and run the programs as them");
    QVERIFY(m_dir.isValid());
    QVERIFY(ChangeMode(m_dir.path(), 0755));
}

void TestSameIni::init()
{
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->Listen());
    m_server->RequireCredentials(kLogin, kPassword);
    m_server->SetReply(
        kPath, CannedReply::Page(TestDataFile(QStringLiteral("worked_example.html"))));
}

void TestSameIni::cleanup()
{
    if (!m_mounted.isEmpty())
        ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
    m_mounted.clear();
    m_server.reset();
}

void TestSameIni::WriteFields(const QString& path, const QString& limit, bool limitOnly) const
{
    const QStringList values {m_server->Authority(), limit, kLogin, kPassword};
    for (int i = 0; i < values.size(); ++i) {
        if (!limitOnly || i == 1)
            WriteIniValue(kIniSection, QString::number(i), ScrambleText(values[i], true), path);
    }
}

bool TestSameIni::Prepare(const IniRow& row)
{
    const QString base = m_dir.filePath(QString::number(++m_case));
    m_program = base + QStringLiteral("/programm/");
    m_home = base + QStringLiteral("/home");
    if (!QDir().mkpath(m_program) || !QDir().mkpath(m_home))
        return false;
    if (row.readOnlyMount) {
        const QByteArray options = "mode=0755,uid=" + QByteArray::number(row.folderOwner);
        if (::mount(
                "tmpfs", QFile::encodeName(m_program).constData(), "tmpfs", 0, options.constData())
            != 0)
            return false;
        m_mounted = m_program;
    }
    for (const QString& program :
        {QStringLiteral(QUORVANE_CHECK_PROGRAM), QStringLiteral(QUORVANE_WINDOW_PROBE)}) {
        if (!PlaceProgram(program, m_program))
            return false;
    }
    const QString beside = m_program + kIniFileName;
    if (row.beside == IniRow::Beside::File) {
        WriteFields(beside, kBesideLimit);
        if (!ChangeOwner(beside, row.iniOwner) || !ChangeMode(beside, row.iniMode))
            return false;
    } else if (row.beside == IniRow::Beside::Link) {
        const QString target = m_program + QStringLiteral("echt.ini");
        WriteFields(target, kBesideLimit);
        if (!ChangeOwner(target, row.iniOwner) || !QFile::link(target, beside)
            || !ChangeOwner(beside, row.iniOwner))
            return false;
    }
    const QString own = m_home + QStringLiteral("/.config/") + kMakerName + QLatin1Char('/')
        + kProductName + QLatin1Char('/') + kIniFileName;
    if (row.own != IniRow::Own::None)
        WriteFields(own, kOwnLimit, row.own == IniRow::Own::LimitOnly);
    QProcess chown;
    chown.start(QStringLiteral("chown"),
        {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(row.runAs), m_home});
    if (!chown.waitForFinished() || chown.exitCode() != 0 || !ChangeMode(m_home, 0700))
        return false;
    if (!ChangeOwner(m_program, row.folderOwner) || !ChangeMode(m_program, row.folderMode))
        return false;
    if (row.readOnlyMount
        && ::mount(nullptr, QFile::encodeName(m_program).constData(), nullptr,
               MS_REMOUNT | MS_RDONLY, nullptr)
            != 0)
        return false;
    return true;
}

QProcessEnvironment TestSameIni::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY",
             "QUORVANE_PASSWORD", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), m_home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

TestSameIni::Seen TestSameIni::RunWindow(uid_t user, const QStringList& arguments)
{
    QProcess window;
    window.setProcessEnvironment(Environment());
    StartAsUser(window, user);
    window.start(
        m_program + QFileInfo(QStringLiteral(QUORVANE_WINDOW_PROBE)).fileName(), arguments);
    Seen seen;
    if (!window.waitForFinished(60000) || window.exitCode() != 0) {
        seen.output = QStringLiteral("window did not start: ")
            + QString::fromLocal8Bit(window.readAllStandardError());
        return seen;
    }
    seen.output = QString::fromUtf8(window.readAllStandardOutput());
    for (const QString& line : seen.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("field1=")))
            seen.limit = line.mid(7);
        else if (line.startsWith(QStringLiteral("status=")))
            seen.status = line.mid(7);
    }
    return seen;
}

TestSameIni::Seen TestSameIni::RunCheck(uid_t user)
{
    QProcess check;
    check.setProcessEnvironment(Environment());
    StartAsUser(check, user);
    QEventLoop loop;
    connect(&check, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&check, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // The server lives in this process, so the wait keeps its event loop turning.
    // -v names the INI it reads and the one it passed over.
    check.start(m_program + QStringLiteral("quorvane-check"), {QStringLiteral("-v")});
    loop.exec();
    Seen seen;
    seen.output = QString::fromUtf8(check.readAllStandardOutput());
    static const QRegularExpression limit(QStringLiteral(R"(MB of (\d+) MB)"));
    seen.limit = limit.match(seen.output).captured(1);
    return seen;
}

void TestSameIni::windowAndCheckUseTheSameIni_data()
{
    QTest::addColumn<IniRow>("row");
    using Beside = IniRow::Beside;
    using Own = IniRow::Own;
    // A shared program folder (mode 1777) with another user's INI that anyone may change.
    QTest::newRow("another user's INI in a shared folder")
        << IniRow {kOtherUser, 0, 01777, Beside::File, kThirdUser, 0666, false, Own::Whole,
               kOwnLimit, QString::fromUtf8("gehört dem Benutzer „1234“")};
    QTest::newRow("root's INI, 0644: read, the user's own over it")
        << IniRow {kOtherUser, 0, 0755, Beside::File, 0, 0644, false, Own::None, kBesideLimit, {}};
    QTest::newRow("root's INI, 0600: unreadable") << IniRow {kOtherUser, 0, 0755, Beside::File, 0,
        0600, false, Own::Whole, kOwnLimit, QString::fromUtf8("lässt sich nicht lesen")};
    QTest::newRow("symlinked INI") << IniRow {kOtherUser, kOtherUser, 0755, Beside::Link,
        kOtherUser, 0600, false, Own::Whole, kOwnLimit, QStringLiteral("symbolischer Link")};
    QTest::newRow("read-only mount") << IniRow {kOtherUser, kOtherUser, 0755, Beside::File,
        kOtherUser, 0600, true, Own::None, kBesideLimit, {}};
    QTest::newRow("own writable INI") << IniRow {kOtherUser, kOtherUser, 0755, Beside::File,
        kOtherUser, 0644, false, Own::Whole, kBesideLimit, {}};
    QTest::newRow("own 0600 INI") << IniRow {kOtherUser, kOtherUser, 0755, Beside::File, kOtherUser,
        0600, false, Own::Whole, kBesideLimit, {}};
    QTest::newRow("administrator's 0644 INI, the user's change over it") << IniRow {
        kOtherUser, 0, 0755, Beside::File, 0, 0644, false, Own::LimitOnly, kOwnLimit, {}};
    QTest::newRow("own INI that others may change") << IniRow {kOtherUser, kOtherUser, 0755,
        Beside::File, kOtherUser, 0664, false, Own::Whole, kOwnLimit, QStringLiteral("0664")};
    QTest::newRow("root's INI in a folder others may write")
        << IniRow {kOtherUser, 0, 0777, Beside::File, 0, 0644, false, Own::Whole, kOwnLimit,
               QStringLiteral("Rechte des Ordners 0777")};
    QTest::newRow("own INI in another user's folder")
        << IniRow {kOtherUser, kThirdUser, 0755, Beside::File, kOtherUser, 0600, false, Own::Whole,
               kOwnLimit, QString::fromUtf8("Ordner gehört dem Benutzer „1234“")};
    QTest::newRow("no INI beside a folder not the user's")
        << IniRow {kOtherUser, 0, 0755, Beside::None, 0, 0600, false, Own::Whole, kOwnLimit, {}};
    QTest::newRow("no INI anywhere")
        << IniRow {kOtherUser, 0, 0755, Beside::None, 0, 0600, false, Own::None, {}, {}};
    // Root runs as the single user of its own program folder.
    QTest::newRow("root's own INI, run as root")
        << IniRow {0, 0, 0755, Beside::File, 0, 0644, false, Own::Whole, kBesideLimit, {}};
    QTest::newRow("another user's INI, run as root")
        << IniRow {0, 0, 0755, Beside::File, kOtherUser, 0600, false, Own::Whole, kOwnLimit,
               QString::fromUtf8("gehört dem Benutzer „nobody“")};
}

void TestSameIni::windowAndCheckUseTheSameIni()
{
    QFETCH(IniRow, row);
    if (!Prepare(row)) {
        if (row.readOnlyMount)
            QSKIP("no tmpfs can be mounted here");
        QFAIL("the folders of the case could not be prepared");
    }

    const Seen window = RunWindow(row.runAs);
    const Seen check = RunCheck(row.runAs);
    QVERIFY2(window.output.contains(QStringLiteral("field0=")), qPrintable(window.output));
    QCOMPARE(window.limit, row.limit);
    QVERIFY2(check.limit == row.limit, qPrintable(check.output));
    if (row.limit.isEmpty())
        QVERIFY2(check.output.contains(QStringLiteral("Keine gespeicherten Einstellungen")),
            qPrintable(check.output));

    // The window says once which file it passed over, and why; the check's -v the same.
    if (row.note.isEmpty()) {
        QVERIFY2(
            !window.status.contains(QStringLiteral("nicht verwendet")), qPrintable(window.status));
        QVERIFY2(
            !check.output.contains(QStringLiteral("nicht verwendet")), qPrintable(check.output));
    } else {
        QVERIFY2(window.status.contains(m_program + kIniFileName), qPrintable(window.status));
        QVERIFY2(window.status.contains(row.note), qPrintable(window.status));
        QVERIFY2(check.output.contains(window.status.trimmed()),
            qPrintable(check.output + QStringLiteral("\n--- window: ") + window.status));
    }
    QVERIFY2(!check.output.contains(kPassword), qPrintable(check.output));
}

// What the user changes over an administrator's INI goes into the user's own INI, field by
// field; the shared file stays as it is, and both programs read the change from then on.
void TestSameIni::changesGoOverASharedIni()
{
    const IniRow row {kOtherUser, 0, 0755, IniRow::Beside::File, 0, 0644, false, IniRow::Own::None,
        kBesideLimit, {}};
    QVERIFY(Prepare(row));
    const QString shared = m_program + kIniFileName;
    const QByteArray sharedBytes = FileBytes(shared);

    Seen window = RunWindow(
        kOtherUser, {QStringLiteral("change"), QStringLiteral("1"), QStringLiteral("1400")});
    QCOMPARE(window.limit, QStringLiteral("1400"));
    QCOMPARE(FileBytes(shared), sharedBytes);
    const QString own = m_home + QStringLiteral("/.config/") + kMakerName + QLatin1Char('/')
        + kProductName + QLatin1Char('/') + kIniFileName;
    QVERIFY(HasIniValue(kIniSection, QStringLiteral("1"), own));
    // The fields left as they were are not copied: a later change of the shared file shows.
    for (const char* key : {"0", "2", "3"})
        QVERIFY2(!HasIniValue(kIniSection, QString::fromLatin1(key), own), key);

    window = RunWindow(kOtherUser);
    QCOMPARE(window.limit, QStringLiteral("1400"));
    QVERIFY2(window.output.contains(QStringLiteral("field0=") + m_server->Authority()),
        qPrintable(window.output));
    const Seen check = RunCheck(kOtherUser);
    QVERIFY2(check.limit == QStringLiteral("1400"), qPrintable(check.output));
}

QUORVANE_TEST_MAIN(TestSameIni, QCoreApplication)
#include "test_same_ini.moc"
