#pragma once

#include "net/page_transfer.h"

// The transfer module (quorvane_transfer) holds the transfer on libcurl with what it pulls in
// (TLS, Qt Network for the system's proxy). The window loads it when its first check starts, so
// an idle window maps none of it. Its one entry point makes a transfer the caller owns.
using CreatePageTransferFunction = PageTransfer* (*)();
inline constexpr char kCreatePageTransferSymbol[] = "QuorvaneCreatePageTransfer";
