#pragma once

#include <QImage>
#include <QWidget>

// The painted branch across the top of the ring menu with a cord from it down to each ring
// button, so that the buttons seem to hang from the branch. Transparent everywhere else;
// without the branch picture it draws nothing at all, not even the cords.
class BranchBackdropView : public QWidget {
    Q_OBJECT
public:
    /// A backdrop drawing `branch` (may be null).
    explicit BranchBackdropView(const QImage &branch, QWidget *parent = nullptr);

    /// Whether there is a branch (and so cords) to draw.
    bool hasBranch() const { return !m_branch.isNull(); }
    /// The cord colour: a pale hemp.
    static QColor cordColor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_branch;
    QImage m_scaled; // the branch at its drawn size in device pixels, made once per size
};
