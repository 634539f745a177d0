#pragma once

#include <QToolButton>

class QKeyEvent;

// A task row's reminder control: a small bell with the reminder's time beside it ("15:00",
// "Tomorrow 09:00"), which opens the reminder chooser on a click, Space or Return. Named by
// its row's place (see TaskList); its description tells the time set, or that none is.
class ReminderBell : public QToolButton {
    Q_OBJECT
public:
    /// A bell showing no reminder.
    explicit ReminderBell(QWidget *parent = nullptr);

    /// Shows `label` beside the bell and as its description; an empty one shows no reminder.
    void showReminder(const QString &label);
    /// The time it shows; empty when it shows no reminder.
    QString reminderLabel() const { return m_label; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_label;
};
