#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;
class QPushButton;
class QStyle;
class WindowPlatform;

// The owl's speech bubble for one reminder: a heading, the task's text as plain text, and
// the answers Done, Later (ten minutes), In 1 hour and Open journal. A small paper window
// beside the owl that comes up without taking the keyboard; once clicked, its buttons are
// reached by Tab and Escape puts it away.
class ReminderBubble : public QWidget {
    Q_OBJECT
public:
    /// How the person answered.
    enum class Answer { Done, Later, LaterHour, OpenJournal };

    /// A hidden bubble whose look follows `platform`'s compositor (which must outlive it).
    explicit ReminderBubble(WindowPlatform &platform, QWidget *parent = nullptr);
    ~ReminderBubble() override;

    /// Sets the words: `missed` heads it "While you were away", else "Reminder".
    void setReminder(const QString &text, bool missed);
    /// Shows the bubble beside `owl` within `usable` (both in the toolkit's coordinates).
    void showBeside(const QRect &owl, const QRect &usable);

    /// Where a bubble of `size` goes beside `owl`: to its right when there is room in
    /// `usable`, else to its left, level with the owl's upper part, always inside `usable`.
    static QPoint placeBeside(const QRect &owl, const QSize &size, const QRect &usable);

    QLabel *heading() const { return m_heading; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *laterButton() const { return m_later; }
    QPushButton *laterHourButton() const { return m_laterHour; }
    QPushButton *openButton() const { return m_open; }

Q_SIGNALS:
    /// The person chose `answer`.
    void answered(ReminderBubble::Answer answer);
    /// The person pressed Escape: the reminder goes to a notification.
    void escaped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateShape();

    WindowPlatform &m_platform;
    QStyle *m_style = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_done = nullptr;
    QPushButton *m_later = nullptr;
    QPushButton *m_laterHour = nullptr;
    QPushButton *m_open = nullptr;
};
