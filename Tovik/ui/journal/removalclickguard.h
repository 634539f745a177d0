#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QPushButton;

// Keeps a double click on a task's Delete from deleting two tasks: the second click lands
// on the row that moved up under the pointer, and is swallowed when it comes within a double
// click of the one that deleted, where it was.
class RemovalClickGuard : public QObject {
    Q_OBJECT
public:
    /// A guard for the Delete buttons it is asked to watch; `parent` owns it.
    explicit RemovalClickGuard(QObject *parent);

    /// Replaces the millisecond clock that tells a double click from two clicks (tests).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    /// Watches the presses on `remove`, a row's Delete.
    void watch(QPushButton *remove);
    /// Notes that `remove` deleted its task.
    void removed(QPushButton *remove);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isSecondClickOfRemoval(const QPoint &where) const;

    // The press on a Delete under way, and where and when the last one removed a task.
    QPointer<QPushButton> m_pressedRemove;
    QPoint m_pressedAt;
    QPoint m_removedAt;
    qint64 m_removedTime = -1;
    std::function<qint64()> m_clock;
};
