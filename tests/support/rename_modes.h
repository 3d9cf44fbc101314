#pragma once

#include <QList>
#include <QString>

// A test program that links rename_modes.cpp sees every rename() of its process, Qt's included:
// the permission bits the file had at the moment it was renamed into place. That moment is
// what a final chmod cannot take back.
struct RenamedFile
{
    QString target;
    unsigned mode = 0;
};

// The renames since the last call, oldest first.
QList<RenamedFile> TakeRenamedFiles();
