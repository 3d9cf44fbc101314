#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The information window of "&Info": name, version and description, and the actions update
// check, e-mail to the maker and the maker's site by the banner. Deletes itself when closed.
class InfoForm : public QDialog
{
    Q_OBJECT
public:
    // The buttons' indices as on the design (their object names are "Btn" and the index);
    // 2 is not used.
    enum ButtonIndex { MailButton = 0, UpdateCheckButton = 1, CloseButton = 3 };

    explicit InfoForm(QWidget* parent = nullptr);

    QPushButton* Btn(ButtonIndex index) const;
    QLabel* InfoLabel() const { return m_label; }
    QLabel* Banner() const { return m_image; }

private:
    void Btn_Click(ButtonIndex index);
    void PlaceOnScreen();

    QLabel* m_label = nullptr;
    QLabel* m_image = nullptr;
    QPushButton* m_btn[CloseButton + 1] = {};
};

// Opens the about dialog modeless and without owner; an open one is not loaded again.
void ShowAboutDialog();
// The about dialog that is open now, or nullptr.
InfoForm* OpenAboutDialog();
