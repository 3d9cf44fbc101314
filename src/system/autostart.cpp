#include "system/autostart.h"

void InitAutostartOption(QCheckBox&, Prompts&) { }
void SetAutostart(QCheckBox&) { }
