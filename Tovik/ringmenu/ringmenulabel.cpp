/*
 * A label that acts as a button: a left press runs its action at once, without waiting for the
 * release. It paints its own text, so the colour and opacity set here decide how it looks.
 */
#include "ringmenulabel.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

RingMenuLabel::RingMenuLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QFont RingMenuLabel::captionFont(int pixelSize)
{
    const QStringList families = QFontDatabase::families();
    QFont font;
    if (families.contains(QStringLiteral("Baskerville"))) {
        font.setFamily(QStringLiteral("Baskerville"));
        font.setWeight(QFont::DemiBold); // Baskerville SemiBold where the family has it
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setWeight(QFont::DemiBold);
    }
    // Set after both branches, since the system font replaces the whole font object, size
    // included.
    font.setPixelSize(pixelSize);
    return font;
}

void RingMenuLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

void RingMenuLabel::setOpacity(double opacity)
{
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    update();
}

void RingMenuLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // never starts a selection, never reaches the panel behind
    // A disabled label or one without an action still swallows the press, accepted above.
    if (!isEnabled() || !m_action || event->button() != Qt::LeftButton)
        return;
    m_action();
}

// Replaces QLabel's own painting: the text is drawn as plain characters in m_color.
void RingMenuLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setFont(font());
    painter.setPen(m_color);
    painter.drawText(contentsRect(), int(alignment()), text());
}
