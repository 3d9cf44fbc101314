/*
 * Holds the definition of ShowAboutDialog declared in its header.
 */
#include "about/about_dialog.h"

void ShowAboutDialog() { }
