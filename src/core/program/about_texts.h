#pragma once

#include <QSize>
#include <QString>

// The about dialog's caption: "Info über Quorvane".
QString AboutCaption();
// Name, version, description, an empty line and the closing remark with the maker's site in
// capitals. The ampersand of "1&1" stands as one character: the label shows no access keys.
QString AboutInfoText();
// mailto link to the support address with a subject naming program, version and system, as
// in "… unter Windows 5.1.2600" or "… unter Linux 6.1.0".
QString SupportMailLink(const QString& osName, const QString& osVersion);
// The maker's update check for this program, version and system, entirely in lower case.
QString UpdateCheckAddress(const QString& windowsVersion);
// True when a screen of that many pixels is too small to centre the dialog: it then goes to the
// top-left corner.
bool AboutDialogGoesToCorner(const QSize& screenPixels);
