#pragma once

#include <QObject>

#include <functional>

class QScrollArea;
class QWidget;

// Up and Down in the journal's task list: from a control of one row to the same control of
// the row above or below (a checkbox to a checkbox, a task's text to a task's text), as in a
// list, scrolled into view. Read before the controls, whose buttons would otherwise take the
// keys for the next control in the row.
class TaskListKeys : public QObject {
    Q_OBJECT
public:
    /// Row `index` of the list (made if it is not yet), or null past either end.
    using RowAt = std::function<QWidget *(int index)>;

    /// Moves between the rows `rowAt` answers, which live in `scroll`.
    TaskListKeys(QScrollArea *scroll, RowAt rowAt);

    /// Takes Up and Down for `control`, a direct child of a row.
    void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_scroll;
    RowAt m_rowAt;
};
