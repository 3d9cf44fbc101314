#pragma once

#include "core/program/app_path.h"
#include "core/program/find_help_file.h"

#include <QString>

class Prompts;

// Opens the local help of the program in appPath, or says that there is none, or where it is
// when the desktop has no program to open it with (also when its opener reports so later, from
// the event loop: prompts must outlive the opener).
void ShowHelp(Prompts& prompts, const QString& appPath = AppPath());
// The maker's web site, maximized.
void OpenMakerSite();
// The partner magazine's web site, in a normal window.
void OpenPartnerSite();
