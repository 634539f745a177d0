#include "ui/journal/taskrowwidget.h"

TaskRowWidget::TaskRowWidget(QWidget *parent)
    : QWidget(parent)
{
}
