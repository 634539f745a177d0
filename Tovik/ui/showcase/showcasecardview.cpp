/*
 * Paints a card's background, border and focus ring, and lets the keyboard open it. The picture
 * and texts on top are child widgets that ShowcaseController::card() adds. Focus-in sets the
 * ring's flag from the focus reason, a key press turns it on, focus-out clears it, and paintEvent
 * reads it.
 */
#include "ui/showcase/showcasecardview.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QPainter>

ShowcaseCardView::ShowcaseCardView(const QString &title, const QString &url, QWidget *parent)
    : QAbstractButton(parent)
    , m_url(url)
{
    setToolTip(tr("Visit %1", "%1 is a website's name").arg(title));
    setAccessibleName(title);
    // paintEvent does not draw this text; the visible title is a child label.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(280, 282);
    // A soft shadow two points below the card.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0.25f, 0.24f, 0.28f, 0.18f));
    shadow->setBlurRadius(14);
    // The shadow reaches at most 14 + 2 = 16 points below the card, within the 18 the controller's
    // 300-point row leaves.
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
}

QSize ShowcaseCardView::sizeHint() const
{
    return {280, 282};
}

void ShowcaseCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point border lies half inside the card's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgbF(0.77f, 0.65f, 0.45f, 0.68f), 1.0));
    painter.setBrush(QColor::fromRgbF(0.99f, 0.97f, 0.91f, 0.96f));
    painter.drawRoundedRect(card, 18, 18);
    if (hasFocus() && m_showFocus) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
        painter.setBrush(Qt::NoBrush);
        // Centred 2 points in, the 2-point pen covers 1 to 3 points from the edge, clear of the
        // border.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 16, 16);
    }
}

void ShowcaseCardView::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // A mouse click or a plain setFocus() leaves the ring off until a key is pressed.
    m_showFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void ShowcaseCardView::focusOutEvent(QFocusEvent *event)
{
    m_showFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void ShowcaseCardView::keyPressEvent(QKeyEvent *event)
{
    if (!m_showFocus) {
        m_showFocus = true;
        // The focus has not changed, so nothing else here would repaint the ring.
        update();
    }
    // Space is a button's own key; Return and Enter open the card too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
