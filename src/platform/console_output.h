#pragma once

// Makes standard output reach the console the program was started from. A Windows window
// program has none of its own, so --help and --version would go nowhere; elsewhere standard
// output is always there and this does nothing.
void UseParentConsole();
