#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class LocalRequestServer;

// One owl per session: a lock file says whether Tovik already runs, and a local socket
// beside it lets a later start tell the running one. Both live in a folder only the user
// can enter (see PrivateFolder); a lock or socket left behind by a crash is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// Uses the lock and socket named `name` inside `folder`, creating the folder (0700).
    /// A folder that is not safe to use (see PrivateFolder::ensure) leaves it failed().
    SingleInstance(const QString &folder, const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    /// The private folder for the current user's session: "tovik" in the runtime folder.
    /// Empty when there is no safe one; `problem` then says why.
    static QString defaultFolder(QString *problem = nullptr);
    /// The lock's name for the display Tovik starts on, so each X display gets its own owl.
    static QString nameForDisplay(const QString &display);

    /// Tries to become the running instance and listens for later starts. False when
    /// another live instance holds the lock.
    bool claim();
    /// Whether the lock could not be used at all (no safe folder, no permission); Tovik
    /// then runs unguarded rather than not at all.
    bool failed() const { return !m_problem.isEmpty(); }
    /// Why the lock could not be used, when failed().
    QString problem() const { return m_problem; }
    /// Tells the running instance that another start was asked, trying for up to
    /// `timeoutMs` (it may still be starting up). Answers whether it was told.
    bool notifyRunning(int timeoutMs) { return notifyRunning(timeoutMs, activateRequest()); }
    /// Passes the one-line `request` (no newline in it) to the running instance, trying for up
    /// to `timeoutMs`. Answers whether it was passed.
    bool notifyRunning(int timeoutMs, const QByteArray &request);
    /// The line a plain later start sends.
    static QByteArray activateRequest() { return QByteArrayLiteral("activate"); }

Q_SIGNALS:
    /// A later start asked for the owl.
    void anotherStartRequested();
    /// A later start sent some other line: untrusted, for the receiver to check.
    void requestReceived(const QByteArray &line);

private:
    void handleRequest(const QByteArray &line);

    QString m_socketPath;
    QLockFile m_lock;
    LocalRequestServer *m_server = nullptr;
    QString m_problem;
};
