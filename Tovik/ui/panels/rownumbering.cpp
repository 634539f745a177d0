/*
 * Answers accessibility requests for numbered buttons and text fields with names worked out on
 * demand. Each RowNumbering joins a shared list when constructed and leaves it when destroyed.
 * When Qt wants an interface for a control, the factory walks that list, and the first numbering
 * with a non-null name for the control is given to a button or field wrapper. The wrapper keeps no
 * copy of the name but asks its numbering at each request. nameFor() does the same walk without
 * making an interface.
 */
#include "ui/panels/rownumbering.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QList>
#include <QRadioButton>

namespace {

// Holds pointers it does not own, in order of construction; where two numberings name the same
// control, the earlier one wins.
QList<const RowNumbering *> &numberings()
{
    static QList<const RowNumbering *> all;
    return all;
}

// A button or check box whose name comes from its numbering; it presses or toggles as the
// toolkit's own does.
class NumberedButton : public QAccessibleWidget {
public:
    NumberedButton(QAbstractButton *button, const RowNumbering *numbering)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button)
        , m_numbering(numbering)
    {
    }
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_numbering->nameOf(object()) : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        state.pressed = button()->isDown();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList{button()->isCheckable() ? toggleAction() : pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // A disabled button refuses every action, those of the base class included.
        if (!button()->isEnabled())
            return;
        // click() also toggles a checkable button, so both names lead to it, whichever one
        // actionNames() listed.
        if (action == pressAction() || action == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    const RowNumbering *m_numbering;
};

// A one-line text field whose name comes from its numbering; its text is read and edited as
// through the toolkit's own.
class NumberedField : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    NumberedField(QLineEdit *field, const RowNumbering *numbering)
        : QAccessibleWidget(field, QAccessible::EditableText)
        , m_numbering(numbering)
    {
    }
    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_numbering->nameOf(object());
        if (t == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // With several base classes, each cast moves the pointer to the matching base; a plain
        // `this` returned as void * would be read as the wrong type.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // A line edit has at most one selection, so another index leaves 0, 0. With "cd" selected
        // in "abcdef", start is 2 and end is 2 + 2 = 4.
        if (index == 0 && field()->hasSelectedText()) {
            *start = field()->selectionStart();
            *end = *start + int(field()->selectedText().size());
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { field()->deselect(); }
    // The range ends one past its last character, while QLineEdit takes a length: 2 to 4 becomes
    // start 2, length 2. addSelection() comes here too and so replaces the current selection.
    void setSelection(int, int start, int end) override { field()->setSelection(start, end - start); }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override { return field()->text().mid(start, end - start); }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return {};
    }

    // Editing.
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override
    {
        // Insertion arrives with start equal to end, so nothing is removed: "X" at 2 in "abcd"
        // gives "abXcd". Deletion arrives with empty text: 1 to 3 leaves "ad".
        QString now = field()->text();
        now.replace(start, end - start, text);
        field()->setText(now);
    }

private:
    const RowNumbering *m_numbering;
};

QAccessibleInterface *numberedControl(const QString &, QObject *object)
{
    for (const RowNumbering *numbering : std::as_const(numberings())) {
        // Null means that this numbering does not name the object; an empty but non-null name
        // still counts as a match.
        if (numbering->nameOf(object).isNull())
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            return new NumberedButton(button, numbering);
        if (auto *field = qobject_cast<QLineEdit *>(object))
            return new NumberedField(field, numbering);
    }
    // Also reached by a named control that is neither a button nor a line edit; null leaves it to
    // Qt's other factories.
    return nullptr;
}

} // namespace

RowNumbering::RowNumbering()
{
    // The destructor leaves the factory installed; while the list is empty, it answers null for
    // every object.
    if (numberings().isEmpty())
        QAccessible::installFactory(numberedControl);
    numberings().append(this);
}

QString RowNumbering::nameFor(const QObject *control)
{
    for (const RowNumbering *numbering : std::as_const(numberings())) {
        QString name = numbering->nameOf(control);
        if (!name.isNull())
            return name;
    }
    return {};
}

RowNumbering::~RowNumbering()
{
    numberings().removeAll(this);
}
