// Helper of test_ini_kill: rewrites one key of an INI file over and over, switching between
// an old and a new value, until it is killed. Prints "ready" once the first write is done.
// With "stop-inside" it writes the new value once and stops halfway through writing the
// file's text, prints "inside" and waits there to be killed; with "stop-inside-ini" it stops
// so only in a write into the INI file itself (the in-place write of a locked folder), not
// into a copy or a replacement file.
#include "core/settings/ini_file.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool g_stopInside = false;
QByteArray g_onlyInto; // with "stop-inside-ini": the INI file's resolved path

bool WritesInto(int fd, const QByteArray& path)
{
    char target[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    return length > 0 && QByteArray(target, int(length)) == path;
}

ssize_t RawWrite(int fd, const void* data, size_t size)
{
    return ssize_t(::syscall(SYS_write, fd, data, size));
}

} // namespace

// Defined in the program, this write() comes before the C library's for Qt too. Only the
// file's text starts with its section; the lock file holds a process id.
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    if (g_stopInside && size > 16 && std::memcmp(data, "[common]", 8) == 0
        && (g_onlyInto.isEmpty() || WritesInto(fd, g_onlyInto))) {
        RawWrite(fd, data, size / 2);
        static const char kInside[] = "inside\n";
        RawWrite(STDOUT_FILENO, kInside, sizeof kInside - 1);
        for (;;)
            ::pause();
    }
    return RawWrite(fd, data, size);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4
        && !(args.size() == 5
            && (args[4] == QLatin1String("stop-inside")
                || args[4] == QLatin1String("stop-inside-ini"))))
        return 2;
    const QString& path = args[1];
    const QString values[2] = {args[2], args[3]};
    if (args.size() == 5) {
        if (args[4] == QLatin1String("stop-inside-ini"))
            g_onlyInto = QFile::encodeName(QFileInfo(path).canonicalFilePath());
        g_stopInside = true;
        WriteIniValue(QStringLiteral("common"), QStringLiteral("3"), values[1], path);
        return 3; // the write was not stopped: the file's text never came through write()
    }
    for (unsigned long i = 0;; ++i) {
        WriteIniValue(QStringLiteral("common"), QStringLiteral("3"), values[i % 2], path);
        if (i == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
