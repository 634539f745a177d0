#pragma once

#include <QScrollArea>

// Holds a panel's content. The content fills the visible area as long as its layout fits
// there; on a screen too small for even its least layout it keeps that least size and
// scrolls as a whole, so that its controls never overlap.
class PanelScrollArea : public QScrollArea {
    Q_OBJECT
public:
    /// A frameless, unfocusable scroll area that shows `content` and takes it over.
    explicit PanelScrollArea(QWidget *content, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitContent();
};
