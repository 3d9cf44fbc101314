/*
 * POSIX systems answer connection questions through a RouteProbe.
 */
#include "connection/connection_probe.h"
#include "connection/route_probe.h"

std::unique_ptr<ConnectionProbe> CreateSystemProbe()
{
    return std::make_unique<RouteProbe>();
}
