#pragma once

// Opens the about dialog modeless and without owner; an open one is not loaded again.
void ShowAboutDialog();
