#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;
class QPalette;
class QStyle;

// The owl's icon in the desktop's system tray, with a menu of the panels, hiding and quitting.
// Where the desktop has no tray it stays invisible and quiet; a tray that starts later picks
// the icon up by itself.
//
// The toolkit chooses once per process, as the first icon is made, between a tray that speaks
// D-Bus (StatusNotifierItem: KDE Plasma, GNOME's AppIndicator extension, Xfce) and the older
// XEmbed tray, and keeps to that choice. Started at login before the desktop's tray service,
// the icon would be stuck with XEmbed for the whole session: it is made only once that
// service is on the session bus, or when it appears, or after a grace period in which a
// desktop that has one registers it.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    /// Builds the icon and its menu, drawn with `menuPalette` (and `menuStyle` when given, not owned).
    explicit TrayIcon(const QPalette &menuPalette, QStyle *menuStyle = nullptr, QObject *parent = nullptr);
    ~TrayIcon() override;

    /// The owl's icon in the sizes a tray asks for.
    static QIcon owlIcon();

    /// Puts the icon into the tray, now or whenever a tray appears (see above).
    void show();
    /// Whether the icon has been made, with the kind of tray chosen.
    bool isMade() const { return m_icon != nullptr; }

    /// How long a session bus without the tray service is given to get one.
    static constexpr int kTrayServiceGraceMs = 30000;

    /// The icon's menu, as the tray shows it.
    QMenu *menu() const { return m_menu.get(); }

    /// Switches the hide entry to "Show Tovik" while the owl is hidden, back to "Hide Tovik" after.
    void setOwlHidden(bool hidden);
    /// Names the next reminder in the icon's tooltip: when (as a task's row shows it) and the
    /// task's text; an empty `when` for no reminder.
    void setNextReminder(const QString &when, const QString &text);
    /// The icon's tooltip.
    QString toolTip() const { return m_toolTip; }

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
    void makeIcon();
    void hideOrShow();
    void activated(QSystemTrayIcon::ActivationReason reason);

    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
    QObject *m_waiting = nullptr; // the watch for the tray service and its grace period
    QAction *m_hideAction = nullptr;
    bool m_owlHidden = false;
    QString m_toolTip = QStringLiteral("Tovik");
};
