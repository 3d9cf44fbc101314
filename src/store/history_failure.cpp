/*
 * Maps SQLite result codes onto HistoryFailure, gives each failure a German reason and says which
 * failures warrant moving the file aside. Extended codes are reduced to their primary code first,
 * so all of them share one mapping.
 */
#include "store/history_failure.h"

namespace {

// SQLite's primary result codes (sqlite3.h); the extended ones carry them in the low byte.
constexpr int kPerm = 3;
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCantOpen = 14;
constexpr int kNotADatabase = 26;

} // namespace

HistoryFailure HistoryFailureFromCode(int sqliteCode)
{
    // Only the low byte counts: 267 & 0xFF is 11, so it is handled as kCorrupt and gives Damaged.
    switch (sqliteCode & 0xFF) {
    case kCorrupt:
    case kNotADatabase:
        return HistoryFailure::Damaged;
    case kPerm:
    case kReadOnly:
    case kCantOpen:
        return HistoryFailure::Unwritable;
    case kBusy:
    case kLocked:
        return HistoryFailure::Busy;
    case kFull:
        return HistoryFailure::Full;
    // Any other primary code gives Other.
    default:
        return HistoryFailure::Other;
    }
}

QString HistoryFailureReason(HistoryFailure failure)
{
    switch (failure) {
    case HistoryFailure::Damaged:
        return QStringLiteral("Datei beschädigt");
    case HistoryFailure::Unwritable:
        return QStringLiteral("keine Schreibrechte");
    case HistoryFailure::Busy:
        return QStringLiteral("Datei ist belegt");
    case HistoryFailure::Full:
        return QStringLiteral("Datenträger voll");
    case HistoryFailure::Newer:
        return QStringLiteral("Datei stammt von einer neueren Programmversion");
    case HistoryFailure::NoDriver:
        return QStringLiteral("SQLite-Treiber fehlt");
    case HistoryFailure::Other:
        break;
    }
    // Other, and any value outside the enumerators, share the generic reason.
    return QStringLiteral("Lese- oder Schreibfehler");
}

bool HistoryFailureMovesFileAside(HistoryFailure failure)
{
    // Busy, Full, Newer, NoDriver and Other keep the file where it is.
    return failure == HistoryFailure::Damaged || failure == HistoryFailure::Unwritable;
}
