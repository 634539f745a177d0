#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C, a closed terminal) into a signal of
// the event loop, so that the program ends through its normal quit path. The handler
// only writes one byte to a pipe; everything else happens on the main thread.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    /// Installs the handlers; only one instance may exist at a time.
    explicit QuitSignals(QObject *parent = nullptr);
    /// Restores the default handlers.
    ~QuitSignals() override;

    /// Whether the handlers are in place (the pipe could be made).
    bool isActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    /// One of the signals arrived; `signalNumber` says which.
    void quitRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
