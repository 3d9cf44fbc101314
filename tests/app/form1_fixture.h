/*
 * Test doubles: RecordingPrompts keeps every message and input prompt and answers from queues that
 * a test fills beforehand; StaticProbe reports a set component level and connection state and
 * counts how often the connection was asked for.
 */
#pragma once

#include "app/prompts.h"
#include "connection/connection_probe.h"

#include <QList>
#include <QQueue>

// Records every box and answers from a queue (Yes/Ok when empty, Cancel for input boxes).
class RecordingPrompts final : public Prompts {
public:
    struct Shown {
        QString text;
        Icon icon;
        Buttons buttons;
    };
    QList<Shown> messages;
    QStringList inputPrompts;
    QQueue<Answer> answers;
    QQueue<QString> inputs;

    Answer Message(const QString& text, Icon icon, Buttons buttons) override
    {
        messages.append({text, icon, buttons});
        if (!answers.isEmpty())
            return answers.dequeue();
        // With the queue empty, a Yes/No box gets Yes and every other box gets Ok.
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString InputBox(const QString& prompt, const QString&, const QString&) override
    {
        inputPrompts.append(prompt);
        return inputs.isEmpty() ? QString() : inputs.dequeue();
    }
};

class StaticProbe final : public ConnectionProbe {
public:
    int level = 5;
    bool online = false;
    QString name;
    // Mutable so that the const Connected can count its calls.
    mutable int asked = 0;

    int ComponentLevel() const override { return level; }
    bool Connected(QString* connectionName) const override
    {
        ++asked;
        if (connectionName != nullptr)
            *connectionName = name;
        return online;
    }
};
