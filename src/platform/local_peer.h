#pragma once

#include <QString>
#include <QtGlobal>

// A folder for the single instance's socket that only this user can enter: the runtime folder
// when it is the user's own and closed to others, or else a folder of the user's own created
// for it (in the temporary folder, then in the home folder), checked for owner and mode
// before use. Empty where local servers need no folder (Windows' named pipes) or none could
// be had.
QString PrivateSocketFolder();

// The folder as PrivateSocketFolder() accepts it: a real folder (no link), owned by this user,
// entered, read or written by no one else.
bool IsPrivateFolder(const QString& folder);

// True when the other end of a connected local socket (its native descriptor) runs as this
// user. Asked on both sides before a byte is exchanged.
bool PeerIsThisUser(qintptr socketDescriptor);
