#pragma once

#include <QStringList>

// The layout of the history file, numbered in PRAGMA user_version. A new file is version 0;
// each version has the statements that lead to it from the one before, so that a file of
// any earlier version is brought up to date step by step, and a file of a later version (a
// newer program) is left alone.
inline constexpr int kHistorySchemaVersion = 1;

// The statements that turn version `version - 1` into `version` (1 … kHistorySchemaVersion).
QStringList HistoryMigration(int version);
