/*
 * Gives this build RouteProbe as its system connection probe.
 */
#include "platform/route_probe.h"
#include "platform/system_connection_probe.h"

std::unique_ptr<ConnectionProbe> CreateSystemProbe()
{
    return std::make_unique<RouteProbe>();
}
