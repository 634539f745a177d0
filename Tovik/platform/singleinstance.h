#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// One owl per session: a lock file says whether Tovik already runs, and a local socket
// beside it lets a later start tell the running one. Both live in a folder only the
// user can enter; a lock or socket left behind by a crash is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// Uses the lock and socket named `name` inside `folder`, creating the folder (0700).
    SingleInstance(const QString &folder, const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    /// The private folder for the current user: $XDG_RUNTIME_DIR/tovik (or Qt's fallback).
    static QString defaultFolder();
    /// The lock's name for the display Tovik starts on, so each X display gets its own owl.
    static QString nameForDisplay(const QString &display);

    /// Tries to become the running instance and listens for later starts. False when
    /// another live instance holds the lock.
    bool claim();
    /// Whether the lock could not be checked at all (no folder, no permission); Tovik then
    /// runs unguarded rather than not at all.
    bool failed() const { return m_failed; }
    /// Tells the running instance that another start was asked, trying for up to
    /// `timeoutMs` (it may still be starting up). Answers whether it was told.
    bool notifyRunning(int timeoutMs);

Q_SIGNALS:
    /// A later start asked for the owl.
    void anotherStartRequested();

private:
    void acceptConnections();

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
    bool m_failed = false;
};
