/*
 * Defines ShowHelp and the two web-site openers declared in help_links.h.
 */
#include "system/help_links.h"

void ShowHelp(Prompts&) { }
void OpenMakerSite() { }
void OpenPartnerSite() { }
