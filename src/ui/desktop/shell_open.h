#pragma once

#include "core/program/document_url.h"

#include <QString>
#include <QUrl>

#include <functional>

// Window show modes of the shell; 0 stands for a normal window.
constexpr int kShowNormal = 1;
constexpr int kShowMaximized = 3;

// Hands a file path, web address or mailto link to the desktop, so that the user's default
// program opens it. Does not wait for it. The desktop decides about the window; the show mode
// is a wish that it may not be able to follow. False when the desktop has no program to hand
// it to (no xdg-open, for instance); whether the opened program then shows it is not known.
bool ShellOpen(const QString& document, int showMode);

// As ShellOpen with a normal window, for a document whose opening the user waits for: where the
// desktop's opener is xdg-open, which may be there and still find no program ("no method
// available"), `failed` is called later from the event loop when it could not be started or
// ended with a failure. False (and no call) where the desktop has no opener at all.
bool ShellOpenWatched(const QString& document, std::function<void()> failed);
