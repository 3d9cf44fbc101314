#pragma once

#include "core/program/document_url.h"

#include <QString>
#include <QUrl>

// Window show modes of the shell; 0 stands for a normal window.
constexpr int kShowNormal = 1;
constexpr int kShowMaximized = 3;

// Hands a file path, web address or mailto link to the desktop, so that the user's default
// program opens it. Does not wait for it. The desktop decides about the window; the show mode
// is a wish that it may not be able to follow. False when the desktop has no program to hand
// it to (no xdg-open, for instance); whether the opened program then shows it is not known.
bool ShellOpen(const QString& document, int showMode);
