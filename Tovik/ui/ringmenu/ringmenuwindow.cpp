#include "ui/ringmenu/ringmenuwindow.h"

#include "ui/panels/accessiblerole.h"
#include "ui/art/alphashape.h"
#include "ui/desktop/paintmarks.h"
#include "ui/desktop/screens.h"
#include "core/geometry/screenspace.h"
#include "platform/windowplatform.h"
#include "ui/ringmenu/branchbackdropview.h"
#include "ui/ringmenu/ringbutton.h"
#include "core/geometry/ringlayout.h"
#include "core/behaviour/ringmenuactions.h"
#include "ui/ringmenu/ringmenuart.h"
#include "ui/ringmenu/ringmenulabel.h"
#include "ui/ringmenu/storyowlbutton.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QVariantAnimation>

namespace {

QColor captionColor()
{
    return QColor::fromRgbF(0.93f, 0.87f, 0.76f, 0.98f);
}

} // namespace

RingMenuWindow::RingMenuWindow(RingMenuActions &actions, WindowPlatform &platform, QPointF centre,
                               std::shared_ptr<const RingMenuArt> art, const QUrl &storyUrl, RingRestState rest)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_actions(actions)
    , m_platform(platform)
    , m_art(art ? std::move(art) : std::make_shared<const RingMenuArt>(ArtFolder()))
    , m_frame(RingLayout::menuFrame(centre))
    , m_restState(rest)
{
    setWindowTitle(tr("Tovik menu"));
    AccessibleRole::set(this, QAccessible::Window);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The panel never becomes the active window, where alone tooltips would show otherwise.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(ScreenSpace::toToolkit(m_frame, Screens::primaryBottom()));
    m_composited = m_platform.hasCompositor();

    m_backdrop = new BranchBackdropView(m_art->picture(QStringLiteral("menu-branch.png")), this);
    m_backdrop->shareWith(m_art);
    m_backdrop->setGeometry(rect());

    for (const RingLayout::Entry &entry : RingLayout::entries()) {
        const QString title = tr(entry.title);
        const QString tooltip = tr(entry.tooltip);
        std::function<void()> action;
        switch (entry.action) {
        case RingLayout::Action::Sit:
            action = [&actions] { actions.showSit(); };
            break;
        case RingLayout::Action::Settings:
            action = [&actions] { actions.openControls(); };
            break;
        case RingLayout::Action::Sleep:
            action = [&actions] { actions.showSleep(); };
            break;
        case RingLayout::Action::Notes:
            action = [&actions] { actions.openNotesTodo(); };
            break;
        case RingLayout::Action::Quit:
            action = [&actions] { actions.terminate(); };
            break;
        case RingLayout::Action::Showcase:
            action = [&actions] { actions.openShowcase(); };
            break;
        }
        auto *button = new RingButton(m_art->picture(QString::fromLatin1(entry.imageFile)), this);
        button->setGeometry(RingLayout::toWidget(RingLayout::buttonFrame(entry.centre)).toRect());
        button->setToolTip(tooltip);
        button->setAccessibleName(title);
        connect(button, &QAbstractButton::clicked, this, [action] { action(); });
        m_buttons.append(button);

        auto *caption = new RingMenuLabel(title, this);
        caption->setGeometry(RingLayout::toWidget(RingLayout::captionFrame(entry.centre)).toRect());
        caption->setFittingFont(RingMenuLabel::captionFont(12), 8);
        caption->setTextColor(captionColor());
        caption->setToolTip(tooltip);
        caption->setAction(action);
        m_captions.append(caption);

        if (entry.action == RingLayout::Action::Sit) {
            m_sitButton = button;
            m_sitCaption = caption;
        } else if (entry.action == RingLayout::Action::Sleep) {
            m_sleepButton = button;
            m_sleepCaption = caption;
        }
    }
    applyRestState();
    // Stacking, back to front: backdrop, buttons, captions, owl, badge.
    for (RingButton *button : std::as_const(m_buttons))
        button->raise();
    for (RingMenuLabel *caption : std::as_const(m_captions))
        caption->raise();
    buildStoryButton(actions, storyUrl);
    setPartsComposited(m_composited);
    // A tooltip asked for just before the panel closed must not show once it is hidden.
    for (QWidget *part : parts())
        part->installEventFilter(this);

    winId();
    m_platform.prepareCompanionWindow(this);
    connect(&m_platform, &WindowPlatform::compositorChanged, this, &RingMenuWindow::followCompositor);
    updateShape();
}

