#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

// A borderless picture button: the picture shrinks to fit (never enlarged) and is drawn
// at the button's opacity. It never takes the keyboard focus.
class RingButton : public QAbstractButton {
    Q_OBJECT
public:
    /// A button showing `picture` (a null picture: an invisible button that still works).
    explicit RingButton(const QImage &picture, QWidget *parent = nullptr);

    /// Draws the button at this opacity (1.0 normally, lower when its action does not apply).
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }
    const QImage &picture() const { return m_picture; }

    /// Draws for a compositor (soft edges, true opacity) or for none: without one every
    /// pixel drawn is opaque, and a dimmed button is mixed towards `dimColor` instead.
    void setComposited(bool composited, const QColor &dimColor = QColor());
    bool composited() const { return m_composited; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF pictureRect() const;
    QImage opaquePicture(qreal ratio);

    QImage m_picture;
    QImage m_opaque; // without a compositor: the picture at its drawn size, every pixel opaque
    QColor m_dimColor;
    double m_opacity = 1.0;
    bool m_composited = true;
};
