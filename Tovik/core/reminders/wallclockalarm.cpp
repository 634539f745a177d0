#include "core/reminders/wallclockalarm.h"

#include <QTimer>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace {

// Elsewhere: a timer to the time, looked at again at least hourly, so that a suspend or a
// clock set is noticed within the hour.
class TimerAlarm final : public WallClockAlarm {
public:
    explicit TimerAlarm(QObject *parent)
        : WallClockAlarm(parent)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::VeryCoarseTimer);
        connect(&m_timer, &QTimer::timeout, this, &TimerAlarm::rang);
    }

    void arm(const QDateTime &at) override
    {
        const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(at);
        m_timer.start(int(std::clamp<qint64>(ms, 0, 3600 * 1000)));
    }
    void disarm() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

#ifdef Q_OS_LINUX
// A real-time timerfd set to an absolute time: the kernel fires it at that wall-clock time
// (after a resume, when it passed during the suspend) and cancels it when the clock is set.
class TimerFdAlarm final : public WallClockAlarm {
public:
    TimerFdAlarm(int fd, QObject *parent)
        : WallClockAlarm(parent)
        , m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &TimerFdAlarm::readable);
    }
    ~TimerFdAlarm() override { ::close(m_fd); }

    void arm(const QDateTime &at) override
    {
        const qint64 ms = std::max<qint64>(at.toMSecsSinceEpoch(), 1); // 0 would disarm
        itimerspec when{};
        when.it_value.tv_sec = time_t(ms / 1000);
        when.it_value.tv_nsec = long(ms % 1000) * 1000000L;
        if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0
            && errno == ECANCELED) {
            // The clock was set since the last read: look again now.
            QTimer::singleShot(0, this, &TimerFdAlarm::rang);
        }
    }
    void disarm() override
    {
        const itimerspec off{};
        ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &off, nullptr);
    }

private:
    void readable()
    {
        std::uint64_t expirations = 0;
        // Either it fired, or (ECANCELED) the clock was set: both mean look at the time.
        if (::read(m_fd, &expirations, sizeof expirations) < 0 && errno == EAGAIN)
            return;
        Q_EMIT rang();
    }

    int m_fd;
    QSocketNotifier m_notifier;
};
#endif

} // namespace

std::unique_ptr<WallClockAlarm> WallClockAlarm::create(QObject *parent)
{
#ifdef Q_OS_LINUX
    if (const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC); fd >= 0)
        return std::make_unique<TimerFdAlarm>(fd, parent);
#endif
    return std::make_unique<TimerAlarm>(parent);
}
