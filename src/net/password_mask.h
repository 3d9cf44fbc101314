#pragma once

#include <QString>

// What stands in place of a server's text that holds the password.
extern const QString kServerTextLeftOut;

// True when the text holds the password as it is, percent-encoded (once or more, "+" for a
// blank too, UTF-8 or Latin-1 bytes) or in other case.
bool HoldsPassword(const QString& text, const QString& password);

// A text that came from the server (its reason phrase, an echo of the body, a Location) as it
// may be shown: unchanged, or kServerTextLeftOut as a whole when it holds the password. The
// program's own words never go through here, so a short or common password cannot be read
// off where a mask falls in them.
QString MaskedServerText(const QString& text, const QString& password);
