#include "controlswindow.h"

#include "../platform/windowplatform.h"
#include "storybookpalette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

// One light style for every panel, whatever the desktop uses; it lives as long as the application.
QStyle *panelStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style)
            style->setParent(qApp);
    }
    return style;
}

} // namespace

ControlsWindow::ControlsWindow(QWidget *content, const QString &title, QSize size)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_content(content)
{
    setWindowTitle(title);
    // Closing hides: the owner keeps the window and what its controls hold.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);

    if (QStyle *style = panelStyle()) {
        setStyle(style);
        // A style set on a widget does not reach its children; a style sheet does, also for
        // rows built later. This one has no rules: it only carries the style down.
        setStyleSheet(QStringLiteral("ControlsWindow {}"));
    }
    setPalette(Storybook::palette());
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    setFixedSize(size);

    winId(); // the native window gets its hints in event(WinIdChange)
}

ControlsWindow::~ControlsWindow() = default;

void ControlsWindow::closeEvent(QCloseEvent *event)
{
    // Only hidden: a closed window would lose its native window and with it its hints.
    event->ignore();
    hide();
}

bool ControlsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange && internalWinId())
        WindowPlatform::instance().preparePanelWindow(this);
    return QWidget::event(event);
}

void ControlsWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)
        || (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier)) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
