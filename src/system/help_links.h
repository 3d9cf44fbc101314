#pragma once

class Prompts;

// Opens the local help, or says that there is none.
void ShowHelp(Prompts& prompts);
// The maker's web site, maximized.
void OpenMakerSite();
// The partner magazine's web site, in a normal window.
void OpenPartnerSite();
