/*
 * EditProxySettings does nothing here; state and prompts stay untouched.
 */
#include "query/proxy_dialog.h"

void EditProxySettings(ProgramState&, Prompts&) { }
