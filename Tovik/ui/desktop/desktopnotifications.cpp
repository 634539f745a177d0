/*
 * Shows and closes desktop notifications by calling the notification server over D-Bus. Showing
 * one first checks that a server is registered, then fits buttons and body to the capabilities it
 * reports, and waits for the id. The server's signals arrive in the private slots and go on as Qt
 * signals with that id. Capabilities are kept between calls and asked for again after a server
 * comes or goes.
 */
#include "ui/desktop/desktopnotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A server that does not answer within this is taken as none: the owl keeps its message.
constexpr int kCallTimeoutMs = 2000;
// NotificationClosed's reason when the person dismissed it.
constexpr uint kDismissedByUser = 2;

} // namespace

DesktopNotifications::DesktopNotifications(QObject *parent)
    : DesktopNotifications(QDBusConnection::sessionBus(), parent)
{
}

DesktopNotifications::DesktopNotifications(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::make_unique<QDBusConnection>(bus))
{
    // Without a bus connection there is no watcher and no signal to receive; notify() then answers
    // 0 and close() does nothing.
    if (!m_bus->isConnected())
        return;
    m_watcher = new QDBusServiceWatcher(kService, *m_bus,
                                        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    // Another server may offer other things: ask again.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        // Cleared before the signal goes out, because a directly connected receiver may call
        // notify() at once and would otherwise use the previous server's capabilities.
        m_askedCapabilities = false;
        Q_EMIT serverAppeared();
    });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_askedCapabilities = false; });
    connectSignals();
}

// Defined here because the header only forward-declares QDBusConnection, and unique_ptr needs the
// complete type to delete it.
DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::connectSignals()
{
    // The slots are matched by signature text at run time, so renaming one or changing its
    // parameters needs the same change here; the compiler does not check it.
    m_bus->connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                   SLOT(onActionInvoked(uint, QString)));
    m_bus->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                   SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifications::onActionInvoked(uint id, const QString &key)
{
    Q_EMIT actionInvoked(id, key);
}

void DesktopNotifications::onNotificationClosed(uint id, uint reason)
{
    Q_EMIT closed(id, reason == kDismissedByUser);
}

bool DesktopNotifications::isAvailable() const
{
    if (!m_bus->isConnected())
        return false;
    const QDBusConnectionInterface *bus = m_bus->interface();
    // An error reply yields false from value(), so a failed query counts as no server.
    return bus && bus->isServiceRegistered(kService).value();
}

const QStringList &DesktopNotifications::capabilities()
{
    if (!m_askedCapabilities) {
        QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        // Blocks the calling thread until the answer or the timeout.
        const QDBusReply<QStringList> reply = m_bus->call(ask, QDBus::Block, kCallTimeoutMs);
        // A failed ask leaves an empty list, which reads as neither actions nor markup.
        m_capabilities = reply.isValid() ? reply.value() : QStringList();
        m_askedCapabilities = reply.isValid(); // no answer: asked again next time
    }
    return m_capabilities;
}

bool DesktopNotifications::offersActions()
{
    return capabilities().contains(QStringLiteral("actions"));
}

bool DesktopNotifications::readsMarkup()
{
    return capabilities().contains(QStringLiteral("body-markup"));
}

uint DesktopNotifications::notify(const QString &summary, const QString &body, const QList<Action> &actions, uint replaces)
{
    if (!isAvailable())
        return 0;
    QStringList pairs;
    if (offersActions()) {
        // The protocol takes a flat list of key, label, key, label, so two actions become four
        // strings.
        for (const Action &action : actions)
            pairs << action.key << action.label;
    }
    // A task's text is plain text, never markup, also to servers that read markup.
    const QString text = readsMarkup() ? body.toHtmlEscaped() : body;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tovik"));
    // The protocol defines urgency as a byte, so uchar fixes the D-Bus type sent; 1 is normal
    // urgency.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Order and types must match the Notify signature: application name, replaced id, icon,
    // summary, body, actions, hints, timeout. A timeout of -1 leaves the expiry to the server.
    call << QStringLiteral("Tovik") << replaces << QStringLiteral("tovik") << summary << text << pairs << hints
         << int(-1);
    const QDBusReply<uint> reply = m_bus->call(call, QDBus::Block, kCallTimeoutMs);
    return reply.isValid() ? reply.value() : 0;
}

void DesktopNotifications::close(uint id)
{
    // An id of 0 is what notify() answers on failure, so its result can be passed here unchecked.
    if (id == 0 || !m_bus->isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    // The reply is not awaited, so closing does not hold up the caller.
    m_bus->call(call, QDBus::NoBlock);
}
