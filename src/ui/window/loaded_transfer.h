#pragma once

#include "net/page_transfer.h"

// The window's transfer: from the transfer module beside the program, loaded on the first call
// and kept for the program's lifetime. Where the module is missing or broken, a transfer that
// fails every check with the reason, so that the status line says what is wrong.
std::unique_ptr<PageTransfer> LoadedTransfer();

// The same from the module file given, loaded anew; for the tests.
std::unique_ptr<PageTransfer> TransferFromModule(const QString& moduleFile);
