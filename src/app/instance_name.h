#pragma once

#include <QString>

// The local server name of the running copy: one per user and desktop session. A folder only
// the user can enter (PrivateSocketFolder) keeps other users from taking the name first;
// without one (Windows' named pipes) the name is a plain one in the system's namespace.
QString InstanceServerName(const QString& folder, const QString& user, const QString& session);
