#include "ui/desktop/trayicon.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace {

// The desktop's tray service for icons that speak D-Bus.
const QString kTrayService = QStringLiteral("org.kde.StatusNotifierWatcher");

QString hideText(bool owlHidden)
{
    return owlHidden ? TrayIcon::tr("Show Tovik") : TrayIcon::tr("Hide Tovik");
}

} // namespace

TrayIcon::TrayIcon(const QPalette &menuPalette, QStyle *menuStyle, QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    // The menu is a window of its own: the desktop's theme would reach it, not the panels' look.
    if (menuStyle)
        m_menu->setStyle(menuStyle);
    m_menu->setPalette(menuPalette);

    m_menu->addAction(tr("Settings"), this, &TrayIcon::settingsRequested);
    // "&&" shows one ampersand; a single one would mark the next letter as the entry's key.
    m_menu->addAction(tr("Notes && To-Dos"), this, &TrayIcon::notesRequested);
    m_menu->addAction(tr("Showcase"), this, &TrayIcon::showcaseRequested);
    m_hideAction = m_menu->addAction(hideText(false), this, &TrayIcon::hideOrShow);
    m_menu->addSeparator();
    m_menu->addAction(tr("Quit"), this, &TrayIcon::quitRequested);

}

TrayIcon::~TrayIcon()
{
    // The tray lets go of the menu before it goes.
    delete m_icon;
    m_icon = nullptr;
}

QIcon TrayIcon::owlIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/tovik-%1.png").arg(size), QSize(size, size));
    return icon;
}

void TrayIcon::show()
{
    if (m_icon || m_waiting)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon || daemon->isServiceRegistered(kTrayService)) {
        makeIcon(); // no bus, so no choice to get wrong; or the service is there
        return;
    }
    m_waiting = new QObject(this);
    auto *watcher = new QDBusServiceWatcher(kTrayService, bus, QDBusServiceWatcher::WatchForRegistration, m_waiting);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayIcon::makeIcon);
    // Desktops with only an XEmbed tray never register the service.
    QTimer::singleShot(kTrayServiceGraceMs, m_waiting, [this] { makeIcon(); });
}

void TrayIcon::makeIcon()
{
    if (m_icon)
        return;
    // Possibly from the watcher's own signal: it goes once that is over.
    if (QObject *waiting = std::exchange(m_waiting, nullptr))
        waiting->deleteLater();
    m_icon = new QSystemTrayIcon(owlIcon(), this);
    m_icon->setToolTip(m_toolTip);
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    // Also without a tray now: the toolkit puts the icon in once one starts (at login, a
    // panel often starts after the programs it hosts) and costs nothing until then.
    m_icon->show();
}

void TrayIcon::setOwlHidden(bool hidden)
{
    m_owlHidden = hidden;
    m_hideAction->setText(hideText(hidden));
}

void TrayIcon::setNextReminder(const QString &when, const QString &text)
{
    // One line: a tray shows a tooltip's first line only, and a task's text may hold breaks.
    const QString line = text.simplified();
    m_toolTip = when.isEmpty()
        ? QStringLiteral("Tovik")
        : tr("Tovik \u00b7 Next reminder: %1 \u2014 %2", "%1 is when, %2 the task's text").arg(when, line);
    if (m_icon)
        m_icon->setToolTip(m_toolTip);
}

void TrayIcon::hideOrShow()
{
    if (m_owlHidden)
        Q_EMIT showRequested();
    else
        Q_EMIT hideRequested();
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    // A plain click brings a hidden owl back; on a shown owl it opens nothing (the menu is a
    // right click away, and a panel popping up at a stray click would be in the way).
    if (reason == QSystemTrayIcon::Trigger && m_owlHidden)
        Q_EMIT showRequested();
}
