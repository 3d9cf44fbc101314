#pragma once

#include <QString>
#include <QtGlobal>

// The modules beside the program (the charts, the transfer) are loaded by one rule: only from
// the program's own folder, wherever the program was started from; on first use, by the
// caller; and never unloaded, since what they make may live as long as the program.

// The path of a module file beside the program.
QString ModuleBesideProgram(const char* file);

// The entry point symbol of the module at path; null when it is missing or cannot be loaded.
QFunctionPointer ModuleEntry(const QString& path, const char* symbol);
