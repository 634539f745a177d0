#pragma once

#include <QString>

class QObject;

// Accessible names that follow a control's place in a numbered list ("Task 3", "Delete task
// 3"): worked out when a screen reader asks, never stored on the control, so that renumbering
// the rows after a deletion renames nothing and announces nothing. A subclass tells which
// controls it names and how; each instance lives as long as the program (a function's static).
class RowNumbering {
public:
    RowNumbering(const RowNumbering &) = delete;
    RowNumbering &operator=(const RowNumbering &) = delete;

    /// The name a screen reader hears for `control` now, or a null string when this numbering
    /// does not name it (then the toolkit's own interface serves it).
    virtual QString nameOf(const QObject *control) const = 0;
    /// The name the first numbering that names `control` gives it, or a null string; for
    /// controls with an accessible interface of their own (a pop-up).
    static QString nameFor(const QObject *control);

protected:
    /// Registers the numbering: from now on, the controls it names are read through it.
    RowNumbering();
    virtual ~RowNumbering();
};
