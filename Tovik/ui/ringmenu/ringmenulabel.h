#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPainterPath>

#include <functional>

// The caption under a ring button. Unlike a plain label it reacts to a press by running
// its action, so that pressing a caption does what pressing its button does.
class RingMenuLabel : public QLabel {
    Q_OBJECT
public:
    /// A centred caption with `text`.
    explicit RingMenuLabel(const QString &text, QWidget *parent = nullptr);

    /// What a press runs; a caption without one ignores presses.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }

    void setTextColor(const QColor &color);
    QColor textColor() const { return m_color; }
    /// Draws the caption at this opacity.
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }

    /// Draws for a compositor (soft glyph edges in a soft dark halo) or for none: without one
    /// only mostly opaque pixels are shown, so the letters get an opaque ink border and
    /// a dimmed caption is drawn in a darker colour instead of half transparent.
    void setComposited(bool composited);
    bool composited() const { return m_composited; }
    /// The caption as last drawn, in device pixels (null until first painted).
    QImage drawnImage() const { return m_drawn; }
    /// A dark walnut ink: the captions' halo, and their border when drawn for no compositor.
    static QColor inkColor();

    /// The caption font: a Baskerville face when the system has one, else the system font, semibold.
    static QFont captionFont(int pixelSize = 12);
    /// Takes `font`, made smaller down to `leastPixelSize` until the text and its halo fit the
    /// caption's width (longer words in other languages); set the geometry and text first.
    void setFittingFont(const QFont &font, int leastPixelSize);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    /// The caption's letters as a path, placed as the label aligns its text.
    QPainterPath letters() const;
    /// Draws halo and letters (or border and letters) as the caption shows them.
    void paintCaption(QPainter &painter) const;

    // What the drawn caption depends on; stroking the letters is slow, so they are drawn once
    // for it and copied on every repaint (each opening of the menu repaints it whole).
    struct DrawnKey {
        QSize pixels;
        qreal ratio = 1.0;
        QString text;
        QString font;
        QColor color;
        double opacity = 1.0;
        bool composited = true;
        friend bool operator==(const DrawnKey &, const DrawnKey &) = default;
    };
    DrawnKey m_drawnKey;
    QImage m_drawn;

    std::function<void()> m_action;
    QColor m_color;
    double m_opacity = 1.0;
    bool m_composited = true;
};
