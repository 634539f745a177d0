#pragma once

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QWidget>

// The square view that shows the owl's current frame, kept at the bottom of the pet
// window. It prepares each frame once for its size (scaling only when the art does not
// already match) and paints it without further scaling.
class PetImageView : public QWidget {
    Q_OBJECT
public:
    explicit PetImageView(QWidget *parent = nullptr);

    /// Shows an image scaled to fit, keeping its aspect ratio; a null image clears the view.
    void setImage(const QImage &image);
    /// The image last set (null when cleared).
    QImage image() const { return m_source; }
    /// The prepared image as painted: device pixels of the view's size.
    QImage preparedImage() const { return m_prepared; }

    /// How many times a frame has been scaled to fit the view so far.
    quint64 scaleCount() const { return m_scalings; }

    /// Alpha at or above which a pixel takes pointer presses and, without a compositor,
    /// is drawn at all (1...255).
    void setShapeThreshold(int alpha);
    /// The region of the view's own coordinates covered by the frame's visible pixels.
    QRegion visibleRegion() const { return m_shape; }
    /// Prepares the frame again after the window moved to a screen of another pixel ratio.
    void screenChanged();

Q_SIGNALS:
    /// The visible region changed; the window reshapes itself from it.
    void shapeChanged();
    /// A frame was painted for the first time; connected queued, the slot runs once it is on screen.
    void firstFramePainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void prepare();
    /// Where the prepared frame's top-left lies: centred, on whole pixels.
    QPoint preparedOrigin() const;

    QImage m_source;
    QImage m_prepared;
    QRegion m_shape;
    int m_shapeThreshold = 1;
    // Shapes of frames already prepared at the current size, by image.
    QHash<qint64, QRegion> m_shapes;
    QSize m_preparedFor;
    qreal m_preparedRatio = 0;
    quint64 m_scalings = 0;
    bool m_painted = false;
};
