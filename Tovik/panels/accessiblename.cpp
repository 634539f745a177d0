#include "accessiblename.h"

#include <QAccessible>
#include <QWidget>
// The field QWidget::accessibleName() reads; Qt offers no public way to set it without the
// change event, so this file alone uses Qt's private widget header.
#include <QtWidgets/private/qwidget_p.h>

void AccessibleName::set(QWidget *widget, const QString &name)
{
    if (QAccessible::isActive()) {
        widget->setAccessibleName(name);
        return;
    }
    // A listener that starts later asks for the names it needs and gets these.
    QWidgetPrivate::get(widget)->accessibleName = name;
}
