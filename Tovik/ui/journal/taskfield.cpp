/*
 * Paints a task's text with an ellipsis when it is too wide and unfocused, and refuses changes the
 * journal has no room for. The field measures its text against textArea() for painting and tooltip
 * alike, so the two agree. The validator works apart from it, comparing each proposed text with
 * the last one it accepted and asking a callback about the growth.
 */
#include "ui/journal/taskfield.h"

#include "core/journal/journalsize.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The space QLineEdit keeps between its contents rectangle and the text.
constexpr int kHorizontalMargin = 2;

} // namespace

TaskField::TaskField(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    connect(this, &QLineEdit::textChanged, this, &TaskField::updateToolTip);
    // No border and no background: a task reads as plain text until it is edited.
    setFrame(false);
    QPalette transparentBase = palette();
    transparentBase.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparentBase);
}

QRect TaskField::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // Follows where QLineEdit puts its text, so that the text does not shift when the focus
    // changes the way it is painted: contents 104 wide with no text margins leave 100.
    return contents.marginsRemoved(textMargins()).adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

bool TaskField::isCut() const
{
    return fontMetrics().horizontalAdvance(text()) > textArea().width();
}

QString TaskField::shownText() const
{
    if (hasFocus() || !isCut())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

void TaskField::paintEvent(QPaintEvent *event)
{
    // Other echo modes stay with the base class, since the code below would draw a masked text in
    // the clear.
    if (hasFocus() || echoMode() != Normal || !isCut()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Cut text painted as the field paints it, but ending in an ellipsis rather than clipped.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textArea(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shownText());
}

void TaskField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    updateToolTip();
}

void TaskField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateToolTip();
}

void TaskField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    update(); // the whole text, to edit
}

void TaskField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void TaskField::updateToolTip()
{
    const QString tip = isCut() ? text() : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

TaskTextLimit::TaskTextLimit(const QString &text, bool newTask, HasRoomFor hasRoomFor, QObject *parent)
    : QValidator(parent)
    , m_newTask(newTask)
    , m_hasRoomFor(std::move(hasRoomFor))
    , m_taken(text)
{
}

bool TaskTextLimit::fits(const QString &before, const QString &after) const
{
    if (!m_hasRoomFor)
        return true;
    // Shortening passes even with no room left, so that the entry can be cut down; otherwise the
    // whole task counts, as none of it is in the journal yet.
    if (m_newTask)
        return JournalSize::ofText(after) <= JournalSize::ofText(before)
               || m_hasRoomFor(JournalSize::ofTask(after.trimmed()));
    // Only the difference counts, without outer spaces: going from "milk" to "milk " asks for 0
    // bytes.
    return m_hasRoomFor(JournalSize::ofText(after.trimmed()) - JournalSize::ofText(before.trimmed()));
}

QValidator::State TaskTextLimit::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (input == m_taken)
        return Acceptable;
    // A refusal leaves m_taken alone, so the next change is measured from the text the field still
    // holds.
    if (!fits(m_taken, input))
        return Invalid;
    m_taken = input;
    return Acceptable;
}
