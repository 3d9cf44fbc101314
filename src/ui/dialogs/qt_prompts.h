/*
 * Implements Prompts with modal Qt dialogs. Message and MessageWithDetails both go through Show,
 * and InputBox returns an empty string when cancelled.
 */
#pragma once

#include "core/window/prompts.h"

class QWidget;

// The real boxes: QMessageBox and QInputDialog.
class QtPrompts final : public Prompts
{
public:
    explicit QtPrompts(QWidget* parent = nullptr);
    void SetParent(QWidget* parent) { m_parent = parent; }

    Answer Message(const QString& text, Icon icon, Buttons buttons) override;
    Answer MessageWithDetails(const QString& text, Icon icon, const QString& details) override;
    QString InputBox(
        const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    Answer Show(const QString& text, Icon icon, Buttons buttons, const QString& details);

    // Not owned. When it is null, the boxes open as top-level windows.
    QWidget* m_parent;
};
