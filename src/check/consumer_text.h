#pragma once

#include <QString>

// Text from outside (page labels, server words, the domain as typed) made safe for whatever
// parses the check's outputs: lone surrogates become U+FFFD, so the UTF-8 is valid; line
// breaks and separators (CR, LF, VT, FF, NEL, U+2028, U+2029) and tabs become a blank; other
// control characters (NUL, ESC, DEL, C1) become U+FFFD.
QString ConsumerText(const QString& text);

// A month's label for the outputs: without its surrounding blanks, made safe as above, and
// cut as the chart cuts it (63 characters and "…" when longer than 64).
QString ConsumerLabel(const QString& label);
