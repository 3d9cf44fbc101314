#pragma once

#include "util/app_path.h"

#include <QString>

class Prompts;

// The first local help file that exists, looked for in the program's folder and then in its
// subfolder "hilfe": index.htm, index.html, hilfe.htm, hilfe.html. Empty when there is none.
QString FindHelpFile(const QString& appPath = AppPath());

// Opens the local help of the program in appPath, or says that there is none.
void ShowHelp(Prompts& prompts, const QString& appPath = AppPath());
// The maker's web site, maximized.
void OpenMakerSite();
// The partner magazine's web site, in a normal window.
void OpenPartnerSite();
