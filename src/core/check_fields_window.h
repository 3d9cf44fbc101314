#pragma once

#include "core/check_settings.h"
#include "core/settings_keys.h"
#include "core/traffic_window.h"

// The settings fields of the headless check, handed to the traffic query in place of the main
// window. There is no status line, chart or window to show: those calls do nothing.
class CheckFieldsWindow final : public TrafficWindow
{
public:
    explicit CheckFieldsWindow(const CheckSettings& settings)
        : m_settings(settings)
    { }

    QString FieldText(int index) const override
    {
        switch (index) {
        case DomainField:
            return m_settings.domain;
        case LimitField:
            return m_settings.limit;
        case LoginField:
            return m_settings.login;
        case PasswordField:
            return m_settings.password;
        default:
            return QString();
        }
    }
    bool CredentialsComplete() const override
    {
        return !m_settings.domain.isEmpty() && !m_settings.login.isEmpty()
            && !m_settings.password.isEmpty();
    }
    void SetStatusText(const QString&) override { }
    void FillTrafficChart(const TrafficRows&, float) override { }
    bool AutoUnloadChecked() const override { return false; }
    bool UseProxyChecked() const override { return m_settings.proxy.inUse; }
    void ShowWindow() override { }
    void UnloadWindow() override { }

private:
    CheckSettings m_settings;
};