RingMenuWindow::~RingMenuWindow() = default;

bool RingMenuWindow::reopen(QPointF centre, RingRestState rest)
{
    const Frame frame = RingLayout::menuFrame(centre);
    const QRect geometry = ScreenSpace::toToolkit(frame, Screens::primaryBottom());
    const QScreen *there = QGuiApplication::screenAt(geometry.center());
    if (!there)
        there = screen();
    // The buttons, captions and cut are drawn for one pixel ratio; another screen's is
    // seldom met, and then a panel made for it draws right from the start.
    const bool sameRatio = qFuzzyCompare(devicePixelRatioF(), m_cutRatio)
                           && (!there || qFuzzyCompare(there->devicePixelRatio(), m_cutRatio));
    if (!sameRatio)
        return false;
    m_frame = frame;
    setGeometry(geometry);
    setRestState(rest);
    forgetPointer();
    // A window manager forgets a window's states once it is unmapped.
    m_platform.prepareCompanionWindow(this);
    return true;
}

void RingMenuWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followMotion();
}

void RingMenuWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The owl rests while nobody can see it (also when the window manager unmapped the
    // window): a closed menu wakes nothing.
    if (m_storyOwl)
        m_storyOwl->rest();
    if (!event->spontaneous())
        forgetPointer();
}

bool RingMenuWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !isVisible())
        return true;
    return QWidget::eventFilter(watched, event);
}

QList<QWidget *> RingMenuWindow::parts() const
{
    QList<QWidget *> parts;
    for (RingButton *button : std::as_const(m_buttons))
        parts.append(button);
    for (RingMenuLabel *caption : std::as_const(m_captions))
        parts.append(caption);
    if (m_storyOwl)
        parts.append(m_storyOwl);
    if (m_badge)
        parts.append(m_badge);
    return parts;
}

void RingMenuWindow::forgetPointer()
{
    // What the last opening left: a button held down as the panel closed, the pointer's last
    // place over a part. The next opening starts with neither.
    for (QWidget *part : parts()) {
        if (auto *button = qobject_cast<QAbstractButton *>(part))
            button->setDown(false);
        part->setAttribute(Qt::WA_UnderMouse, false);
    }
}

void RingMenuWindow::followMotion()
{
    // Without a compositor a moving owl would need a new shape on every step: it rests.
    if (!m_storyOwl)
        return;
    if (m_composited && isVisible())
        m_storyOwl->move();
    else
        m_storyOwl->rest();
}

void RingMenuWindow::mousePressEvent(QMouseEvent *event)
{
    // A right press closes the menu wherever it lands, as one on the owl does: the menu
    // covers much of the owl, and window managers stack the two differently. Buttons and
    // captions pass right presses on to here.
    if (event->button() == Qt::RightButton) {
        event->accept();
        m_actions.dismissRingMenu();
        return;
    }
    QWidget::mousePressEvent(event);
}

void RingMenuWindow::buildStoryButton(RingMenuActions &actions, const QUrl &storyUrl)
{
    const QImage owl = m_art->picture(QStringLiteral("night-owl.png"));
    if (owl.isNull())
        return; // no owl, no badge; the rest of the menu works as usual
    const int margin = StoryOwlButton::kMotionMargin;
    m_storyOwl = new StoryOwlButton(owl, this);
    m_storyOwl->setGeometry(
        RingLayout::toWidget(RingLayout::kStoryOwlFrame).toRect().adjusted(-margin, -margin, margin, margin));
    m_storyOwl->setToolTip(tr("Open Quillory", "Quillory is a name"));
    m_storyOwl->setAccessibleName(m_storyOwl->toolTip());
    connect(m_storyOwl, &QAbstractButton::clicked, this, [&actions] { actions.openQuillory(); });
    m_storyOwl->raise();

    m_badge = new WebsiteBadge(this);
    m_badge->setGeometry(RingLayout::toWidget(RingLayout::kBadgeFrame).toRect());
    m_badge->setToolTip(tr("Visit %1", "%1 is a website's address").arg(storyUrl.host()));
    m_badge->setAccessibleName(tr("Visit Quillory website"));
    connect(m_badge, &QAbstractButton::clicked, this, [&actions] { actions.openQuillory(); });
    m_badge->raise();
}

void RingMenuWindow::setRestState(RingRestState rest)
{
    if (rest == m_restState)
        return;
    m_restState = rest;
    applyRestState();
}

