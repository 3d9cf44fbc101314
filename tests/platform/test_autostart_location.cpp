/*
 * Checks that AutostartLocationProblem refuses a program path whose file or folders other users
 * could change, and accepts one in a folder only this user controls. Each data row names a place.
 * The test function builds that place under a fresh folder from MakeAutostartPlace, puts an empty
 * owner-only program file there, and changes modes or owner as the row needs. It then compares
 * whether a problem text came back with the row's expectation, and every refusal text must start
 * with the same German prefix.
 */
#include "platform/autostart_location.h"
#include "support/autostart_place.h"
#include "support/isolated_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the folder and any missing parents, then an empty file named quorvane in it with mode
// 0700. Returns its path, or an empty string when the file cannot be opened, which the caller's
// nonempty check turns into a failure.
QString MakeProgram(const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/quorvane");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class TestAutostartLocation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placesOthersControlAreRefused_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("refused");
        QTest::newRow("own folder of the build") << QStringLiteral("own") << false;
        QTest::newRow("temporary folder, as make demo") << QStringLiteral("temp") << true;
        QTest::newRow("/var/tmp") << QStringLiteral("vartmp") << true;
        QTest::newRow("folder everyone can write") << QStringLiteral("world") << true;
        QTest::newRow("folder below one everyone can write")
            << QStringLiteral("world-parent") << true;
        QTest::newRow("sticky folder everyone can write, own subfolder")
            << QStringLiteral("sticky") << false;
        QTest::newRow("folder of another user") << QStringLiteral("other-owner") << true;
        QTest::newRow("program file everyone can write") << QStringLiteral("world-file") << true;
        QTest::newRow("percent sign in the path") << QStringLiteral("percent") << true;
        QTest::newRow("program file missing") << QStringLiteral("missing") << true;
    }
    void placesOthersControlAreRefused()
    {
        QFETCH(QString, place);
        QFETCH(bool, refused);
        // A folder of the test's own that is no temporary one, wherever the build tree lies.
        const std::unique_ptr<QTemporaryDir> own = MakeAutostartPlace();
        QVERIFY2(own, "no folder of its own below the user's home (see autostart_place.h)");
        const QTemporaryDir& base = *own;
        // Keeps a temporary folder alive until the test function returns, so the program inside
        // still exists when it is checked; QTemporaryDir removes it then.
        std::unique_ptr<QTemporaryDir> temp;
        QString program;
        const QString inBase = base.path() + QStringLiteral("/prog");
        if (place == QLatin1String("own")) {
            program = MakeProgram(inBase);
        } else if (place == QLatin1String("temp")) {
            temp = std::make_unique<QTemporaryDir>(
                QDir::tempPath() + QStringLiteral("/quorvane-demo.XXXXXX"));
            program = MakeProgram(temp->path());
        } else if (place == QLatin1String("vartmp")) {
            temp = std::make_unique<QTemporaryDir>(QStringLiteral("/var/tmp/quorvane-XXXXXX"));
            program = MakeProgram(temp->path());
        } else if (place == QLatin1String("world") || place == QLatin1String("world-parent")
            || place == QLatin1String("sticky")) {
            program = MakeProgram(inBase + QStringLiteral("/unten"));
            const QString world
                = place == QLatin1String("world") ? inBase + QStringLiteral("/unten") : inBase;
            QCOMPARE(::chmod(QFile::encodeName(world).constData(), 0777), 0);
            if (place == QLatin1String("sticky"))
                QCOMPARE(::chmod(QFile::encodeName(world).constData(), 01777), 0);
        } else if (place == QLatin1String("other-owner")) {
            program = MakeProgram(inBase);
            // The program file is made before the skip, so without root the row ends here
            // unchecked.
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QCOMPARE(::chown(QFile::encodeName(inBase).constData(), 65534, 65534), 0);
        } else if (place == QLatin1String("world-file")) {
            program = MakeProgram(inBase);
            QCOMPARE(::chmod(QFile::encodeName(program).constData(), 0777), 0);
        } else if (place == QLatin1String("percent")) {
            program = MakeProgram(base.path() + QStringLiteral("/100%"));
        } else {
            // No file is created, so the path is nonempty yet names nothing on disk, and not even
            // its folder prog exists.
            program = inBase + QStringLiteral("/fehlt");
        }
        QVERIFY(!program.isEmpty());

        const std::optional<QString> problem = AutostartLocationProblem(program);
        QCOMPARE(bool(problem), refused);
        if (problem)
            QVERIFY2(problem->startsWith(QStringLiteral("Autostart ist nicht möglich: ")),
                qPrintable(*problem));
    }
};

QUORVANE_TEST_MAIN(TestAutostartLocation, QCoreApplication)
#include "test_autostart_location.moc"
