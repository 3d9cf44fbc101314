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
    explicit InfoForm(QWidget* parent = nullptr);

    // The buttons by their index: 0 e-mail, 1 update check, 3 close.
    QPushButton* Btn(int index) const;
    QLabel* InfoLabel() const { return m_label; }
    QLabel* Banner() const { return m_image; }

private:
    void Btn_Click(int index);
    void PlaceOnScreen();

    QLabel* m_label = nullptr;
    QLabel* m_image = nullptr;
    QPushButton* m_btn[4] = {};
};

// Opens the about dialog modeless and without owner; an open one is not loaded again.
void ShowAboutDialog();
// The about dialog that is open now, or nullptr.
InfoForm* OpenAboutDialog();
