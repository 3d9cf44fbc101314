#pragma once

#include <QString>

// Why the history file could not be used, as far as it decides what to do about it.
enum class HistoryFailure {
    Damaged, // not a database or corrupt: moved aside, started fresh
    Unwritable, // the file or its folder refuses writing: moved aside if possible
    Busy, // another program held it beyond the busy timeout: left alone
    Full, // no space left: left alone
    Newer, // written by a newer version of the program: left alone
    NoDriver, // Qt's SQLite driver is missing
    Other, // anything else (an I/O error): left alone
};

// The failure an SQLite result code (primary or extended) stands for.
HistoryFailure HistoryFailureFromCode(int sqliteCode);

// The reason in German, to follow "Verlauf konnte nicht gespeichert werden: ".
QString HistoryFailureReason(HistoryFailure failure);

// Whether moving the file aside and starting afresh can help.
bool HistoryFailureMovesFileAside(HistoryFailure failure);
