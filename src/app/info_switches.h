#pragma once

#include <optional>

// Answers --help, -h, --version and -V on standard output before any window system is touched,
// so they work without a display. Returns the exit code when the program is to end.
std::optional<int> AnswerInfoSwitches(int argc, char** argv);
