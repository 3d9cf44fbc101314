#include "core/program/module_entry.h"

#include <QCoreApplication>
#include <QLibrary>

QString ModuleBesideProgram(const char* file)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(file);
}

QFunctionPointer ModuleEntry(const QString& path, const char* symbol)
{
    // The QLibrary goes, the library stays: it is unloaded only by an explicit unload().
    QLibrary module(path);
    return module.resolve(symbol);
}
