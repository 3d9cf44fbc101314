#pragma once

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class QAction;
class QMenu;
class QWidget;

// The tray icon's menu: "Fenster anzeigen" (or "Fenster ausblenden" while the window is on
// screen), "Jetzt prüfen", the re-check interval as a submenu whose title names the interval in
// force, "Ende". It only reports the choice; the window carries it out. The interval submenu
// also serves the window's own control where the desktop has no tray.
class TrayMenu : public QObject
{
    Q_OBJECT
public:
    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* Menu() const { return m_menu.get(); }
    QMenu* IntervalMenu() const { return m_intervalMenu; }
    QAction* ShowAction() const { return m_show; }
    QAction* CheckAction() const { return m_check; }
    QAction* EndAction() const { return m_end; }
    QAction* IntervalAction(int hours) const;

    // Ticks the interval in force.
    void SetHours(int hours);
    int Hours() const { return m_hours; }
    // "Jetzt prüfen" only while a check could start.
    void SetCheckEnabled(bool enabled);
    // The window whose state the first entry follows each time the menu opens.
    void FollowWindow(QWidget* window);

Q_SIGNALS:
    void ShowWindowChosen();
    void HideWindowChosen();
    void CheckNowChosen();
    void HoursChosen(int hours);
    void EndChosen();
    // The menu is about to open: time to bring "Jetzt prüfen" up to date.
    void AboutToShow();

private:
    std::unique_ptr<QMenu> m_menu;
    QMenu* m_intervalMenu = nullptr;
    QAction* m_show = nullptr;
    QAction* m_check = nullptr;
    QAction* m_end = nullptr;
    std::map<int, QAction*> m_intervals;
    int m_hours = 0;
    QPointer<QWidget> m_window;
    bool m_windowShown = false;
};
