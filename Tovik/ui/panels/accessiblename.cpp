#include "ui/panels/accessiblename.h"

#include <QAccessible>
#include <QWidget>

#include <cstring>

#ifdef TOVIK_QUIET_ACCESSIBLE_NAMES
// The field QWidget::accessibleName() reads; Qt offers no public way to set it without the
// change event, so this file alone uses Qt's private widget header, where the build has it.
#include <QtWidgets/private/qwidget_p.h>

namespace {

// The field lies where the Qt this was built with puts it: under any other Qt at run time,
// names go the public way.
bool sameQtAsBuilt()
{
    static const bool same = std::strcmp(qVersion(), QT_VERSION_STR) == 0;
    return same;
}

} // namespace
#endif

void AccessibleName::set(QWidget *widget, const QString &name)
{
#ifdef TOVIK_QUIET_ACCESSIBLE_NAMES
    // A listener that starts later asks for the names it needs and gets these.
    if (!QAccessible::isActive() && sameQtAsBuilt()) {
        QWidgetPrivate::get(widget)->accessibleName = name;
        return;
    }
#endif
    widget->setAccessibleName(name);
}
