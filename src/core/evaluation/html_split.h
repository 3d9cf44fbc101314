#pragma once

#include <QString>
#include <QStringList>

// What SplitUnsplitHtmlString does. An enum class, so that no other mode can be asked for
// and the "unknown mode" case cannot arise.
enum class HtmlSplitMode {
    Split, // html -> tags and texts
    Join, // tags and texts -> html
};

// Split: html is cut at every "<" into pieces 0..m; tags(i) is "<inside>" of piece i (empty
// when the piece holds no ">"), texts(i) the text after that tag up to the next "<" (for i = 0
// the text before the first "<"). Text after a second ">" in a piece is dropped.
// Join: html becomes tags(0) texts(0) tags(1) texts(1) ...
void SplitUnsplitHtmlString(
    QString& html, QStringList& tags, QStringList& texts, HtmlSplitMode mode);
