/*
 * Tests the prompts' message boxes and input dialog by scheduling a check with WhenOpen before
 * making the blocking prompt call. The check runs inside the dialog's own event loop and closes
 * the dialog, either by pressing Return or by rejecting it. The test then compares the value the
 * prompt call returns.
 */
#include "support/isolated_home.h"
#include "ui/dialogs/qt_prompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The text is long enough that it must wrap, and the dialog's label is found by comparing against
// exactly this string.
const QString kProxyPrompt = QString::fromUtf8(
    "Hier können Sie die Proxy-Einstellungen vornehmen. Geben Sie den Namen (oder die IP) des "
    "Proxys sowie den zu verwendenden Port durch einen Doppelpunkt getrennt ein. (Beispiel: "
    "MeinProxy:8080 oder 192.168.0.1:1180).");

// Runs the check on the box once it is open, then lets the test close it.
void WhenOpen(const std::function<void(QWidget*)>& check)
{
    // A zero-delay timer fires only once control is back in an event loop, which here is the modal
    // loop of the prompt call, so WhenOpen must be called before that call.
    QTimer::singleShot(0, [check] {
        QWidget* box = QApplication::activeModalWidget();
        // A failing QVERIFY only returns from this lambda, so the check is skipped and the dialog
        // is left open.
        QVERIFY(box);
        check(box);
    });
}

} // namespace

class TestQtPrompts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enterAnswersWithTheDefaultButton_data()
    {
        QTest::addColumn<Prompts::Buttons>("buttons");
        QTest::addColumn<Prompts::Answer>("answer");
        // Each row pairs a button set with the answer Return must give. For YesNo the default is
        // No, and for YesNoDefaultYes it is Yes.
        QTest::newRow("closing question: No") << Prompts::Buttons::YesNo << Prompts::Answer::No;
        QTest::newRow("retry question: Yes")
            << Prompts::Buttons::YesNoDefaultYes << Prompts::Answer::Yes;
        QTest::newRow("message: OK") << Prompts::Buttons::Ok << Prompts::Answer::Ok;
    }
    void enterAnswersWithTheDefaultButton()
    {
        QFETCH(Prompts::Buttons, buttons);
        QFETCH(Prompts::Answer, answer);
        QtPrompts prompts;
        WhenOpen([](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Quorvane"));
            // Return triggers the default button, so the returned answer shows which button is the
            // default.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(
            prompts.Message(QStringLiteral("Frage?"), Prompts::Icon::Warning, buttons), answer);
    }

    void proxyDialogWrapsAndFitsTheScreen()
    {
        QtPrompts prompts;
        // Set only after every check passes; the check at 92 catches a check that failed or never
        // ran.
        bool checked = false;
        WhenOpen([&](QWidget* widget) {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            QVERIFY(dialog);
            const QRect screen = dialog->screen()->availableGeometry();
            // Guards the fit checks below, which only mean something on a screen no wider than
            // 1024 pixels.
            QVERIFY2(screen.width() <= 1024, "the offscreen screen is to stand in for 1024 x 768");
            QVERIFY2(dialog->frameGeometry().width() <= screen.width(),
                qPrintable(QString::number(dialog->frameGeometry().width())));
            QVERIFY(dialog->frameGeometry().height() <= screen.height());
            bool wrapped = false;
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->text() == kProxyPrompt)
                    wrapped
                        = label->wordWrap() && label->height() > 2 * label->fontMetrics().height();
            }
            QVERIFY(wrapped);
            const auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            for (const QAbstractButton* button : buttons->buttons()) {
                // The button's top-left is mapped to global coordinates so its whole rectangle can
                // be tested against the screen's available area.
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                QVERIFY2(screen.contains(onScreen), qPrintable(button->text()));
            }
            checked = true;
            // Rejecting makes InputBox return an empty QString, which is the value compared at 89.
            dialog->reject();
        });
        QCOMPARE(prompts.InputBox(kProxyPrompt, QStringLiteral("Quorvane: Proxy-Einstellungen"),
                     QStringLiteral("MeinProxy:8080")),
            QString());
        QVERIFY(checked);
    }
};

QUORVANE_TEST_MAIN(TestQtPrompts, QApplication)
#include "test_qt_prompts.moc"
