#pragma once

#include "core/window/prompts.h"

#include <QList>
#include <QPair>

// Answers every box with OK and remembers what was shown.
class RecordingPrompts : public Prompts
{
public:
    Answer Message(const QString& text, Icon icon, Buttons) override
    {
        messages.append({text, icon});
        return Answer::Ok;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }

    QList<QPair<QString, Icon>> messages;
};
