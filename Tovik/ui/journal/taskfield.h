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
    /// Answers whether the journal has room for a field's text to become `after`, from `before`.
    using Fits = std::function<bool(const QString &before, const QString &after)>;

    /// A limit for a field that now holds `text`, asking `fits` about every change.
    TaskTextLimit(const QString &text, Fits fits, QObject *parent = nullptr);

    /// Acceptable for the text last taken and for a change that fits; Invalid otherwise.
    State validate(QString &input, int &pos) const override;

private:
    Fits m_fits;
    // The field is asked again about the text it holds (on Return, on losing the focus).
    mutable QString m_taken;
};
