#include "ui/settings/stepnumbering.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// A step row carries its step's index under this property (-1 once it is on its way out) and
// is marked as a step row.
constexpr char kTag[] = "tag";
constexpr char kStepRow[] = "stepRow";

// The controls of a step row that take the keyboard focus, in the row's order, with the
// pattern of each one's accessible name. The "sec" label between them takes none.
struct RowControl {
    int position; // in the row's layout
    const char *name;
};
constexpr RowControl kRowControls[] = {
    {0, QT_TRANSLATE_NOOP("StepListEditor", "Step %1 move")},
    {1, QT_TRANSLATE_NOOP("StepListEditor", "Step %1 seconds")},
    {3, QT_TRANSLATE_NOOP("StepListEditor", "Move step %1 up")},
    {4, QT_TRANSLATE_NOOP("StepListEditor", "Move step %1 down")},
    {5, QT_TRANSLATE_NOOP("StepListEditor", "Remove step %1")},
};

} // namespace

void StepNumbering::startRow(QWidget *row, qsizetype index)
{
    static const StepNumbering numbering;
    row->setProperty(kStepRow, true);
    setIndex(row, index);
}

void StepNumbering::setIndex(QWidget *row, qsizetype index)
{
    row->setProperty(kTag, index);
}

qsizetype StepNumbering::indexOf(const QObject *control)
{
    bool ok = false;
    const QObject *row = control ? control->parent() : nullptr;
    const qsizetype tag = row ? row->property(kTag).toLongLong(&ok) : -1;
    return ok ? tag : -1;
}

QList<QWidget *> StepNumbering::focusControls(QWidget *row)
{
    QList<QWidget *> controls;
    for (const RowControl &control : kRowControls) {
        QLayoutItem *item = row->layout()->itemAt(control.position);
        controls.append(item ? item->widget() : nullptr);
    }
    return controls;
}

// A control is known by its class and, for the buttons, by their order in the row: both are
// there from the moment the control is made.
QString StepNumbering::nameOf(const QObject *control) const
{
    const QObject *row = control && control->isWidgetType() ? control->parent() : nullptr;
    if (!row || !row->property(kStepRow).toBool())
        return {};
    const char *pattern = nullptr;
    if (qobject_cast<const QComboBox *>(control)) {
        pattern = kRowControls[0].name;
    } else if (qobject_cast<const QLineEdit *>(control)) {
        pattern = kRowControls[1].name;
    } else if (qobject_cast<const QPushButton *>(control)) {
        const qsizetype order = row->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)
                                    .indexOf(static_cast<const QPushButton *>(control));
        if (order < 0 || order > 2)
            return {};
        pattern = kRowControls[2 + order].name;
    } else {
        return {};
    }
    const qsizetype index = indexOf(control);
    // A row on its way out stands for no step.
    return index >= 0 ? QCoreApplication::translate("StepListEditor", pattern).arg(index + 1) : QStringLiteral("");
}
