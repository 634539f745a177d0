/*
 * Wraps Fusion and inks two details that are hard to see on parchment: the check box outline and
 * the scroll bar handle. Both overrides let Fusion draw its part first, then paint on top, in the
 * muted ink when the control is disabled. Everything else goes to Fusion unchanged.
 */
#include "ui/panels/storybookstyle.h"

#include "ui/panels/storybookpalette.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

StorybookStyle::StorybookStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void StorybookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Fusion draws the box in a faint shade of the page; keyboard focus keeps its own colour.
    if (element != PE_IndicatorCheckBox
        || (option->state & State_HasFocus && option->state & State_KeyboardFocusChange))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel puts the one-pixel pen on pixel centres, which keeps the antialiased line
    // sharp. With the rectangle cut by 1, a box 13 wide at 0 is stroked from 0.5 to 12.5 and so
    // fills pixels 0 to 12.
    painter->translate(0.5, 0.5);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(option->state & State_Enabled ? Storybook::controlInk() : Storybook::mutedControlInk());
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void StorybookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                        const QWidget *widget) const
{
    // The cast gives null for an option that is not a slider's; such calls go to Fusion whole.
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Groove and arrows as Fusion draws them; the handle in ink, so that it stands out from them.
    QStyleOptionSlider rest(*bar);
    // Cleared in a copy, since the option is const, so that Fusion does not draw its own handle
    // under the ink one.
    rest.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    // With an empty range there is nothing to scroll, and no handle is drawn.
    if (bar->minimum == bar->maximum)
        return;
    const QRect handle = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // Inset by 1 along the bar and 2.5 across it: a vertical handle 14 wide becomes 9 wide, with
    // ends of radius 4.5.
    const QRectF body = QRectF(handle).adjusted(horizontal ? 1 : 2.5, horizontal ? 2.5 : 1, horizontal ? -1 : -2.5,
                                                horizontal ? -2.5 : -1);
    QColor ink = bar->state & State_Enabled ? Storybook::controlInk() : Storybook::mutedControlInk();
    if (bar->state & State_Enabled && bar->activeSubControls & SC_ScrollBarSlider)
        ink = ink.darker(bar->state & State_Sunken ? 135 : 120);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    const qreal radius = (horizontal ? body.height() : body.width()) / 2;
    painter->drawRoundedRect(body, radius, radius);
    painter->restore();
}
