#include "ui/ringmenu/ringmenulabel.h"

#include "ui/panels/textfitting.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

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
    font.setPixelSize(pixelSize);
    return font;
}

void RingMenuLabel::setFittingFont(const QFont &font, int leastPixelSize)
{
    // The halo reaches 2.5 pixels beyond the letters on either side.
    setFont(TextFitting::shrunkToWidth(font, text(), contentsRect().width() - 6, leastPixelSize));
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

void RingMenuLabel::setComposited(bool composited)
{
    if (composited == m_composited)
        return;
    m_composited = composited;
    update();
}

QColor RingMenuLabel::inkColor()
{
    return QColor::fromRgbF(0.17f, 0.11f, 0.07f);
}

void RingMenuLabel::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go on to the menu (a right press closes it).
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept(); // never starts a selection
    if (!isEnabled() || !m_action)
        return;
    m_action();
}

QPainterPath RingMenuLabel::letters() const
{
    const QFontMetricsF metrics(font());
    const QRectF box = contentsRect();
    const qreal width = metrics.horizontalAdvance(text());
    qreal x = box.left();
    if (alignment() & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    else if (alignment() & Qt::AlignRight)
        x = box.right() - width;
    const qreal baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    QPainterPath path;
    path.addText(QPointF(x, baseline), font(), text());
    return path;
}

void RingMenuLabel::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const DrawnKey key{(QSizeF(size()) * ratio).toSize(), ratio, text(), font().key(),
                       m_color, m_opacity, m_composited};
    if (m_drawn.isNull() || !(key == m_drawnKey)) {
        m_drawn = QImage(key.pixels, QImage::Format_ARGB32_Premultiplied);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        QPainter painter(&m_drawn);
        paintCaption(painter);
        m_drawnKey = key;
    }
    QPainter(this).drawImage(QPointF(0, 0), m_drawn);
}

void RingMenuLabel::paintCaption(QPainter &painter) const
{
    const QPainterPath path = letters();
    const QColor ink = inkColor();
    if (m_composited) {
        // The light letters sit in a soft dark halo, so that they read over whatever lies
        // behind the menu: a white window, a light panel, the owl itself.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setOpacity(m_opacity);
        QColor halo = ink;
        halo.setAlphaF(0.35f);
        painter.strokePath(path, QPen(halo, 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        halo.setAlphaF(0.85f);
        painter.strokePath(path, QPen(halo, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, m_color);
        return;
    }
    // Cut to its mostly opaque pixels, a letter would lose its thin soft edges and keep
    // the rest darkened. The border is drawn without smoothing, so that every one of its
    // pixels is opaque and the cut follows it exactly; the smooth letters then blend into
    // it rather than into nothing.
    // Dimmed by mixing towards the ink: a half-transparent caption would be cut away whole.
    const QColor fill = QColor::fromRgbF(ink.redF() + (m_color.redF() - ink.redF()) * float(m_opacity),
                                         ink.greenF() + (m_color.greenF() - ink.greenF()) * float(m_opacity),
                                         ink.blueF() + (m_color.blueF() - ink.blueF()) * float(m_opacity));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.strokePath(path, QPen(ink, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, fill);
}
