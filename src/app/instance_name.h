#pragma once

#include <QString>

// The local server name of the running copy: one per user and desktop session. A folder of
// the user's own (the runtime folder) keeps other users from taking the name first; without
// one the name is a plain one in the system's namespace.
QString InstanceServerName(const QString& folder, const QString& user, const QString& session);
