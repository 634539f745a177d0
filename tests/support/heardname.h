#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

/// What a screen reader hears as `widget`'s name now: the rows of a list are named by their
/// place when asked, not through QWidget::accessibleName().
inline QString heardName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : widget->accessibleName();
}
