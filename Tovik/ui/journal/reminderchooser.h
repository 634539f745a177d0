#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>

class QDateTimeEdit;
class QPushButton;

// The compact pop-up a task row's bell opens: "In 1 hour", "This evening" (until the evening
// hour begins), "Tomorrow morning", a date-and-time field with its "Set", and "Clear reminder"
// when the task has one. Walked with the arrows and Tab, Return picks, Escape closes; either
// way the focus goes back to the bell (the pop-up hands it back to the window's focus, which
// the bell took when pressed). Times are taken from its clock when picked.
class ReminderChooser : public QFrame {
    Q_OBJECT
public:
    /// A closed chooser, a pop-up window of `parent`, reading the time from `clock`.
    ReminderChooser(std::function<QDateTime()> clock, QWidget *parent);

    /// Opens under `bell` (above it when there is no room below), named `name`, for a task
    /// reminded at `current` (invalid for none); the first entry takes the focus.
    void open(QWidget *bell, const QDateTime &current, const QString &name);

Q_SIGNALS:
    /// A time was picked, or the reminder cleared (an invalid `at`); the chooser has closed.
    void chosen(const QDateTime &at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const QDateTime &at);
    void pickFieldTime();
    void place(QWidget *bell);

    std::function<QDateTime()> m_clock;
    QPushButton *m_inOneHour = nullptr;
    QPushButton *m_evening = nullptr;
    QPushButton *m_tomorrow = nullptr;
    QDateTimeEdit *m_field = nullptr;
    QPushButton *m_set = nullptr;
    QPushButton *m_clear = nullptr;
};
