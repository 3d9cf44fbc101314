#pragma once

class ProgramState;
class Prompts;

// Asks for the proxy's "host:port" until the entry is valid, cancelled, empty or the user
// declines to try again; stores a valid entry.
void EditProxySettings(ProgramState& state, Prompts& prompts);
