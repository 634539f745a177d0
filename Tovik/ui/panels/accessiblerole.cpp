/*
 * Keeps a widget's role in a dynamic property, which a factory reads when Qt asks for the widget's
 * accessible interface.
 */
#include "ui/panels/accessiblerole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace AccessibleRole {

namespace {

const char *const kRoleProperty = "_tovik_accessibleRole";

QAccessibleInterface *withRole(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRoleProperty);
    // No property means set() was never called for this widget; null passes it on to Qt's other
    // factories.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void set(QWidget *widget, QAccessible::Role role)
{
    // Runs on the first call only, however many widgets are given roles.
    static const bool installed = [] {
        QAccessible::installFactory(withRole);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, int(role));
}

} // namespace AccessibleRole
