/*
 * Opens the file once and judges the opened descriptor with fstat, so the checks and the read
 * concern the same file. It reads at most maxBytes bytes, and only when neither the group nor
 * others have any read or write bit.
 */
#include "platform/private_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PrivateFileRead ReadPrivateFile(const QString& path, qint64 maxBytes)
{
    PrivateFileRead read;
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return read;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.result = PrivateFileRead::Result::NotAFile;
    } else if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        read.result = PrivateFileRead::Result::OthersMayRead;
    } else if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        read.result = PrivateFileRead::Result::OthersMayWrite;
    } else {
        // The buffer is sized for the full maximum and cut back afterwards to what actually
        // arrived.
        read.bytes.resize(maxBytes);
        qint64 total = 0;
        while (total < maxBytes) {
            const ssize_t got = ::read(fd, read.bytes.data() + total, size_t(maxBytes - total));
            // Zero (end of file) or an error ends the loop, keeping the bytes read so far.
            if (got <= 0)
                break;
            total += got;
        }
        read.bytes.truncate(total);
        read.result = PrivateFileRead::Result::Read;
    }
    ::close(fd);
    return read;
}
