/*
 * Remembers the press on a watched Delete, turns it into the time and place of a removal once
 * removed() reports the same button, and swallows a later press that comes close to both. Each
 * button must be passed to watch() first; a removal with no press noted on its button leaves the
 * last time and place as they were.
 */
#include "ui/journal/removalclickguard.h"

#include "ui/journal/taskrowwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

RemovalClickGuard::RemovalClickGuard(QObject *parent)
    : QObject(parent)
{
    auto uptime = std::make_shared<QElapsedTimer>();
    uptime->start();
    m_clock = [uptime] { return uptime->elapsed(); };
}

void RemovalClickGuard::watch(QPushButton *remove)
{
    remove->installEventFilter(this);
}

void RemovalClickGuard::removed(QPushButton *remove)
{
    if (m_pressedRemove == remove) {
        m_removedTime = m_clock();
        m_removedAt = m_pressedAt;
    }
    m_pressedRemove = nullptr;
}

bool RemovalClickGuard::isSecondClickOfRemoval(const QPoint &where) const
{
    // A time of -1 means no removal yet. With an interval of 400 ms, a removal at 1000 still
    // catches a press at 1399 but not one at 1400.
    return m_removedTime >= 0 && m_clock() - m_removedTime < QApplication::doubleClickInterval()
           && (where - m_removedAt).manhattanLength() <= QApplication::startDragDistance();
}

bool RemovalClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Only a Delete that still stands for a task: one on its way out has no place.
    if (auto *remove = qobject_cast<QPushButton *>(watched); remove && TaskRowWidget::tagOf(remove) >= 0) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const QPoint where = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            if (isSecondClickOfRemoval(where))
                return true;
            m_pressedRemove = remove;
            m_pressedAt = where;
        }
    }
    return QObject::eventFilter(watched, event);
}
