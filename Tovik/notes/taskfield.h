#pragma once

#include <QLineEdit>

// A task's text in the list: an editable field that reads as plain text (no border, no
// background), and the same while it is edited. Text too wide for it
// ends in an ellipsis while it is not being edited, and the whole text is its tooltip.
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
