#pragma once

class QString;
class QWidget;

// Naming many controls at once, as renumbering a long list does.
namespace AccessibleName {

/// Gives `widget` the accessible name `name`, which its accessibleName() answers at once.
/// Assistive technology is told of the change while one listens (QAccessible::isActive());
/// otherwise the name is only stored, where the build has Qt's private widget header and runs
/// under the Qt it was built with. QWidget::setAccessibleName() always builds a change
/// event and looks up the widget's accessible interface for it, even with nobody to tell:
/// most of the cost of renumbering a thousand rows.
void set(QWidget *widget, const QString &name);

} // namespace AccessibleName
