#pragma once

#include "core/window/prompts.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

// Prompts that answer from a script and remember what was shown. Without a queued answer a
// message box gets OK (or No when it asks Yes/No) and an input box is cancelled.
class ScriptedPrompts final : public Prompts
{
public:
    struct Shown
    {
        bool isInput = false;
        QString text; // message text or input prompt
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString title; // input boxes only
        QString defaultText; // input boxes only
        QString details; // behind the "Details" button
    };

    QList<Answer> answers;
    QStringList inputs;
    QList<Shown> shown;
    // Runs while a box is "open", as the event loop would run other handlers then.
    std::function<void()> whileOpen;

    Answer Message(const QString& text, Icon icon, Buttons buttons = Buttons::Ok) override
    {
        shown.append(Shown {false, text, icon, buttons, {}, {}, {}});
        RunWhileOpen();
        if (!answers.isEmpty())
            return answers.takeFirst();
        // Without a script the default button answers, as Enter would.
        if (buttons == Buttons::YesNo)
            return Answer::No;
        return buttons == Buttons::YesNoDefaultYes ? Answer::Yes : Answer::Ok;
    }

    Answer MessageWithDetails(const QString& text, Icon icon, const QString& details) override
    {
        // Recorded before the box "opens", so the hook sees it as it sees the text.
        shown.append(Shown {false, text, icon, Buttons::Ok, {}, {}, details});
        RunWhileOpen();
        return answers.isEmpty() ? Answer::Ok : answers.takeFirst();
    }

    QString InputBox(
        const QString& prompt, const QString& title, const QString& defaultText) override
    {
        shown.append(Shown {true, prompt, Icon::None, Buttons::Ok, title, defaultText, {}});
        RunWhileOpen();
        return inputs.isEmpty() ? QString() : inputs.takeFirst();
    }

    QList<Shown> Messages() const
    {
        QList<Shown> messages;
        for (const Shown& s : shown) {
            if (!s.isInput)
                messages.append(s);
        }
        return messages;
    }

private:
    void RunWhileOpen()
    {
        if (!whileOpen)
            return;
        // Once only: a nested box must not run the hook again.
        const std::function<void()> hook = std::exchange(whileOpen, nullptr);
        hook();
    }
};
