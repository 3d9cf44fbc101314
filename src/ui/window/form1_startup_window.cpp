// What the start-up sets in the window (StartupWindow).
#include "ui/window/form1.h"

#include "ui/desktop/desktop_presence.h"
#include "ui/window/window_password.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// Converts the index to size_t to pick the line edit; start-up passes every value from 0 up to
// kFieldCount - 1 in turn.
void Form1::SetField(FieldIndex index, const QString& text)
{
    m_ui.propTB[size_t(index)]->setText(text);
}

void Form1::LoadPassword(const QString& iniFile, const QString& sharedIniFile)
{
    m_password->Load(iniFile, sharedIniFile);
}

void Form1::UpdateCheckButton()
{
    // While the keyring is still loading, CredentialsComplete counts the password as given, so the
    // button may be on before the field fills; PasswordLoaded runs this again once the load
    // answers.
    m_ui.buttons[CheckButton]->setEnabled(CredentialsComplete());
}

QCheckBox& Form1::OptionBox(Option option)
{
    switch (option) {
    case Option::UsingLAN:
        return *m_ui.usingLANChk;
    case Option::Proxy:
        return *m_ui.proxyChk;
    case Option::AutoStart:
        return *m_ui.autoStartChk;
    case Option::AutoUnload:
        return *m_ui.autoUnloadChk;
    // Chart3D, and any value outside the enum, leaves the switch and gets the 3D chart box, so
    // every path returns a box.
    case Option::Chart3D:
        break;
    }
    return *m_ui.do3DChartChk;
}

void Form1::AddTrayIcon()
{
    m_desktop->AddTrayIcon();
}

void Form1::HideWindow()
{
    m_desktop->HideWindow();
}

void Form1::FocusFirstField()
{
    m_ui.propTB[DomainField]->setFocus();
}
