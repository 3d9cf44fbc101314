#pragma once

// How much the system's Internet components can tell (ConnectionProbe::ComponentLevel).
enum InternetLevel {
    NoInternetComponents = 0, // too old: the program cannot run
    OnlineStateOnly = 4, // online or not, no connection name
    OnlineStateAndName = 5, // online or not, and the connection's name
};
