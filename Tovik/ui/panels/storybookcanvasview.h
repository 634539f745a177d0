#pragma once

#include <QWidget>

// The page every panel is drawn on: parchment, a thin rounded ink border 9 points inside the
// edges and two small ink dots near the top-left and bottom-right corners.
class StorybookCanvasView : public QWidget {
    Q_OBJECT
public:
    /// An empty page; panels lay their content out on it.
    explicit StorybookCanvasView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
