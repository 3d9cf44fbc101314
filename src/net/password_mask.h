#pragma once

#include <QString>

// The text with every occurrence of the password replaced by "***". The server saw the
// password and may echo it; no failure detail shows it.
QString WithoutPassword(QString text, const QString& password);
