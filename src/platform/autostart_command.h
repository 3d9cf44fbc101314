#pragma once

#include "core/program/product.h"

#include <QString>

// The program file itself: on Windows its folder, base name and ".exe"; elsewhere the real file.
QString ExeFilePath();

// The autostart command of this platform for the program file, with the path quoted so that a
// path with blanks cannot start another program.
QString AutostartCommandLine(const QString& exePath);

// "C:\Program Files\Quorvane\Quorvane.exe" /AUTOSTART
QString WindowsAutostartCommand(const QString& exePath);
// The same as a desktop entry's Exec command.
QString DesktopExecAutostartCommand(const QString& exePath);
// One argument of an Exec command, quoted by the desktop-entry rules: in double quotes, with
// " ` $ \ escaped by a backslash and % doubled.
QString QuoteDesktopExecArgument(const QString& argument);
