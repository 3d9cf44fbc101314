#pragma once

#include "platform/autostart_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

// Ticking "Auto&start" is refused for a program in a temporary or shared folder, and a build
// tree may lie in one (a clone below /tmp). The autostart tests therefore put their program
// files into a folder of their own below the user's home: the one the passwd file names,
// since each test moves HOME into a temporary folder.
inline QString AutostartPlaceBase()
{
    const passwd* user = ::getpwuid(::geteuid());
    if (!user || !user->pw_dir || !*user->pw_dir)
        return {};
    const QString cache = QFile::decodeName(user->pw_dir) + QStringLiteral("/.cache");
    return QDir().mkpath(cache) ? cache : QString();
}

// A fresh folder below AutostartPlaceBase(), removed with the object; null when none can be
// made.
inline std::unique_ptr<QTemporaryDir> MakeAutostartPlace()
{
    const QString base = AutostartPlaceBase();
    if (base.isEmpty())
        return nullptr;
    auto place = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quorvane-test-XXXXXX"));
    return place->isValid() ? std::move(place) : nullptr;
}

// Runs this test program again from a copy in such a folder, with the same arguments, and
// gives its exit status; the folder goes once it has ended. Nothing in the copy itself, or
// when no copy could be placed there (the tests then fail with the reason).
inline std::optional<int> RunFromAutostartPlace(char** argv)
{
    static const char kCopyVariable[] = "QUORVANE_TEST_PROGRAM_COPY";
    if (qEnvironmentVariableIsSet(kCopyVariable))
        return std::nullopt;
    const std::unique_ptr<QTemporaryDir> place = MakeAutostartPlace();
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!place || self.isEmpty())
        return std::nullopt;
    const QString copy = place->filePath(QFileInfo(self).fileName());
    QByteArray copyName = QFile::encodeName(copy);
    // A hard link where the build tree shares the home's file system, else a copy.
    if (::link(QFile::encodeName(self).constData(), copyName.constData()) != 0
        && !QFile::copy(self, copy))
        return std::nullopt;
    if (AutostartLocationProblem(copy))
        return std::nullopt;
    qputenv(kCopyVariable, "1");
    const pid_t child = ::fork();
    if (child == 0) {
        argv[0] = copyName.data();
        ::execv(copyName.constData(), argv);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Like QUORVANE_TEST_MAIN, with the tests run from a copy in a folder of their own.
#define QUORVANE_TEST_MAIN_FROM_AUTOSTART_PLACE(TestClass, AppClass)                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        if (const std::optional<int> status = RunFromAutostartPlace(argv))                         \
            return *status;                                                                        \
        QUORVANE_RUN_TESTS(TestClass, AppClass)                                                    \
    }

// A case that ticks the box for this very program: it must run from such a place.
#define QUORVANE_REQUIRE_AUTOSTART_PLACE()                                                         \
    do {                                                                                           \
        if (const std::optional<QString> problem                                                   \
            = AutostartLocationProblem(QCoreApplication::applicationFilePath()))                   \
            QFAIL(qPrintable(QStringLiteral("no folder of its own outside temporary folders "      \
                                            "for the test program (see autostart_place.h): ")      \
                + *problem));                                                                      \
    } while (false)
