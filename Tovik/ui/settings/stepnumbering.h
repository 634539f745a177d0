#pragma once

#include "ui/panels/rownumbering.h"

#include <QList>
#include <QtGlobal>

class QWidget;

// The settings panel's step rows and their numbers. A row stands for the step at its index;
// its controls are read as "Step 3 move", "Remove step 3" and so on, worked out from that
// index whenever a screen reader asks, so that moving or removing a step renames nothing.
class StepNumbering final : public RowNumbering {
public:
    /// Makes `row` the row of the step at `index`; call before its controls are made, each
    /// with `row` as its parent, so that they are read by their step from the start.
    static void startRow(QWidget *row, qsizetype index);
    /// Gives `row` the step at `index`; -1 for a row on its way out.
    static void setIndex(QWidget *row, qsizetype index);
    /// The index of the step whose row holds `control`, or -1.
    static qsizetype indexOf(const QObject *control);
    /// The row's controls that take the keyboard focus, in the row's order (once it is laid out).
    static QList<QWidget *> focusControls(QWidget *row);

    QString nameOf(const QObject *control) const override;

private:
    StepNumbering() = default;
};
