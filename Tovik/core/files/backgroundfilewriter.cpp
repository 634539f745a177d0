#include "core/files/backgroundfilewriter.h"

#include "core/files/appfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

struct BackgroundFileWriter::Shared {
    struct Finished {
        quint64 sequence;
        Outcome outcome;
    };

    QString path;
    WriteFunction write;

    std::mutex mutex;
    std::condition_variable wake;    // the worker: contents to write, or time to stop
    std::condition_variable settled; // waiters: everything submitted has been dealt with
    std::function<void()> beforeWrite;
    Job waiting;                     // the newest write not yet taken; empty when none
    quint64 waitingSequence = 0;
    bool waitingWrites = true;       // whether the waiting job writes, or only looks
    quint64 submitted = 0;           // the number of the newest contents submitted
    quint64 dealtWith = 0;           // the number of the newest contents written or failed
    bool stopping = false;
    BackgroundFileWriter *owner = nullptr; // cleared when the writer goes
    std::vector<Finished> finished;        // not yet reported to the owner

    bool idle() const { return dealtWith == submitted; }
    /// Waits until idle or until `deadline`; answers whether idle. Needs `lock` held.
    template <typename Deadline> bool waitUntilIdle(std::unique_lock<std::mutex> &lock, Deadline deadline)
    {
        return settled.wait_until(lock, deadline, [this] { return idle(); });
    }
};

namespace {

using Clock = std::chrono::steady_clock;

void warnUnfinished(const QString &path)
{
    std::fprintf(stderr, "tovik: %s: the last change was still being written after %d s; ending without it\n",
                 qUtf8Printable(QDir::toNativeSeparators(path)), BackgroundFileWriter::kExitWaitMs / 1000);
    std::fflush(stderr);
}

// Every writer alive, so that exit() can wait for their writes: a process ends that way,
// without unwinding its objects, when Qt loses the display.
struct Registry {
    std::mutex mutex;
    std::set<std::shared_ptr<BackgroundFileWriter::Shared>> writers;
};

Registry &registry()
{
    static Registry instance; // made before the handler is registered, so it outlives it
    static const bool registered = [] {
        std::atexit([] {
            const auto deadline = Clock::now() + std::chrono::milliseconds(BackgroundFileWriter::kExitWaitMs);
            std::lock_guard registryLock(registry().mutex);
            for (const std::shared_ptr<BackgroundFileWriter::Shared> &shared : registry().writers) {
                std::unique_lock lock(shared->mutex);
                if (!shared->waitUntilIdle(lock, deadline))
                    warnUnfinished(shared->path);
            }
        });
        return true;
    }();
    Q_UNUSED(registered);
    return instance;
}

} // namespace

BackgroundFileWriter::BackgroundFileWriter(const QString &path, QObject *parent)
    : BackgroundFileWriter(path, [path](const QByteArray &bytes) {
        return Outcome::of(AppFiles::writeFileAtomically(path, bytes));
    }, parent)
{
}

BackgroundFileWriter::BackgroundFileWriter(QString path, WriteFunction write, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    m_shared->path = std::move(path);
    m_shared->write = std::move(write);
    m_shared->owner = this;
#ifdef TOVIK_TEST_HOOKS
    // Test builds only: while the file named here exists, writes wait, as on a frozen disk.
    if (const QString hold = qEnvironmentVariable("TOVIK_WRITE_HOLD"); !hold.isEmpty()) {
        m_shared->beforeWrite = [hold] {
            while (QFileInfo::exists(hold))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        };
    }
#endif
    {
        Registry &writers = registry();
        std::lock_guard lock(writers.mutex);
        writers.writers.insert(m_shared);
    }
    m_thread = std::thread([shared = m_shared] { run(shared); });
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    bool idle = false;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->owner = nullptr;
        m_shared->stopping = true;
        m_shared->wake.notify_one();
        idle = m_shared->waitUntilIdle(lock, Clock::now() + std::chrono::milliseconds(kExitWaitMs));
    }
    {
        Registry &writers = registry();
        std::lock_guard lock(writers.mutex);
        writers.writers.erase(m_shared);
    }
    if (idle) {
        m_thread.join();
    } else {
        // Stuck in the kernel on a disk that does not answer: the thread keeps what it needs
        // and finishes by itself if the disk comes back before the process ends.
        warnUnfinished(m_shared->path);
        m_thread.detach();
    }
}

const QString &BackgroundFileWriter::path() const
{
    return m_shared->path;
}

quint64 BackgroundFileWriter::submit(Contents contents)
{
    return submitJob([write = m_shared->write, contents = std::move(contents)] { return write(contents()); });
}

quint64 BackgroundFileWriter::submit(const QByteArray &bytes)
{
    return submit([bytes] { return bytes; });
}

quint64 BackgroundFileWriter::submitJob(Job job)
{
    return enqueue(std::move(job), true);
}

quint64 BackgroundFileWriter::submitLook(Job job)
{
    return enqueue(std::move(job), false);
}

quint64 BackgroundFileWriter::enqueue(Job job, bool writes)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->waiting = std::move(job);
    m_shared->waitingWrites = writes;
    m_shared->waitingSequence = ++m_shared->submitted;
    m_shared->wake.notify_one();
    return m_shared->submitted;
}

bool BackgroundFileWriter::isIdle() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->idle();
}

bool BackgroundFileWriter::waitForIdle(int ms)
{
    bool idle = false;
    {
        std::unique_lock lock(m_shared->mutex);
        if (ms < 0) {
            m_shared->settled.wait(lock, [this] { return m_shared->idle(); });
            idle = true;
        } else {
            idle = m_shared->waitUntilIdle(lock, Clock::now() + std::chrono::milliseconds(ms));
        }
    }
    deliver();
    return idle;
}

void BackgroundFileWriter::setBeforeWrite(std::function<void()> hook)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->beforeWrite = std::move(hook);
}

void BackgroundFileWriter::run(const std::shared_ptr<Shared> &shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->waiting || shared->stopping; });
        if (!shared->waiting)
            return; // stopping, and nothing left to write
        const Job job = std::move(shared->waiting);
        shared->waiting = nullptr;
        const quint64 sequence = shared->waitingSequence;
        const std::function<void()> beforeWrite = shared->waitingWrites ? shared->beforeWrite : nullptr;
        lock.unlock();

        if (beforeWrite)
            beforeWrite();
        Outcome outcome;
        try {
            outcome = job();
        } catch (...) {
            outcome = Outcome{}; // out of memory making or writing the bytes: not written
        }

        lock.lock();
        shared->dealtWith = sequence;
        const bool reportQueued = !shared->finished.empty();
        shared->finished.push_back({sequence, std::move(outcome)});
        // Posted under the lock, which the owner's destructor takes before it goes: the
        // call is either queued on a live owner (and dropped with it) or never made.
        if (shared->owner && !reportQueued)
            QMetaObject::invokeMethod(shared->owner, &BackgroundFileWriter::deliver, Qt::QueuedConnection);
        shared->settled.notify_all();
    }
}

void BackgroundFileWriter::deliver()
{
    std::vector<Shared::Finished> batch;
    {
        std::lock_guard lock(m_shared->mutex);
        batch.swap(m_shared->finished);
    }
    for (const Shared::Finished &done : batch)
        Q_EMIT written(done.sequence, done.outcome);
}
