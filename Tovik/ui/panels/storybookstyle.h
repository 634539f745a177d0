#pragma once

#include <QProxyStyle>

// The panels' widget style: Fusion, with the outlines a reader needs to find a control drawn
// in dark enough ink on parchment (a check box's border, a scroll bar's handle).
class StorybookStyle : public QProxyStyle {
    Q_OBJECT
public:
    /// Fusion underneath, as every panel uses it whatever the desktop's style.
    StorybookStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};
