#pragma once

// The settings fields PropTB(0) to PropTB(3); their INI keys are "0" to "3" (FieldSetting).
enum FieldIndex { DomainField = 0, LimitField = 1, LoginField = 2, PasswordField = 3 };
inline constexpr int kFieldCount = 4;

// Indices of the main window's command buttons `Btn`; the gaps are as on the design.
enum ButtonIndex {
    CheckButton = 0, // "&Prüfen"
    HideButton = 1, // "&Ausblenden"
    InfoButton = 20, // "&Info"
    HelpButton = 21, // "&Hilfe"
    EndButton = 22, // "&Ende"
};

// Every command button, in the design's order.
inline constexpr ButtonIndex kCommandButtons[]
    = {CheckButton, HideButton, InfoButton, HelpButton, EndButton};
