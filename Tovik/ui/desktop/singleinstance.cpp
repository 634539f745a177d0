#include "ui/desktop/singleinstance.h"

#include "core/session/localrequestserver.h"
#include "core/files/privatefolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

SingleInstance::SingleInstance(const QString &folder, const QString &name, QObject *parent)
    : QObject(parent)
    , m_socketPath(QDir(folder).filePath(name + QStringLiteral(".socket")))
    , m_lock(QDir(folder).filePath(name + QStringLiteral(".lock")))
{
    // The lock is held for the whole run: only a dead owner makes it stale, never its age.
    m_lock.setStaleLockTime(0);
    m_problem = folder.isEmpty() ? QStringLiteral("no folder") : PrivateFolder::ensure(folder);
}

SingleInstance::~SingleInstance()
{
    // Before the lock goes: the next owner listens at the same path.
    delete m_server;
}

QString SingleInstance::defaultFolder(QString *problem)
{
    return PrivateFolder::inRuntimeFolder(QStringLiteral("tovik"), problem);
}

QString SingleInstance::nameForDisplay(const QString &display)
{
    QString name = QStringLiteral("tovik");
    if (display.isEmpty())
        return name;
    name += QLatin1Char('-');
    for (QChar c : display)
        name += c.isLetterOrNumber() || c == QLatin1Char('.') ? c : QLatin1Char('_');
    return name;
}

bool SingleInstance::claim()
{
    if (failed())
        return true;
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return false;
        m_problem = QStringLiteral("cannot write %1").arg(m_lock.fileName()); // cannot tell: run anyway
        return true;
    }
    m_server = new LocalRequestServer(this);
    connect(m_server, &LocalRequestServer::lineReceived, this, &SingleInstance::handleRequest);
    if (!m_server->listen(m_socketPath)) {
        // Still the only owl; later starts just cannot wake it.
        delete m_server;
        m_server = nullptr;
    }
    return true;
}

bool SingleInstance::notifyRunning(int timeoutMs, const QByteArray &request)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(request + '\n');
            const bool sent = socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50); // the running one has the lock but is not listening yet
    } while (!deadline.hasExpired());
    return false;
}

void SingleInstance::handleRequest(const QByteArray &line)
{
    if (line == activateRequest())
        Q_EMIT anotherStartRequested();
    else
        Q_EMIT requestReceived(line);
}
