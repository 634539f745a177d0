#include "ui/panels/panelscrollarea.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>

PanelScrollArea::PanelScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    // Sized here, not by the scroll area: it would keep a content whose height depends on its
    // width (wrapping labels) at its preferred height, not its least, and scroll needlessly.
    setWidgetResizable(false);
    setWidget(content);
    content->installEventFilter(this);
}

void PanelScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitContent();
}

bool PanelScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    // Rows added or removed change the least size.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        fitContent();
    return handled;
}

void PanelScrollArea::fitContent()
{
    QWidget *content = widget();
    if (!content)
        return;
    const QLayout *layout = content->layout();
    const QSize least = (layout ? layout->totalMinimumSize() : content->minimumSizeHint()).expandedTo(content->minimumSize());
    const auto leastHeight = [&](int width) {
        const int forWidth = layout && layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width) : 0;
        return std::max(least.height(), forWidth);
    };
    // The room without scroll bars; a bar needed in one direction takes room from the other.
    const QSize room = maximumViewportSize();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    int width = room.width();
    int height = room.height();
    bool across = least.width() > width;
    if (across)
        height -= barHeight;
    const bool down = leastHeight(std::max(width, least.width())) > height;
    if (down) {
        width -= barWidth;
        if (!across && least.width() > width) {
            across = true;
            height -= barHeight;
        }
    }
    width = std::max(width, least.width());
    content->resize(width, std::max(height, leastHeight(width)));
}
