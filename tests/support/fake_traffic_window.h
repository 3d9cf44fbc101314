#pragma once

#include "core/window/traffic_window.h"

#include <QList>
#include <QStringList>

// The main window as what follows a check sees it, recording what is done to it.
class FakeTrafficWindow final : public TrafficWindow
{
public:
    struct Fill
    {
        TrafficRows rows;
        float limit = 0;
    };

    bool autoUnload = false;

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
