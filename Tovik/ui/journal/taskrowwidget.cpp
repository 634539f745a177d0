#include "ui/journal/taskrowwidget.h"

TaskRowWidget::TaskRowWidget(QWidget *parent)
    : QWidget(parent)
{
}

int TaskRowWidget::tagOf(const QObject *control)
{
    // A row's controls share the tag of their row.
    if (!control)
        return -1;
    QVariant tag = control->property("tag");
    if (!tag.isValid() && control->parent())
        tag = control->parent()->property("tag");
    bool ok = false;
    const int index = tag.toInt(&ok);
    return ok ? index : -1;
}
