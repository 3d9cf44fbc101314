#pragma once

#include <QString>

// Message boxes and the text-input box, behind an interface so that tests can answer them.
// Every box carries the program's title "Quorvane" as its caption.
class Prompts
{
public:
    enum class Icon { None, Critical, Question, Warning, Information };
    // With YesNo, No is the default button (the closing question); YesNoDefaultYes for the
    // questions where trying again is the likely answer.
    enum class Buttons { Ok, YesNo, YesNoDefaultYes };
    enum class Answer { Ok, Yes, No };

    virtual ~Prompts() = default;

    // Shows a message and waits until it is closed. Window events keep being handled.
    virtual Answer Message(const QString& text, Icon icon, Buttons buttons = Buttons::Ok) = 0;

    // The same, with more text behind the box's "Details" button.
    virtual Answer MessageWithDetails(const QString& text, Icon icon, const QString& details)
    {
        Q_UNUSED(details);
        return Message(text, icon);
    }

    // Shows the text-input box; returns the edit line's text, or the empty text on Cancel.
    virtual QString InputBox(
        const QString& prompt, const QString& title, const QString& defaultText)
        = 0;
};
