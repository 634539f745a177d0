#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

// Writes one file on a thread of its own, so that a slow or stalled disk (a sleeping USB
// disk, a hung network home, a frozen file system) never holds up the thread that asks for
// the write. Only the newest contents matter: contents submitted while a write is under way
// replace any that are still waiting, and writes happen in the order they were asked for.
// Each finished write is reported on the owner's thread through written().
//
// A process that ends through exit() (as it does when the X connection is lost) first
// waits, a bounded time, for the writes still under way.
class BackgroundFileWriter : public QObject {
    Q_OBJECT
public:
    /// What one write did.
    struct Outcome {
        /// How the write ended: on disk, failed on the way, or not tried (see reason).
        enum class Result { Written, Failed, Refused };
        Result result = Result::Failed;
        QString reason;         ///< why a write was refused, in a few words; empty otherwise
        QString setAside;       ///< where the file's earlier contents were kept before writing; empty when nowhere
        QString setAsideReason; ///< why they were, in a few translated words for the user
        QByteArray onDisk;      ///< what the file holds after the job when it is not the bytes given; empty when it is
        /// Whether the bytes (or onDisk) are on disk.
        bool written() const { return result == Result::Written; }
        /// An outcome that says only whether the bytes were written.
        static Outcome of(bool written) { return {written ? Result::Written : Result::Failed, {}, {}, {}, {}}; }
        /// A write not tried, for `why`.
        static Outcome refused(QString why) { return {Result::Refused, std::move(why), {}, {}, {}}; }
    };
    /// Puts `bytes` in the file's place; runs on the writer's thread.
    using WriteFunction = std::function<Outcome(const QByteArray &bytes)>;
    /// Makes the bytes to write; runs on the writer's thread, and only for the newest contents.
    using Contents = std::function<QByteArray()>;
    /// Does a whole write (or a look at the file) itself; runs on the writer's thread.
    using Job = std::function<Outcome()>;

    /// A writer whose writes replace the file at `path` with AppFiles::writeFileAtomically.
    explicit BackgroundFileWriter(const QString &path, QObject *parent = nullptr);
    /// A writer whose writes are done by `write` (a file with checks of its own).
    BackgroundFileWriter(QString path, WriteFunction write, QObject *parent = nullptr);
    /// Waits up to kExitWaitMs for the write under way and the one waiting; when they do not
    /// finish, says so in one line on standard error and leaves them to finish on their own.
    ~BackgroundFileWriter() override;

    /// The file written.
    const QString &path() const;

    /// Queues contents to be made and written; they replace any contents still waiting.
    /// Answers their number: 1 for the first contents, then counting up.
    quint64 submit(Contents contents);
    /// Queues `bytes` to be written, as above.
    quint64 submit(const QByteArray &bytes);
    /// Queues a job that writes by itself, in the place of any contents or job still waiting.
    quint64 submitJob(Job job);
    /// Queues a job that only looks at the file, as submitJob() does; the hook set by
    /// setBeforeWrite() does not run for it.
    quint64 submitLook(Job job);

    /// Whether every contents submitted so far has been written, failed or been replaced.
    bool isIdle() const;
    /// Waits up to `ms` milliseconds (forever when negative) until the writer is idle, then
    /// reports every write finished so far through written() before returning. Processes no
    /// other events. Answers whether the writer is idle.
    bool waitForIdle(int ms);

    /// Test hook: `hook` runs on the writer's thread before each write (a test holds a write
    /// there as a stalled disk would).
    void setBeforeWrite(std::function<void()> hook);

    /// How long ending the program waits for the last write.
    static constexpr int kExitWaitMs = 5000;

    /// What the writer shares with its thread (and with the wait at exit).
    struct Shared;

Q_SIGNALS:
    /// The write of the contents numbered `sequence` finished as `outcome` says. Contents
    /// that were replaced before their turn are never reported.
    void written(quint64 sequence, const BackgroundFileWriter::Outcome &outcome);

private:
    static void run(const std::shared_ptr<Shared> &shared);
    quint64 enqueue(Job job, bool writes);
    void deliver();

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
