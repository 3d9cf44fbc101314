#pragma once

class ConnectionProbe;
class Form1;
class Prompts;
class QString;
struct ProgramState;

// The program's start-up, run by Form1::Form_Load in its fixed order: the window's title,
// banner, layout and placement; the internet components; the stored fields and options; the
// autostart decision; the tray icon; then the window hidden or shown.
class StartupLoader final
{
public:
    StartupLoader(
        Form1& window, ProgramState& state, Prompts& prompts, const ConnectionProbe& probe);

    // False when the program must end at once.
    bool Run(const QString& commandLine);

private:
    void LayOutWindow();
    // Says so and gives false when the system lacks them.
    bool InternetComponentsPresent();
    void ReadFields();
    void ReadOptions();
    void Appear();

    Form1& m_window;
    ProgramState& m_state;
    Prompts& m_prompts;
    const ConnectionProbe& m_probe;
};
