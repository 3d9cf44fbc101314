#pragma once

#include <QString>

// Who owns a file or folder and who else may change it, as far as the system tells. The path
// itself is looked at: a symbolic link is reported as a link, not followed.
struct PathOwner
{
    bool exists = false;
    bool link = false;
    bool regularFile = false;
    bool folder = false;
    bool ownedByUser = false; // the user this program runs as
    bool ownedByAdministrator = false; // root
    QString ownerName; // for messages: the user name, or the number where it has none
    bool othersMayWrite = false; // the group's or everyone's write permission is set
    bool sticky = false; // a folder in which only an entry's owner may remove or replace it
    bool userMayRead = false;
    bool userMayWrite = false; // false on a read-only mount too
    QString permissions; // "0644", for messages; empty where the system has no such bits
};

PathOwner InspectPath(const QString& path);
