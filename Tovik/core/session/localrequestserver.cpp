#include "core/session/localrequestserver.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Connections waiting to be accepted; more wait in connect() until there is room.
constexpr int kBacklog = 64;
// Accepted in one go before the event loop gets its turn again.
constexpr int kAcceptsPerTurn = 64;
// How soon accepting is tried again after the process ran out of descriptors.
constexpr int kResumeAfterMs = 250;

} // namespace

// One connected client: its descriptor, what it sent so far and its time limit.
class LocalRequestServer::Client : public QObject {
public:
    Client(int socket, QObject *parent)
        : QObject(parent)
        , fd(socket)
        , notifier(new QSocketNotifier(socket, QSocketNotifier::Read, this))
        , timeout(new QTimer(this))
    {
        timeout->setSingleShot(true);
    }

    int fd;
    QSocketNotifier *notifier;
    QTimer *timeout;
    QByteArray line;
};

LocalRequestServer::LocalRequestServer(QObject *parent)
    : LocalRequestServer(Limits(), parent)
{
}

LocalRequestServer::LocalRequestServer(const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
    , m_resume(new QTimer(this))
{
    m_resume->setSingleShot(true);
    connect(m_resume, &QTimer::timeout, this, [this] {
        if (m_notifier)
            m_notifier->setEnabled(true);
    });
}

LocalRequestServer::~LocalRequestServer()
{
    close();
}

bool LocalRequestServer::listen(const QString &path)
{
    close();
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ::unlink(native.constData()); // left by an owner that was killed
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return false;
    }
    // The folder keeps others out already; the socket itself says the same.
    ::chmod(native.constData(), S_IRUSR | S_IWUSR);
    if (::listen(fd, kBacklog) != 0) {
        ::close(fd);
        ::unlink(native.constData());
        return false;
    }
    m_fd = fd;
    m_path = native;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalRequestServer::acceptClients);
    return true;
}

void LocalRequestServer::close()
{
    while (!m_clients.empty())
        dropClient(m_clients.front());
    m_resume->stop();
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_path.constData());
    m_path.clear();
}

void LocalRequestServer::acceptClients()
{
    for (int turn = 0; turn < kAcceptsPerTurn; ++turn) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            switch (errno) {
            case EINTR:
            case ECONNABORTED:
            case EPROTO:
                continue; // that one gave up; there may be more
            case EAGAIN:
                return;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // Our own clients are the likeliest to fill the table: the oldest makes room.
                if (!m_clients.empty()) {
                    dropClient(m_clients.front());
                    continue;
                }
                pauseAccepting();
                return;
            default:
                // Whatever else went wrong, the socket stays: a refused start could not wake
                // the owl, and a closed one none ever again.
                pauseAccepting();
                return;
            }
        }
        if (int(m_clients.size()) >= m_limits.maxClients)
            dropClient(m_clients.front());
        auto *client = new Client(fd, this);
        m_clients.push_back(client);
        connect(client->notifier, &QSocketNotifier::activated, this, [this, client] { readClient(client); });
        connect(client->timeout, &QTimer::timeout, this, [this, client] { dropClient(client); });
        client->timeout->start(m_limits.clientTimeoutMs);
    }
}

void LocalRequestServer::pauseAccepting()
{
    // The waiting connection stays queued; the notifier would report it again at once.
    m_notifier->setEnabled(false);
    m_resume->start(kResumeAfterMs);
}

void LocalRequestServer::readClient(Client *client)
{
    char chunk[4096];
    const qsizetype room = m_limits.maxLineBytes - client->line.size();
    const ssize_t got = ::read(client->fd, chunk, size_t(std::min<qsizetype>(room, qsizetype(sizeof(chunk)))));
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) { // gone before its line was complete, or the line was too long already
        dropClient(client);
        return;
    }
    const char *end = std::find(chunk, chunk + got, '\n');
    client->line.append(chunk, end - chunk);
    if (end == chunk + got) {
        if (client->line.size() >= m_limits.maxLineBytes)
            dropClient(client); // longer than any request
        return;
    }
    const QByteArray line = client->line;
    dropClient(client);
    Q_EMIT lineReceived(line); // last: a receiver may close the server
}

void LocalRequestServer::dropClient(Client *client)
{
    const auto at = std::find(m_clients.begin(), m_clients.end(), client);
    if (at == m_clients.end())
        return;
    m_clients.erase(at);
    client->notifier->setEnabled(false);
    client->timeout->stop();
    ::close(client->fd);
    client->deleteLater(); // it may be the sender of the signal being handled
}
