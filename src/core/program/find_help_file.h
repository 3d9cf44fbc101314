#pragma once

#include "core/program/app_path.h"

#include <QString>

// The first local help file that exists, looked for in the program's folder and then in its
// subfolder "hilfe": index.htm, index.html, hilfe.htm, hilfe.html. Empty when there is none.
QString FindHelpFile(const QString& appPath = AppPath());
