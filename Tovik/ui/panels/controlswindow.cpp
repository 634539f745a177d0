#include "ui/panels/controlswindow.h"

#include "ui/panels/accessiblerole.h"
#include "ui/desktop/screens.h"
#include "core/geometry/screenspace.h"
#include "platform/windowplatform.h"
#include "core/geometry/panelplacement.h"
#include "ui/panels/panelscrollarea.h"
#include "ui/panels/storybookpalette.h"
#include "ui/panels/storybookstyle.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <optional>

namespace {

// One light style for every panel, whatever the desktop uses; it lives as long as the application.
QStyle *panelStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new StorybookStyle;
        style->setParent(qApp);
    }
    return style;
}

// Controls whose value the wheel turns: only once they have the keyboard focus, so that a
// wheel meant for the list around them does not change them by accident. (Scroll bars are
// what the wheel is meant for.)
bool turnsWithTheWheel(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
        || (qobject_cast<const QAbstractSlider *>(object) && !qobject_cast<const QScrollBar *>(object));
}

} // namespace

ControlsWindow::ControlsWindow(QWidget *content, const QString &title, QSize size, WindowPlatform &platform)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_platform(platform)
    , m_content(content)
    , m_style(panelStyle())
{
    setWindowTitle(title);
    // A window of its own, named by its title, to a screen reader.
    AccessibleRole::set(this, QAccessible::Window);
    // Closing hides: the owner keeps the window and what its controls hold.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);

    // The palette reaches every widget inside by itself; the style does not, so each widget
    // that joins the panel, now or later (rebuilt rows), is given it.
    setPalette(Storybook::palette());
    adopt(this);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PanelScrollArea(content));
    setFixedSize(size);

    winId(); // the native window gets its hints in event(WinIdChange)
    // A monitor unplugged, a new resolution, a panel that takes a strip: an open panel comes
    // back inside what is left.
    // Looked at once the change is through: a panel being presented is placed by presentOn().
    connect(windowHandle(), &QWindow::screenChanged, this, [this] {
        watchScreen();
        QMetaObject::invokeMethod(this, &ControlsWindow::keepInsideScreen, Qt::QueuedConnection);
    });
    watchScreen();
}

void ControlsWindow::watchScreen()
{
    QScreen *current = screen();
    if (current == m_watchedScreen)
        return;
    if (m_watchedScreen)
        disconnect(m_watchedScreen, nullptr, this, nullptr);
    m_watchedScreen = current;
    if (!current)
        return;
    connect(current, &QScreen::geometryChanged, this, &ControlsWindow::keepInsideScreen, Qt::QueuedConnection);
    connect(current, &QScreen::availableGeometryChanged, this, &ControlsWindow::keepInsideScreen,
            Qt::QueuedConnection);
}

void ControlsWindow::keepInsideScreen()
{
    if (!isVisible())
        return; // placed afresh when presented again
    const std::optional<Frame> visible = Screens::visibleFrame(screen());
    if (!visible)
        return;
    const QMargins decoration = m_platform.frameExtents(this);
    const int bottom = Screens::primaryBottom();
    const Frame current = ScreenSpace::fromToolkit(geometry().marginsAdded(decoration), bottom);
    const Frame kept = PanelPlacement::keptInside(current, *visible);
    if (kept == current)
        return;
    const QRect placed = ScreenSpace::toToolkit(kept, bottom);
    const QSize content = placed.size().shrunkBy(decoration);
    if (content != size())
        setFixedSize(content);
    const QRect clientArea(placed.topLeft() + QPoint(decoration.left(), decoration.top()), content);
    setGeometry(clientArea);
    m_platform.placeClientArea(this, clientArea);
}

ControlsWindow::~ControlsWindow() = default;

