// Windows keeps the logon list in the registry and its program folders are protected; other
// platforms have no autostart here. Nothing to refuse on either.
#include "platform/autostart_location.h"

std::optional<QString> AutostartLocationProblem(const QString&)
{
    return std::nullopt;
}
