#pragma once

#include <QLabel>

// A panel's one-line status. Its text is also what assistive technology reads as its name
// (described as "Status"), and every change is announced as a change of that name, which
// screen readers speak.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    /// An empty status line.
    explicit StatusLine(QWidget *parent = nullptr);

    /// Shows `text` and announces it when it differs from what was shown.
    void setStatus(const QString &text);
};
