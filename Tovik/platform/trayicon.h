#pragma once

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;
class QPalette;
class QStyle;

// The owl's icon in the desktop's system tray, with a menu of the panels, hiding and quitting.
// Where the desktop has no tray it stays invisible and quiet; a tray that starts later picks
// the icon up by itself.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    /// Builds the icon and its menu, drawn with `menuPalette` (and `menuStyle` when given, not owned).
    explicit TrayIcon(const QPalette &menuPalette, QStyle *menuStyle = nullptr, QObject *parent = nullptr);
    ~TrayIcon() override;

    /// The owl's icon in the sizes a tray asks for.
    static QIcon owlIcon();

    /// Puts the icon into the tray, now or whenever a tray appears.
    void show();

    /// The icon's menu, as the tray shows it.
    QMenu *menu() const { return m_menu.get(); }

    /// Switches the hide entry to "Show Tovik" while the owl is hidden, back to "Hide Tovik" after.
    void setOwlHidden(bool hidden);
    /// Whether the menu offers to show the owl rather than hide it.
    bool owlHidden() const { return m_owlHidden; }

Q_SIGNALS:
    /// "Settings" was chosen.
    void settingsRequested();
    /// "Notes & To-Dos" was chosen.
    void notesRequested();
    /// "Showcase" was chosen.
    void showcaseRequested();
    /// "Hide Tovik" was chosen.
    void hideRequested();
    /// "Show Tovik" was chosen, or the icon clicked while the owl is hidden.
    void showRequested();
    /// "Quit" was chosen.
    void quitRequested();

private:
    void hideOrShow();
    void activated(QSystemTrayIcon::ActivationReason reason);

    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
    QAction *m_hideAction = nullptr;
    bool m_owlHidden = false;
};