void RingMenuWindow::applyRestState()
{
    // Sit and Sleep apply only while the owl is not already sitting or asleep.
    auto apply = [](QWidget *widget, bool enabled) {
        if (!widget)
            return;
        widget->setEnabled(enabled);
        const double opacity = enabled ? 1.0 : RingLayout::kDisabledOpacity;
        if (auto *button = qobject_cast<RingButton *>(widget))
            button->setOpacity(opacity);
        else if (auto *caption = qobject_cast<RingMenuLabel *>(widget))
            caption->setOpacity(opacity);
    };
    apply(m_sitButton, !m_restState.sitting);
    apply(m_sitCaption, !m_restState.sitting);
    apply(m_sleepButton, !m_restState.sleeping);
    apply(m_sleepCaption, !m_restState.sleeping);
}

RingButton *RingMenuWindow::sitActionButton() const
{
    return m_sitButton;
}

RingButton *RingMenuWindow::sleepActionButton() const
{
    return m_sleepButton;
}

RingMenuLabel *RingMenuWindow::sitActionCaption() const
{
    return m_sitCaption;
}

RingMenuLabel *RingMenuWindow::sleepActionCaption() const
{
    return m_sleepCaption;
}

Frame RingMenuWindow::frame() const
{
    return m_frame;
}

void RingMenuWindow::followCompositor()
{
    const bool composited = m_platform.hasCompositor();
    if (composited == m_composited)
        return;
    m_composited = composited;
    setPartsComposited(composited);
    updateShape();
    followMotion();
    update();
}

void RingMenuWindow::setPartsComposited(bool composited)
{
    m_backdrop->setComposited(composited);
    for (RingButton *button : std::as_const(m_buttons))
        button->setComposited(composited, RingMenuLabel::inkColor());
    for (RingMenuLabel *caption : std::as_const(m_captions))
        caption->setComposited(composited);
    if (m_storyOwl)
        m_storyOwl->setComposited(composited);
    if (m_badge)
        m_badge->setComposited(composited);
}

void RingMenuWindow::updateShape()
{
    // The owl is cut at rest: its whole room is drawn with a compositor, and without one
    // it does not move.
    if (m_storyOwl && !m_composited)
        m_storyOwl->rest();
    // The cut depends only on what is drawn: the art, the compositor and, without a
    // compositor, the pixel ratio the parts are drawn at.
    m_cutRatio = devicePixelRatioF();
    const RingMenuArt::CutKey key{m_composited, m_cutRatio};
    const std::optional<RingMenuArt::Shapes> kept = m_art->shapes(key);
    const RingMenuArt::Shapes shapes = kept ? *kept : cutShapes();
    if (!kept)
        m_art->storeShapes(key, shapes);
    m_drawnShape = shapes.drawn;
    m_pressableShape = shapes.pressable;
    m_platform.setDrawnShape(this, m_drawnShape);
    m_platform.setPressableShape(this, m_pressableShape);
}

RingMenuArt::Shapes RingMenuWindow::cutShapes()
{
    // Presses on the panel's transparent parts fall through to what lies below (the owl).
    // Without a compositor the shape also hides what would be drawn over black.
    QImage painted(size() * 2, QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(2.0);
    painted.fill(Qt::transparent);
    // A mask the window was cut with before (where the platform cuts with one) would clip
    // what is rendered and move it to the mask's corner.
    const QRegion lastMask = mask();
    if (!lastMask.isEmpty())
        clearMask();
    render(&painted, QPoint(), QRegion(), RenderFlag::DrawChildren);
    if (!lastMask.isEmpty())
        setMask(lastMask);
    QRegion shape = alphaShape(painted, m_composited ? 1 : 128);
    if (m_composited) {
        // Whole buttons and captions take presses, not only their inked pixels.
        for (RingButton *button : std::as_const(m_buttons))
            shape += button->geometry();
        for (RingMenuLabel *caption : std::as_const(m_captions))
            shape += caption->geometry();
        if (m_badge)
            shape += m_badge->geometry();
    }
    RingMenuArt::Shapes shapes{shape, shape};
    if (m_storyOwl) {
        // The owl moves within its room, which is all drawn; only its frame takes presses, so
        // that a press just beside it reaches the pet owl below.
        const QRect room = m_storyOwl->geometry();
        const QRect owl = m_storyOwl->owlRect().translated(room.topLeft());
        if (m_composited)
            shapes.drawn += room;
        shapes.pressable = (shapes.drawn - room) + owl;
        if (m_badge)
            shapes.pressable += m_composited ? QRegion(m_badge->geometry()) : (shape & m_badge->geometry());
    }
    return shapes;
}
