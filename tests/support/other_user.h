#pragma once

#include <QProcess>

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

// "nobody" on Debian: the second user of the tests that run a helper as someone else.
inline constexpr uid_t kOtherUser = 65534;

// Only root can start a process as another user or give a file away; the tests run as root.
inline bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// The process starts as the user (with the group of the same number and no other groups).
inline void StartAsUser(QProcess& process, uid_t user)
{
    process.setChildProcessModifier([user] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(user) != 0)
            ::_exit(127);
    });
}
