#pragma once

#include <QByteArray>
#include <QtGlobal>

// What a start and the running copy say to each other, and how long each waits; the same on
// every platform.
namespace SingleInstanceWire {

inline const QByteArray kShowCommand = QByteArrayLiteral("show\n");
// Anything longer than a command is not from a copy of this program.
constexpr qint64 kLongestCommand = 16;
constexpr int kConnectMs = 1000;
// A copy that has just taken the lock listens a moment later; this long it is waited for.
constexpr qint64 kListenWaitMs = 1000;
// A lock that cannot be read may be one being written this instant; after this long it is not.
constexpr qint64 kUnreadableLockMs = 500;
constexpr unsigned long kPollMs = 25;
// A connection that says nothing is dropped after this long.
constexpr int kIdleMs = 5000;

} // namespace SingleInstanceWire
