/*
 * Builds a bare row, with no layout or controls of its own.
 */
#include "taskrowwidget.h"

TaskRowWidget::TaskRowWidget(QWidget *parent)
    : QWidget(parent)
{
}
