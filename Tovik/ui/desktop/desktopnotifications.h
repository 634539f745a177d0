#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QDBusConnection;
class QDBusServiceWatcher;

// Desktop notifications through the freedesktop notification server on the session bus
// (org.freedesktop.Notifications): shown with actions where the server offers actions, and
// told apart from no server at all, in which case nothing is shown and the caller keeps its
// message for later.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    /// One button of a notification: the key it answers with and its label.
    struct Action {
        QString key;
        QString label;
    };

    /// Notifications on the session bus.
    explicit DesktopNotifications(QObject *parent = nullptr);
    /// Notifications on `bus` (tests use a private bus).
    explicit DesktopNotifications(const QDBusConnection &bus, QObject *parent = nullptr);
    ~DesktopNotifications() override;

    /// Whether a notification server is on the bus now.
    bool isAvailable() const;
    /// Whether the server shows actions; asked once per server.
    bool offersActions();
    /// Whether the server reads a body as markup (then plain text is escaped for it).
    bool readsMarkup();
    /// Shows a notification titled `summary` with plain text `body` and, where the server
    /// offers them, `actions`; answers its id, 0 when there is no server or it refused.
    /// Replaces the notification `replaces` when that is not 0.
    uint notify(const QString &summary, const QString &body, const QList<Action> &actions, uint replaces = 0);
    /// Takes notification `id` off the screen.
    void close(uint id);

Q_SIGNALS:
    /// The person chose the action `key` of notification `id`.
    void actionInvoked(uint id, const QString &key);
    /// Notification `id` went: `dismissed` when the person closed it, not when it expired
    /// or was taken away.
    void closed(uint id, bool dismissed);
    /// A notification server came onto the bus.
    void serverAppeared();

private Q_SLOTS:
    // Named slots: QDBusConnection::connect takes signals of the bus by their signature.
    void onActionInvoked(uint id, const QString &key);
    void onNotificationClosed(uint id, uint reason);

private:
    void connectSignals();
    const QStringList &capabilities();

    std::unique_ptr<QDBusConnection> m_bus;
    QDBusServiceWatcher *m_watcher = nullptr;
    QStringList m_capabilities;
    bool m_askedCapabilities = false;
};
