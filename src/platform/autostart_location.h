#pragma once

#include <QString>

#include <optional>

// Why the program file must not be started at logon from where it lies, as a German message;
// nothing when the place is fine. An entry for a program in a temporary folder (deleted
// again, and the name free for anyone) or in a folder other users can write would let another
// user put a program of their own there and have it started at the next logon.
std::optional<QString> AutostartLocationProblem(const QString& programFile);
