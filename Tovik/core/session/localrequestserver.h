#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <vector>

class QSocketNotifier;
class QTimer;

// A local (Unix-domain) socket that takes one short line from each client, built to stay
// usable whatever a client does: a line longer than the limit, or a client still silent when
// its time is up, is dropped; only so many clients are kept at once (a newcomer replaces the
// oldest); and running out of descriptors pauses accepting rather than closing the socket.
// It costs nothing while no one connects: no timer runs without a client.
class LocalRequestServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        /// Clients kept at once.
        int maxClients = 16;
        /// Longest line taken, newline included.
        int maxLineBytes = 4096;
        /// Time a client has from connecting to sending its line.
        int clientTimeoutMs = 2000;
    };

    explicit LocalRequestServer(QObject *parent = nullptr);
    LocalRequestServer(const Limits &limits, QObject *parent);
    /// Stops listening and removes the socket file.
    ~LocalRequestServer() override;

    /// Listens at `path`, replacing whatever socket file is there: the caller owns the folder
    /// and has made sure no one else listens. Answers whether it listens.
    bool listen(const QString &path);
    /// Stops listening, drops every client and removes the socket file.
    void close();

Q_SIGNALS:
    /// A client sent `line` (without its newline) and has been let go.
    void lineReceived(const QByteArray &line);

private:
    class Client;

    void acceptClients();
    void pauseAccepting();
    void readClient(Client *client);
    void dropClient(Client *client);

    Limits m_limits;
    QByteArray m_path;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_resume = nullptr;
    std::vector<Client *> m_clients; // oldest first
};
