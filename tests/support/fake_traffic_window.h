#pragma once

#include "core/window/traffic_window.h"

#include <QList>
#include <QStringList>

#include <array>

// The main window as what follows a check sees it, recording what is done to it. Its fields
// are what a test's request is built from (support/query_run.h).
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

    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void FillTrafficChart(const TrafficRows& rows, float limit) override
    {
        fills.append(Fill {rows, limit});
    }
    bool AutoUnloadChecked() const override { return autoUnload; }
    void ShowWindow() override { ++showCount; }
    void UnloadWindow() override { ++unloadCount; }

    QString StatusText() const { return statusTexts.isEmpty() ? QString() : statusTexts.last(); }
};
