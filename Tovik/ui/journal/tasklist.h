#pragma once

#include "core/journal/todoitem.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReminderBell;
class ReminderChooser;
class RemovalClickGuard;
class TaskField;
class TaskListKeys;
class TaskRowWidget;

// The journal's task list: a row per task (check box, text, reminder bell, Delete), made a screenful at once
// and the rest a block at a time, added and removed one at a time, read by screen readers by
// their place ("Task 3"), walked with Up and Down. Shows the tasks it is given; what the rows'
// controls do is the owner's (see the signals).
class TaskList : public QScrollArea {
    Q_OBJECT
public:
    /// A list showing `tasks`, which outlive it; no row is made until rebuild().
    explicit TaskList(const QList<TodoItem> &tasks, QWidget *parent = nullptr);

    /// Readies each row's text field as it is made (its validator).
    void setFieldSetup(std::function<void(QLineEdit *)> setup) { m_fieldSetup = std::move(setup); }
    /// Replaces the millisecond clock that tells a double click from two clicks (tests).
    void setClock(std::function<qint64()> clock);
    /// Replaces the wall clock that reminders' times are chosen and shown by (tests).
    void setWallClock(std::function<QDateTime()> clock);
    /// Replaces every row with fresh rows for the current tasks (see hasAllRows()).
    void rebuild();
    /// Whether every task has its row yet.
    bool hasAllRows() const { return m_rows.size() >= m_tasks.size(); }
    /// Makes the rows still missing.
    void buildAll();
    /// Adds the row of the task appended last, scrolled into view.
    void appendRow();
    /// Takes away row `index`, its task removed; the rows after it move up a place. With
    /// `hadFocus`, the focus goes to the Delete now in its place, the new last one, or `empty`.
    void removeRow(int index, bool hadFocus, QWidget *empty);
    /// The text field of row `index`; null when it has none yet.
    QLineEdit *fieldAt(int index) const;
    /// Whether a row's field holds text not yet taken into its task.
    bool holdsUnsavedEdits() const;
    /// Shows row `index`'s task as it now stands (its check box and reminder), after a change
    /// made elsewhere than in the row; a row not made yet is made right when its turn comes.
    void refreshRow(int index);
    /// Shows the rows' reminder times anew against the clock ("Tomorrow" becomes today).
    void refreshReminderLabels();
    /// Notes that `remove` deleted its task (for the double-click guard).
    void removed(QPushButton *remove);

    /// Rows made at once when the list is built; the others follow a block at a time.
    static constexpr int kFirstRows = 40;
    /// Rows per block: a change lays out and paints only its own block and the list of blocks.
    static constexpr int kBlockRows = 40;

Q_SIGNALS:
    /// A row's check box was ticked or unticked.
    void toggled(QCheckBox *box);
    /// A row's text was edited, or confirmed with Return.
    void edited(QLineEdit *field);
    /// Editing of a row's text ended.
    void editingEnded(QLineEdit *field);
    /// A row's Delete was clicked.
    void removeClicked(QPushButton *remove);
    /// A reminder time was chosen for the task of row `row`; an invalid `at` clears it.
    void reminderChosen(int row, const QDateTime &at);

private:
    // One task's row and its controls, which the row owns.
    struct Row {
        QPointer<TaskRowWidget> widget;
        QWidget *block = nullptr; // the block of rows it is laid out in
        QCheckBox *done = nullptr;
        TaskField *text = nullptr;
        ReminderBell *bell = nullptr;
        QPushButton *remove = nullptr;
    };

    Row makeRow(int index);
    void buildRows(qsizetype count);
    void buildNextBlock();
    void dropRow(const Row &row);
    void scrollToRow(const Row &row);
    void showReminder(const Row &row, const TodoItem &task) const;
    void openChooser(ReminderBell *bell);

    const QList<TodoItem> &m_tasks;
    QPointer<QWidget> m_rowsView;
    QVBoxLayout *m_rowsLayout = nullptr;
    TaskListKeys *m_keys = nullptr;
    QList<Row> m_rows;
    std::function<void(QLineEdit *)> m_fieldSetup;
    RemovalClickGuard *m_removals = nullptr;
    std::function<QDateTime()> m_wallClock;
    ReminderChooser *m_chooser = nullptr; // made when first opened
    QPointer<QWidget> m_chooserBell;       // the bell it was opened from
};
