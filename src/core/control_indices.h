#pragma once

// Indices of the main window's command buttons `Btn`; the gaps are as on the design.
enum ButtonIndex {
    CheckButton = 0, // "&Prüfen"
    HideButton = 1, // "&Ausblenden"
    InfoButton = 20, // "&Info"
    HelpButton = 21, // "&Hilfe"
    EndButton = 22, // "&Ende"
};

// How much the system's Internet components can tell (ConnectionProbe::ComponentLevel).
enum InternetLevel {
    NoInternetComponents = 0, // too old: the program cannot run
    OnlineStateOnly = 4, // online or not, no connection name
    OnlineStateAndName = 5, // online or not, and the connection's name
};
