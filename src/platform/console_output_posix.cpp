/*
 * Standard output already reaches the starting terminal here, so nothing is needed.
 */
#include "platform/console_output.h"

void UseParentConsole() { }
