#pragma once

class ConnectionProbe;
class ProgramState;
class Prompts;
class QString;
class StartupWindow;

// The program's start-up, run by the main window's Form_Load in its fixed order: the window's
// title, banner, layout and placement; the internet components; the stored fields and options; the
// autostart decision; the tray icon; then the window hidden or shown.
class StartupLoader final
{
public:
    StartupLoader(
        StartupWindow& window, ProgramState& state, Prompts& prompts, const ConnectionProbe& probe);

    // False when the program must end at once.
    bool Run(const QString& commandLine);

private:
    void LayOutWindow();
    // Says so and gives false when the system lacks them.
    bool InternetComponentsPresent();
    void ReadFields();
    void ReadOptions();
    void Appear();

    StartupWindow& m_window;
    ProgramState& m_state;
    Prompts& m_prompts;
    const ConnectionProbe& m_probe;
};
