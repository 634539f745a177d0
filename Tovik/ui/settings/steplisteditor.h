#pragma once

#include "core/settings/settings.h"

#include <QList>
#include <QObject>

#include <array>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

// The settings panel's movement sequence: a scrolling list with a row per step (move, seconds,
// "↑", "↓", "−") and the "+ Add step" button below it. Each row's control writes what it
// commits into the step list it was given, which its owner keeps.
class StepListEditor : public QObject {
    Q_OBJECT
public:
    /// An editor of `steps`, which must outlive it, offering `availableMoves` in each row's
    /// pop-up; its views are children of `viewParent` until they are laid out.
    StepListEditor(QList<Step> &steps, QList<Move> availableMoves, QWidget *viewParent,
                   QObject *parent = nullptr);

    /// Lays out a row for each step and makes the "+ Add step" button; once. `tabBefore` is
    /// the control the rows follow in the Tab order.
    void makeRows(QWidget *tabBefore);

    // --- actions of the controls ---
    /// Appends idle for 10 seconds and scrolls the new row into view; nothing once the
    /// sequence is as long as a settings file may hold.
    void addStep();
    /// A row's pop-up chose a move.
    void changeMove(QComboBox *sender);
    /// A row's duration field committed its text.
    void changeDuration(QLineEdit *sender);
    /// A row's "↑".
    void moveUp(QAbstractButton *sender);
    /// A row's "↓".
    void moveDown(QAbstractButton *sender);
    /// A row's "−"; the last remaining step stays.
    void removeStep(QAbstractButton *sender);

    // --- views ---
    /// The widget holding the rows.
    QWidget *sequence() const { return m_sequence; }
    /// The scroll area around sequence().
    QScrollArea *scrollArea() const { return m_scroll; }
    /// "+ Add step", once makeRows() made it.
    QPushButton *addStepButton() const { return m_addStepButton; }
    /// The step rows now laid out, top to bottom.
    QList<QWidget *> rows() const;
    /// The controls of `row` that take the keyboard focus, in the row's order.
    static QList<QWidget *> tabStops(QWidget *row);

Q_SIGNALS:
    /// "+ Add step" appended a step and its row.
    void stepAdded();

private:
    QWidget *makeRow(qsizetype index, const Step &step);
    QWidget *appendRow(qsizetype index);
    void swapRows(qsizetype upper);
    void removeRow(qsizetype index);
    void updateAddStepButton();

    QList<Step> &m_steps;
    const QList<Move> m_availableMoves;
    QWidget *m_sequence;
    QScrollArea *m_scroll;
    QWidget *m_tabBefore = nullptr;
    QPushButton *m_addStepButton = nullptr;
    std::array<int, 3> m_rowButtonWidths{}; // "↑", "↓" and "−", once measured
};
