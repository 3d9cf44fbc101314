#pragma once

#include "net/page_transfer.h"

// The transfer on libcurl, linked in: for the headless check, the tests, and a window built
// without the transfer module.
std::unique_ptr<PageTransfer> DirectTransfer();
