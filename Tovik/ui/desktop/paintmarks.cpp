#include "ui/desktop/paintmarks.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <ctime>

namespace PaintMarks {

bool enabled()
{
    static const bool on = qEnvironmentVariableIntValue("TOVIK_PAINT_MARKS") == 1;
    return on;
}

void markNow(const char *what)
{
    if (!enabled())
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now); // the clock a shell reads as $EPOCHREALTIME
    std::fprintf(stderr, "tovik-mark %s %lld\n", what,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec));
    std::fflush(stderr);
}

void markAfterPaint(const char *what)
{
    if (enabled())
        QTimer::singleShot(0, [what] { markNow(what); });
}

namespace {

// Watches a window and its widgets for their first paint, then goes away.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget *window, const char *what)
        : QObject(window)
        , m_what(what)
    {
        setObjectName(QString::fromLatin1(what));
        window->installEventFilter(this);
        for (QWidget *child : window->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_marked) {
            m_marked = true;
            setObjectName(QString()); // a later showing may be watched anew
            markAfterPaint(m_what);
            const QPointer<FirstPaintWatcher> self(this);
            QTimer::singleShot(0, [self] { delete self.data(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const char *m_what;
    bool m_marked = false;
};

} // namespace

void markFirstPaint(QWidget *window, const char *what)
{
    // A window shown again before it painted is watched once, not twice.
    if (enabled() && window && !window->findChild<QObject *>(QString::fromLatin1(what), Qt::FindDirectChildrenOnly))
        new FirstPaintWatcher(window, what);
}

} // namespace PaintMarks
