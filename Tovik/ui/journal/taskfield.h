#pragma once

#include <QLineEdit>
#include <QValidator>

#include <functional>

// A task's text in the list: an editable field that reads as plain text (no border, no
// background), also while it is edited. Text too wide for it ends in an ellipsis while it is
// not being edited, and the whole text is its tooltip.
class TaskField : public QLineEdit {
    Q_OBJECT
public:
    /// A field showing `text`.
    explicit TaskField(const QString &text, QWidget *parent = nullptr);

    /// Whether the text is wider than the field and is shown cut.
    bool isCut() const;
    /// The text as it is painted when the field is not being edited.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect textArea() const;
    void updateToolTip();
};

// Keeps a task field's text within the journal's room: a change of the text (typed, pasted,
// dropped or from an input method) that the journal has no room for is refused, and the field
// sends inputRejected(). What the field holds is always taken, whatever the room is now.
class TaskTextLimit : public QValidator {
    Q_OBJECT
public:
    /// Answers whether the journal has room to grow by `bytes` (none when it shrinks).
    using HasRoomFor = std::function<bool(qint64 bytes)>;

    /// A limit for a field that now holds `text`, asking `hasRoomFor` about every change: a
    /// row's field, whose text is in the journal already and grows it by its difference, or
    /// with `newTask` the entry field, whose text becomes a whole new task.
    TaskTextLimit(const QString &text, bool newTask, HasRoomFor hasRoomFor, QObject *parent = nullptr);

    /// Acceptable for the text last taken and for a change that fits; Invalid otherwise.
    State validate(QString &input, int &pos) const override;

private:
    bool fits(const QString &before, const QString &after) const;

    bool m_newTask;
    HasRoomFor m_hasRoomFor;
    // The field is asked again about the text it holds (on Return, on losing the focus).
    mutable QString m_taken;
};
