#pragma once

#include <QIcon>

// The tray icon's warning variant: the same drawing with a red badge and a white "!" in its
// lower right quarter, drawn at every size the tray may ask for.
QIcon WarningIcon(const QIcon& base);
