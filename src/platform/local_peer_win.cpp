#include "platform/local_peer.h"

// Local servers are named pipes here, which live in no folder; the pipe's access list, set
// by QLocalServer::UserAccessOption, lets only this user connect, so the peer is not asked
// again.
QString PrivateSocketFolder()
{
    return QString();
}

bool IsPrivateFolder(const QString& folder)
{
    Q_UNUSED(folder);
    return false;
}

bool PeerIsThisUser(qintptr socketDescriptor)
{
    Q_UNUSED(socketDescriptor);
    return true;
}
