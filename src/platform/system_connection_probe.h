#pragma once

#include "core/connection/connection_probe.h"

#include <memory>

// The probe of the platform the program runs on.
std::unique_ptr<ConnectionProbe> CreateSystemProbe();
