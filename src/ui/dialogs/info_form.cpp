/*
 * Builds the about dialog with fixed twips geometry: a plain-text info label, a separator line,
 * three wrapping buttons that report their index to Btn_Click, and a clickable banner. At most one
 * dialog exists at a time. A function-local QPointer holds it; ShowAboutDialog creates the dialog
 * on demand and otherwise brings the existing one to the front. The pointer is cleared as soon as
 * the dialog finishes, so a closed dialog counts as gone before its deferred deletion.
 */
#include "ui/dialogs/info_form.h"

#include "core/geometry/twips.h"
#include "core/program/about_texts.h"
#include "platform/os_version.h"
#include "ui/desktop/help_links.h"
#include "ui/desktop/shell_open.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/clickable_image.h"
#include "ui/widgets/wrapping_button.h"
#include "ui/window/window_placement.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {

// The QPointer also becomes null when the dialog is deleted, so it never dangles.
QPointer<InfoForm>& OpenDialog()
{
    static QPointer<InfoForm> dialog;
    return dialog;
}

} // namespace

InfoForm::InfoForm(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
            | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("InfoForm"));
    // Together with the modeless mode, this is why callers reach the dialog only through the
    // QPointer and never keep a raw pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(TwipsToPixels(9390), TwipsToPixels(6360));

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label0"));
    m_label->setGeometry(TwipsRect(1140, 120, 8115, 5415));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    labelFont.setWeight(QFont::Normal);
    m_label->setFont(labelFont);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so characters such as '<' in the about text are shown literally.
    m_label->setTextFormat(Qt::PlainText);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Both ends are converted separately, so the line runs from the label's left edge at 1140
    // twips to 9300 twips with the same rounding; it is 2 px high and its top sits one pixel above
    // the 5580 mark.
    line->setGeometry(
        TwipsToPixels(1140), TwipsToPixels(5580) - 1, TwipsToPixels(9300) - TwipsToPixels(1140), 2);

    const struct
    {
        ButtonIndex index;
        const char* caption;
        QRect geometry;
    } buttons[] = {
        {UpdateCheckButton, "Auf Velmorin nach neuer &Version dieser Software suchen",
            TwipsRect(1140, 5700, 2655, 555)},
        {MailButton, "&E-Mail an Velmorin schreiben", TwipsRect(6480, 5700, 1575, 555)},
        {CloseButton, "&Fenster schliessen", TwipsRect(8190, 5700, 1125, 555)},
    };
    for (const auto& b : buttons) {
        auto* button = new WrappingButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QStringLiteral("Btn%1").arg(b.index));
        button->setGeometry(b.geometry);
        // The index is captured by value, so each button reports its own slot.
        connect(button, &QPushButton::clicked, this, [this, i = b.index] { Btn_Click(i); });
        // m_btn has CloseButton + 1 = 4 slots; slot 2 stays nullptr because no button uses it.
        m_btn[b.index] = button;
    }
    // Tab order as the buttons stand: update check, e-mail, close.
    setTabOrder(m_btn[UpdateCheckButton], m_btn[MailButton]);
    setTabOrder(m_btn[MailButton], m_btn[CloseButton]);

    auto* image = new ClickableImage(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(TwipsRect(90, 120, 915, 6135));
    image->SetArtwork(AboutBanner);
    image->setToolTip(QStringLiteral(
        "Klicken Sie hier, um noch mehr interessante Velmorin-Programme kennenzulernen ..."));
    connect(image, &ClickableImage::Clicked, this, [] { OpenMakerSite(); });
    m_image = image;

    // Load: position, caption, info text.
    PlaceOnScreen();
    setWindowTitle(AboutCaption());
    m_label->setText(AboutInfoText());
    m_btn[UpdateCheckButton]->setFocus();
}

QPushButton* InfoForm::Btn(ButtonIndex index) const
{
    // Indices 0 to 3 pass, so Btn(2) returns the empty slot; anything else gives nullptr.
    return index >= 0 && index <= CloseButton ? m_btn[index] : nullptr;
}

void InfoForm::PlaceOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, or when AboutDialogGoesToCorner says no, the dialog is centred.
    if (screen && AboutDialogGoesToCorner(screen->geometry().size()))
        move(screen->geometry().topLeft());
    else
        CenterOnScreen(*this);
}

void InfoForm::Btn_Click(ButtonIndex index)
{
    // There is no default case: other indices do nothing.
    switch (index) {
    case MailButton:
        ShellOpen(SupportMailLink(OsName(), WindowsVersionText()), 0);
        break;
    case UpdateCheckButton:
        ShellOpen(UpdateCheckAddress(WindowsVersionText()), 0);
        break;
    case CloseButton:
        close();
        break;
    }
}

void ShowAboutDialog()
{
    QPointer<InfoForm>& dialog = OpenDialog();
    if (!dialog) {
        // The dialog is created without a parent, so it is a window of its own.
        dialog = new InfoForm();
        // Closed means unloaded, even before the deferred deletion has run.
        QObject::connect(dialog, &QDialog::finished, dialog, [] { OpenDialog().clear(); });
    }
    // For a dialog that is already open, only these three calls run, which bring it to the front.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

InfoForm* OpenAboutDialog()
{
    // Returns nullptr once the dialog has finished or been deleted.
    return OpenDialog();
}
