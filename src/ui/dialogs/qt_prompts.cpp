#include "ui/dialogs/qt_prompts.h"

#include "core/program/product.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace {

// A long prompt stays on one line in QInputDialog, which made the proxy dialog wider than a
// 1024 x 768 screen with its buttons out of reach. Wrapped at a width that fits the screen,
// the dialog keeps OK and Cancel visible.
void FitInputBox(QInputDialog& dialog)
{
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int textWidth = qMin(dialog.fontMetrics().averageCharWidth() * 60,
        available.width() - 4 * dialog.fontMetrics().height());
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        label->setWordWrap(true);
        label->setMinimumWidth(textWidth);
    }
    dialog.setMaximumWidth(available.width());
    dialog.adjustSize();
}

} // namespace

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
    if (buttons == Buttons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(
            buttons == Buttons::YesNoDefaultYes ? QMessageBox::Yes : QMessageBox::No);
    }
    const int result = box.exec();
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString QtPrompts::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    FitInputBox(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}
