/*
 * Gives NamedComboBox its own accessible interface. The first pop-up constructed registers a
 * factory with QAccessible, and Qt calls that factory when it needs an interface for an object.
 * The interface keeps no state and asks the combo box anew on every call.
 */
#include "ui/settings/namedcombobox.h"

#include "ui/panels/rownumbering.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace {

// Reads the pop-up's name from its row's numbering or its accessible name, its value from the chosen item, offers
// its list of items as its one child and opens the list on "press".
class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(NamedComboBox *comboBox)
        : QAccessibleWidget(comboBox, QAccessible::ComboBox)
    {
    }

    NamedComboBox *comboBox() const { return static_cast<NamedComboBox *>(object()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return comboBox()->currentText();
        if (t == QAccessible::Name) {
            // Only a null string falls through to the ordinary accessible name; an empty one that
            // is not null would be used as it is.
            const QString numbered = RowNumbering::nameFor(object());
            if (!numbered.isNull())
                return numbered;
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return comboBox()->view() ? 1 : 0; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0 && comboBox()->view())
            return QAccessible::queryAccessibleInterface(comboBox()->view());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Must agree with child(): the item list is at index 0, and anything else gives -1.
        return child && comboBox()->view() && child->object() == comboBox()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = comboBox()->view() && comboBox()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            // Both actions toggle: the first call opens the list and the next one closes it.
            if (comboBox()->view() && comboBox()->view()->isVisible())
                comboBox()->hidePopup();
            else
                comboBox()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *namedComboBoxFactory(const QString &className, QObject *object)
{
    // Returning null lets Qt go on to other factories and then to the base class's name, so other
    // widgets keep their usual interface.
    if (className == QLatin1String("NamedComboBox") && object && object->isWidgetType())
        return new NamedComboBoxAccessible(static_cast<NamedComboBox *>(object));
    return nullptr;
}

} // namespace

NamedComboBox::NamedComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // A static local is initialised once, so later pop-ups do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
