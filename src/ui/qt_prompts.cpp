/*
 * Shows the program's message and input dialogs with Qt. Message and MessageWithDetails both go
 * through Show, which builds a modal QMessageBox parented to the window given at construction and
 * titled with the product name, then maps its result back to an Answer. InputBox runs a
 * QInputDialog and returns its text.
 */
#include "ui/qt_prompts.h"
#include "core/product.h"

#include <QInputDialog>
#include <QMessageBox>

QtPrompts::QtPrompts(QWidget* parent)
    : m_parent(parent)
{ }

Prompts::Answer QtPrompts::Message(const QString& text, Icon icon, Buttons buttons)
{
    return Show(text, icon, buttons, QString());
}

Prompts::Answer QtPrompts::MessageWithDetails(
    const QString& text, Icon icon, const QString& details)
{
    return Show(text, icon, Buttons::Ok, details);
}

Prompts::Answer QtPrompts::Show(
    const QString& text, Icon icon, Buttons buttons, const QString& details)
{
    QMessageBox box(m_parent);
    // An empty details string leaves the box without its expandable details section.
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.setWindowTitle(kProductName);
    // The texts break lines with a lone carriage return, which Qt would not show as a break.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // With No as the default, Enter alone answers a yes/no question with No.
        box.setDefaultButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    // Only a yes/no box tells its answers apart. An Ok box reports Ok however it was closed,
    // Escape included.
    if (buttons == Buttons::YesNo)
        return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return Answer::Ok;
}

QString QtPrompts::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // A cancelled dialog gives an empty string, the same as an accepted empty field, so callers
    // cannot tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}
