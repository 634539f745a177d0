#pragma once

#include <QAccessible>

class QWidget;

// Roles the toolkit cannot tell from a widget's class: a plain widget that is a window of its
// own reads to a screen reader as a "filler", a label that titles a page as plain text.
namespace AccessibleRole {

/// Reports `widget` to assistive technology with `role` (a window as a frame, a title as a
/// heading), its name as before. Call before anything asks for the widget's accessibility.
void set(QWidget *widget, QAccessible::Role role);

} // namespace AccessibleRole
