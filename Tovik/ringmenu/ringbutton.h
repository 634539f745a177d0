#pragma once

#include <QAbstractButton>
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    double m_opacity = 1.0;
};
