#include "ui/journal/reminderbell.h"

#include "ui/panels/storybookpalette.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The bell's icon in the panel's ink: drawn as an outline when no reminder is set, filled
// when one is, so that a row with a reminder stands out also at a glance.
QIcon drawBellIcon(bool set)
{
    constexpr int kSide = 16;
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(kSide * scale, kSide * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Storybook::labelInk();
        QPainterPath bell;
        bell.moveTo(2.5, 12);
        bell.cubicTo(4, 10.5, 4, 9, 4, 7);
        bell.cubicTo(4, 4.6, 5.8, 3, 8, 3);
        bell.cubicTo(10.2, 3, 12, 4.6, 12, 7);
        bell.cubicTo(12, 9, 12, 10.5, 13.5, 12);
        bell.closeSubpath();
        painter.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(set ? QBrush(ink) : QBrush(Qt::NoBrush));
        painter.drawPath(bell);
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(8, 13.6), 1.6, 1.6);
        painter.drawEllipse(QPointF(8, 2.2), 1.0, 1.0);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Drawn once and shared by every row: a journal may hold thousands of tasks.
const QIcon &bellIcon(bool set)
{
    static const QIcon unset = drawBellIcon(false);
    static const QIcon filled = drawBellIcon(true);
    return set ? filled : unset;
}

} // namespace

ReminderBell::ReminderBell(QWidget *parent)
    : QToolButton(parent)
{
    // In the tab order like the row's other controls; a click on it while its chooser is
    // open only closes the chooser.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMouseReplay);
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
    setIconSize(QSize(16, 16));
    showReminder(QString());
}

void ReminderBell::showReminder(const QString &label)
{
    if (label == m_label && !icon().isNull())
        return;
    const bool set = !label.isEmpty();
    m_label = label;
    setIcon(bellIcon(set));
    setText(label);
    setToolButtonStyle(set ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    setAccessibleDescription(set ? label : tr("No reminder"));
    setToolTip(set ? tr("Reminder: %1", "a task's reminder time").arg(label) : tr("Set a reminder"));
}

void ReminderBell::keyPressEvent(QKeyEvent *event)
{
    // Return opens the chooser as Space does, as it presses the panels' push buttons.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QToolButton::keyPressEvent(event);
}
