/*
 * Tests the about dialog and the texts behind it: caption, info text, support mail link and update
 * address built from the maker site and a system version, the rule that sends the dialog to the
 * screen corner, and the single modeless InfoForm that ShowAboutDialog opens and OpenAboutDialog
 * returns while it exists. Layout is checked to exact rectangles and fonts, button captions must
 * fit at several desktop font sizes, and clicks on buttons and banner are read back from a
 * UrlRecorder in click order. cleanup runs after every test and data row, so each starts without a
 * dialog.
 */
#include "core/program/about_texts.h"
#include "support/isolated_home.h"
#include "support/running_os_version.h"
#include "support/url_recorder.h"
#include "ui/dialogs/info_form.h"
#include "ui/widgets/wrapping_button.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// The system the support mail names: Linux with the kernel's numbers, else Windows.
#if defined(Q_OS_LINUX)
const QString kOsName = QStringLiteral("Linux");
#else
const QString kOsName = QStringLiteral("Windows");
#endif

// Appears upper case in the info text, lower case in the update address and unchanged in the
// banner link.
const QString kMaker = QStringLiteral(QUORVANE_MAKER_SITE);

} // namespace

class TestAboutDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Closing leaves the dialog to deferred deletion, as the closing test shows; flushing it
        // here means the next ShowAboutDialog builds a new one.
        if (InfoForm* dialog = OpenAboutDialog())
            dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void texts()
    {
        QCOMPARE(AboutCaption(), QStringLiteral("Info über Quorvane"));
        QCOMPARE(AboutInfoText(),
            QStringLiteral("Quorvane (V1.0c) – kontrolliert den Traffic auf Ihrer Site bei 1&1\n\n"
                           "Verbesserungsvorschläge sind mir immer gern willkommen. Weitere "
                           "interessante Tools und Infos finden Sie auf meiner Web-Site unter ")
                + kMaker.toUpper());
        QCOMPARE(SupportMailLink(QStringLiteral("Windows"), QStringLiteral("5.1.2600")),
            QStringLiteral("mailto:" QUORVANE_SUPPORT_MAIL
                           "?subject=Ihre Software Quorvane (V1.0c) unter Windows 5.1.2600"));
        QCOMPARE(SupportMailLink(QStringLiteral("Linux"), QStringLiteral("6.1.0")),
            QStringLiteral("mailto:" QUORVANE_SUPPORT_MAIL
                           "?subject=Ihre Software Quorvane (V1.0c) unter Linux 6.1.0"));
        QCOMPARE(UpdateCheckAddress(QStringLiteral("5.1.2600")),
            kMaker.toLower()
                + QStringLiteral("/?find_update&app=quorvane&ver=1.0.342&win=5.1.2600"));
    }

    void smallScreensPutItInTheCorner_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("corner");
        // A screen counts as small when its width is at most 640 or its height at most 480: 1920 x
        // 480 qualifies by height alone, while 641 x 481 misses both limits.
        QTest::newRow("640 x 480") << QSize(640, 480) << true;
        QTest::newRow("only 480 high") << QSize(1920, 480) << true;
        QTest::newRow("only 640 wide") << QSize(640, 1024) << true;
        QTest::newRow("641 x 481") << QSize(641, 481) << false;
        QTest::newRow("800 x 600") << QSize(800, 600) << false;
    }
    void smallScreensPutItInTheCorner()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, corner);
        QCOMPARE(AboutDialogGoesToCorner(screen), corner);
    }

    void opensModelessWithoutOwnerWithItsControls()
    {
        ShowAboutDialog();
        InfoForm* dialog = OpenAboutDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QVERIFY(!dialog->parentWidget());
        // Neither minimise nor maximise is offered, and equal minimum and maximum sizes keep the
        // dialog from being resized.
        QVERIFY(!(
            dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Info über Quorvane"));
        QCOMPARE(dialog->size(), QSize(626, 424)); // 9390 x 6360 twips
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

        QLabel* label = dialog->InfoLabel();
        QCOMPARE(label->text(), AboutInfoText());
        QVERIFY(label->wordWrap());
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        QCOMPARE(label->font().pointSizeF(), 9.75);
        QCOMPARE(label->geometry(), QRect(76, 8, 541, 361));

        QCOMPARE(dialog->Btn(InfoForm::UpdateCheckButton)->text(),
            QStringLiteral("Auf Velmorin nach neuer &Version dieser Software suchen"));
        QCOMPARE(dialog->Btn(InfoForm::MailButton)->text(),
            QStringLiteral("&E-Mail an Velmorin schreiben"));
        QCOMPARE(dialog->Btn(InfoForm::CloseButton)->text(), QStringLiteral("&Fenster schliessen"));
        QCOMPARE(dialog->Btn(InfoForm::UpdateCheckButton)->geometry(), QRect(76, 380, 177, 37));
        QCOMPARE(dialog->Btn(InfoForm::MailButton)->geometry(), QRect(432, 380, 105, 37));
        QCOMPARE(dialog->Btn(InfoForm::CloseButton)->geometry(), QRect(546, 380, 75, 37));
        // Tab runs from the update button to the mail button and then to close, whatever their
        // placement from left to right.
        QCOMPARE(dialog->Btn(InfoForm::UpdateCheckButton)->nextInFocusChain(),
            dialog->Btn(InfoForm::MailButton));
        QCOMPARE(dialog->Btn(InfoForm::MailButton)->nextInFocusChain(),
            dialog->Btn(InfoForm::CloseButton));

        QLabel* banner = dialog->Banner();
        QCOMPARE(banner->geometry(), QRect(6, 8, 61, 409));
        QVERIFY(!banner->pixmap().isNull());
        QCOMPARE(banner->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(banner->toolTip(),
            QStringLiteral("Klicken Sie hier, um noch mehr interessante Velmorin-Programme "
                           "kennenzulernen ..."));
    }

    void captionsAreReadableAtDesktopFonts_data()
    {
        QTest::addColumn<double>("pointSize");
        // Debian's desktops use DejaVu Sans at 9 to 11 pt; 1.5 times that stands for a scaled
        // desktop whose fonts grow while the dialog's design size does not.
        for (const double size : {9.0, 10.0, 11.0, 13.5, 16.5})
            QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(size))) << size;
    }
    void captionsAreReadableAtDesktopFonts()
    {
        QFETCH(double, pointSize);
        const QFont before = QApplication::font();
        QFont desktop(QStringLiteral("DejaVu Sans"));
        desktop.setPointSizeF(pointSize);
        // The dialog is built after the font is set, and cleanup deletes it between rows, so every
        // row lays out a fresh dialog at its own size.
        QApplication::setFont(desktop);
        ShowAboutDialog();
        InfoForm* dialog = OpenAboutDialog();
        for (const InfoForm::ButtonIndex index :
            {InfoForm::MailButton, InfoForm::UpdateCheckButton, InfoForm::CloseButton}) {
            const auto* button = qobject_cast<WrappingButton*>(dialog->Btn(index));
            QVERIFY(button);
            const QRect room = button->CaptionRect();
            QVERIFY(button->rect().contains(room));
            const QFont font = button->CaptionFont();
            // The caption font may shrink to fit, but not below 5 points.
            QVERIFY(font.pointSizeF() >= 5.0);
            // The text laid out with the button's own caption flags inside its caption rectangle
            // must stay within it; a failure reports needed against available size.
            const QRect needed = QFontMetrics(font).boundingRect(
                room, WrappingButton::CaptionFlags(), button->text());
            QVERIFY2(room.contains(needed),
                qPrintable(QStringLiteral("%1: %2 x %3 in %4 x %5")
                               .arg(button->text())
                               .arg(needed.width())
                               .arg(needed.height())
                               .arg(room.width())
                               .arg(room.height())));
        }
        dialog->close();
        QApplication::setFont(before);
    }

    void openingAgainDoesNotReload()
    {
        ShowAboutDialog();
        InfoForm* dialog = OpenAboutDialog();
        dialog->InfoLabel()->setText(QStringLiteral("unverändert"));
        // A second ShowAboutDialog while one is open reuses that instance, so the changed text
        // survives.
        ShowAboutDialog();
        QCOMPARE(OpenAboutDialog(), dialog);
        QCOMPARE(dialog->InfoLabel()->text(), QStringLiteral("unverändert"));
    }

    void closingUnloadsAndTheNextOpeningLoadsAfresh()
    {
        ShowAboutDialog();
        QPointer<InfoForm> dialog = OpenAboutDialog();
        dialog->InfoLabel()->setText(QStringLiteral("alt"));
        QTest::mouseClick(dialog->Btn(InfoForm::CloseButton), Qt::LeftButton);
        // After the close button no dialog is open at once, yet the object lives until deferred
        // deletes run, which the QPointer shows.
        QVERIFY(!OpenAboutDialog());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);

        ShowAboutDialog();
        QCOMPARE(OpenAboutDialog()->InfoLabel()->text(), AboutInfoText());
    }

    void buttonsAndBannerOpenTheirAddresses()
    {
        UrlRecorder recorder;
        ShowAboutDialog();
        InfoForm* dialog = OpenAboutDialog();

        QTest::mouseClick(dialog->Btn(InfoForm::MailButton), Qt::LeftButton);
        QTest::mouseClick(dialog->Btn(InfoForm::UpdateCheckButton), Qt::LeftButton);
        QTest::mouseClick(dialog->Banner(), Qt::LeftButton);
        // The URLs arrive in click order: mail, update, banner.
        QCOMPARE(recorder.urls.size(), 3);

        const QUrl mail = recorder.urls[0];
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral(QUORVANE_SUPPORT_MAIL));
        // FullyDecoded turns the encoded blanks of the subject back into spaces before comparing.
        QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            QStringLiteral("Ihre Software Quorvane (V1.0c) unter ") + kOsName + QLatin1Char(' ')
                + RunningOsVersionText());
#if defined(Q_OS_LINUX)
        // The kernel's three numbers, named as what they are.
        const QString subject
            = QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
        QVERIFY2(QRegularExpression(QStringLiteral(" unter Linux \\d+\\.\\d+\\.\\d+$"))
                     .match(subject)
                     .hasMatch(),
            qPrintable(subject));
        QVERIFY(!subject.contains(QStringLiteral("Windows")));
#endif

        const QUrl update = recorder.urls[1];
        QCOMPARE(update,
            QUrl(QStringLiteral("http://") + kMaker.toLower()
                + QStringLiteral("/?find_update&app=quorvane&ver=1.0.342&win=")
                + RunningOsVersionText()));
        // The whole update URL, version text included, must be lower case.
        QCOMPARE(update.toString(), update.toString().toLower());
        QVERIFY(update.toString().contains(QStringLiteral("app=quorvane&ver=1.0.342&win=")));

        QCOMPARE(recorder.urls[2], QUrl(QStringLiteral("http://") + kMaker));
        QVERIFY(dialog->isVisible()); // the actions leave it open
    }
};

QUORVANE_TEST_MAIN(TestAboutDialog, QApplication)
#include "test_info_form.moc"
