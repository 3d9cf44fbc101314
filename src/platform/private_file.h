#pragma once

#include <QByteArray>
#include <QString>

// A file that holds a secret, such as the check's password file, read only when it is a
// regular file that no one but its owner may read or write (a file others may write could be
// given a password of their choosing).
struct PrivateFileRead
{
    enum class Result { Read, Unreadable, NotAFile, OthersMayRead, OthersMayWrite };
    Result result = Result::Unreadable;
    QByteArray bytes; // at most the bytes asked for; empty unless Read
};

// Opens without blocking (a FIFO answers at once) and judges the opened file, so that no
// other file can be put in its place between the look and the read. Where the system has no
// owner modes (Windows), only "regular file" is judged.
PrivateFileRead ReadPrivateFile(const QString& path, qint64 maxBytes);
