#pragma once

#include "core/traffic_window.h"

#include <QList>
#include <QStringList>
#include <array>

// The main window as the traffic query sees it, recording what the query does to it.
class FakeTrafficWindow final : public TrafficWindow
{
public:
    struct Fill
    {
        TrafficRows rows;
        float limit = 0;
    };

    std::array<QString, 4> fields; // domain, limit, login, password
    bool autoUnload = false;
    bool useProxy = false;

    QStringList statusTexts; // every text set, in order
    QList<Fill> fills;
    int showCount = 0;
    int unloadCount = 0;

    QString FieldText(int index) const override { return fields.at(size_t(index)); }
    bool CredentialsComplete() const override
    {
        return !fields[0].isEmpty() && !fields[2].isEmpty() && !fields[3].isEmpty();
    }
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void FillTrafficChart(const TrafficRows& rows, float limit) override
    {
        fills.append(Fill {rows, limit});
    }
    bool AutoUnloadChecked() const override { return autoUnload; }
    bool UseProxyChecked() const override { return useProxy; }
    void ShowWindow() override { ++showCount; }
    void UnloadWindow() override { ++unloadCount; }

    QString StatusText() const { return statusTexts.isEmpty() ? QString() : statusTexts.last(); }
};