void ControlsWindow::presentOn(const QScreen *screen)
{
    // Placed by the window manager's decorations: where they are not known yet, once the
    // window manager has answered for them.
    m_platform.whenFrameKnown(this, [this, screen = QPointer<const QScreen>(screen)] {
        std::optional<QRect> clientArea;
        if (const std::optional<Frame> visible = Screens::visibleFrame(screen)) {
            // Placement works on the whole window, title bar included.
            const QMargins decoration = m_platform.frameExtents(this);
            const int bottom = Screens::primaryBottom();
            const Frame current = ScreenSpace::fromToolkit(QRect(pos(), size().grownBy(decoration)), bottom);
            const QRect placed = ScreenSpace::toToolkit(PanelPlacement::present(current, *visible), bottom);
            const QSize content = placed.size().shrunkBy(decoration);
            if (content != size())
                setFixedSize(content);
            // The client area's own position: window managers honour that one exactly.
            clientArea = QRect(placed.topLeft() + QPoint(decoration.left(), decoration.top()), content);
            setGeometry(*clientArea);
        }
        setWindowState(windowState() & ~Qt::WindowMinimized);
        m_platform.setKeptAbove(this, true);
        show();
        if (clientArea)
            m_platform.placeClientArea(this, *clientArea);
        raise();
        m_platform.activate(this);
    });
}

void ControlsWindow::closeEvent(QCloseEvent *event)
{
    // Only hidden: a closed window would lose its native window and with it its hints.
    event->ignore();
    hide();
}

void ControlsWindow::adopt(QWidget *widget)
{
    if (m_style && widget->style() != m_style)
        widget->setStyle(m_style);
    // A widget under a style sheet (its own or an ancestor's) takes the desktop's palette, not
    // its parent's: it is given the panel's, and the sheet is laid over that again.
    const QColor ink = Storybook::palette().color(QPalette::Active, QPalette::Text);
    if (widget->testAttribute(Qt::WA_StyleSheet) && !widget->isWindow()
        && widget->palette().color(QPalette::Active, QPalette::Text) != ink) {
        QStyle *style = widget->style();
        style->unpolish(widget);
        widget->setPalette(Storybook::palette());
        style->polish(widget);
    }
    // The wheel must not hand them the focus either (it would then turn them).
    if (turnsWithTheWheel(widget) && widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(this);
    for (QObject *child : widget->children()) {
        auto *inner = qobject_cast<QWidget *>(child);
        if (inner && !inner->isWindow())
            adopt(inner);
        else if (inner)
            inner->installEventFilter(this); // a pop-up made early: dressed as it opens
    }
}

void ControlsWindow::dressPopup(QWidget *popup)
{
    // Menus, pop-up lists and tooltips are windows of their own: nothing of the panel reaches
    // them by itself, and a pop-up list copies a menu's palette, which is the desktop's. Each
    // widget inside is given the palette too: a pop-up list draws its rows in the desktop's
    // menu colours wherever its own palette leaves a colour unset.
    popup->setPalette(Storybook::palette());
    for (QWidget *inner : popup->findChildren<QWidget *>())
        inner->setPalette(Storybook::palette());
    adopt(popup);
}

bool ControlsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A pop-up is dressed before it is first laid out, and again each time it opens: a pop-up
    // list takes back the desktop's menu palette whenever its box changes.
    if ((event->type() == QEvent::Polish || event->type() == QEvent::Show) && watched != this
        && static_cast<QWidget *>(watched)->isWindow())
        dressPopup(static_cast<QWidget *>(watched));
    // A new child may not be fully built when it is added: watch it at once, give it the
    // style once it is polished (complete, about to be shown).
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(child);
            if (event->type() == QEvent::ChildAdded)
                widget->installEventFilter(this);
            else if (!widget->isWindow())
                adopt(widget);
        }
    }
    if (event->type() == QEvent::Wheel && turnsWithTheWheel(watched) && !static_cast<QWidget *>(watched)->hasFocus()) {
        event->ignore(); // on to the parents: a scroll area around it scrolls
        return true;
    }
    // Return and Enter press a focused push button as Space does, in every panel.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QPushButton *>(watched);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button->hasFocus()) {
            if (!key->isAutoRepeat() && button->isEnabled())
                button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ControlsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange && internalWinId())
        m_platform.preparePanelWindow(this);
    // One rule for every panel: above ordinary windows whenever it is in use. A panel that
    // let a browser come up over it floats again once the person turns back to it.
    if (event->type() == QEvent::WindowActivate)
        m_platform.setKeptAbove(this, true);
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
