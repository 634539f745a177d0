#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class RingMenuArt;

// The painted branch across the top of the ring menu with a cord from it down to each ring
// button, so that the buttons seem to hang from the branch. Transparent everywhere else;
// without the branch picture it draws nothing at all, not even the cords. Branch and cords
// are drawn once into a picture of the view's size, which every repaint copies from and
// which later menus share.
class BranchBackdropView : public QWidget {
    Q_OBJECT
public:
    /// A backdrop drawing `branch` (may be null).
    explicit BranchBackdropView(const QImage &branch, QWidget *parent = nullptr);

    /// Keeps the painted backdrop in `art`, so that the next menu's backdrop is not painted again.
    void shareWith(std::shared_ptr<const RingMenuArt> art);

    /// Whether there is a branch (and so cords) to draw.
    bool hasBranch() const { return !m_branch.isNull(); }
    /// The cord colour: a pale hemp.
    static QColor cordColor();

    /// Draws the cords for a compositor (soft, half-transparent) or for none: without one
    /// only mostly opaque pixels are shown, so the cords are drawn in solid pixels.
    void setComposited(bool composited);
    bool composited() const { return m_composited; }

    /// Branch and cords as painted, in device pixels (null until first painted or without a branch).
    QImage preparedImage() const { return m_prepared; }
    /// Draws branch and cords into `image` (device pixels, its pixel ratio set), at this view's size.
    void paintBackdrop(QImage &image) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_branch;
    QImage m_prepared;
    std::shared_ptr<const RingMenuArt> m_art;
    bool m_composited = true;
};
