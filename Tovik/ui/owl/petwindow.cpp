#include "ui/owl/petwindow.h"

#include "ui/desktop/paintmarks.h"
#include "ui/desktop/screens.h"
#include "core/geometry/screenspace.h"
#include "platform/windowplatform.h"
#include "core/geometry/petgeometry.h"
#include "ui/owl/petimageview.h"
#include "ui/owl/petinteraction.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QScreen>
#include <QVariantAnimation>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {

// Without a compositor, half-transparent edge pixels would be drawn over black; the
// window is cut to its mostly opaque pixels instead, which the ink outline hides.
constexpr int kComposedShapeThreshold = 1;
constexpr int kUncomposedShapeThreshold = 128;

} // namespace

PetWindow::PetWindow(WindowPlatform &platform)
    // Never takes the keyboard focus: touching the owl leaves the user's typing where it was.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_imageView(new PetImageView(this))
    , m_animation(new QVariantAnimation(this))
    , m_platform(platform)
{
    setWindowTitle(QStringLiteral("Tovik"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setGeometry(value.toRect()); });

    setFrame(PetGeometry::initialFrame(Screens::primaryVisibleFrame()), false);

    m_composited = m_platform.hasCompositor();
    m_imageView->setShapeThreshold(m_composited ? kComposedShapeThreshold : kUncomposedShapeThreshold);
    connect(m_imageView, &PetImageView::shapeChanged, this, &PetWindow::updateShape);
    connect(m_imageView, &PetImageView::firstFramePainted, this, &PetWindow::firstFramePainted);
    connect(&m_platform, &WindowPlatform::compositorChanged, this, &PetWindow::followCompositor);

    // The native window exists from here on, so the platform can mark it before it maps.
    winId();
    m_platform.prepareCompanionWindow(this);
    watchScreen();
    layoutImageView();
    m_lastPixelEdge = imagePixelEdge();

    // A monitor unplugged or rearranged must not leave the owl out of reach.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &PetWindow::keepOnScreen, Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &PetWindow::keepOnScreen, Qt::QueuedConnection);
}

namespace {

QList<Frame> usableAreas()
{
    QList<Frame> areas;
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (const std::optional<Frame> area = Screens::visibleFrame(screen))
            areas.append(*area);
    }
    return areas;
}

} // namespace

void PetWindow::keepOnScreen()
{
    const Frame current = frame();
    const Frame kept = PetGeometry::keptOnScreen(current, usableAreas(), Screens::primaryVisibleFrame());
    if (!(kept == current))
        setFrame(kept, false);
}

void PetWindow::bringIntoView()
{
    const Frame current = frame();
    const Frame shown = PetGeometry::broughtIntoView(current, usableAreas(), Screens::primaryVisibleFrame());
    if (!(shown == current))
        setFrame(shown, false);
}

void PetWindow::settleOnBottom()
{
    const std::optional<Frame> visible = visibleFrameOfScreen();
    if (!visible)
        return;
    const Frame dropped = frame();
    if (const std::optional<Frame> target = PetGeometry::bottomSnapTarget(dropped, *visible)) {
        setFrame(*target, true);
        return;
    }
    const Frame kept = PetGeometry::pulledBackOnScreen(dropped, *visible);
    if (!(kept == dropped))
        setFrame(kept, true);
}

PetWindow::~PetWindow() = default;

void PetWindow::setPetSize(qint64 size)
{
    const Frame target = PetGeometry::resizedFrame(frame(), size);
    setFrame(target, true);
    layoutImageView();
}

void PetWindow::showImage(const QImage &image)
{
    m_imageView->setImage(image);
}

Frame PetWindow::frame() const
{
    const QRect rect = m_animation->state() == QAbstractAnimation::Running ? m_animation->endValue().toRect()
                                                                            : geometry();
    const int primaryBottom = Screens::primaryBottom();
    // The frame asked for is only valid while the primary screen keeps its height: y = 0
    // lies at its bottom.
    if (rect == m_requestedRect && primaryBottom == m_requestedPrimaryBottom)
        return m_requestedFrame;
    return ScreenSpace::fromToolkit(rect, primaryBottom);
}

void PetWindow::setFrame(const Frame &target, bool animate)
{
    const int primaryBottom = Screens::primaryBottom();
    const QRect rect = ScreenSpace::toToolkit(target, primaryBottom);
    m_requestedFrame = target;
    m_requestedRect = rect;
    m_requestedPrimaryBottom = primaryBottom;
    m_animation->stop();
    if (!animate || !isVisible() || rect == geometry()) {
        setGeometry(rect);
        return;
    }
    m_animation->setStartValue(geometry());
    m_animation->setEndValue(rect);
    m_animation->start();
}

std::optional<Frame> PetWindow::visibleFrameOfScreen() const
{
    return Screens::visibleFrame(screen());
}

void PetWindow::orderFrontRegardless()
{
    show();
    raise();
}

void PetWindow::leaveScreen()
{
    m_animation->stop();
    m_dragging = false;
    hide();
}

void PetWindow::returnToScreen()
{
    // A window manager forgets a window's states once it is unmapped.
    m_platform.prepareCompanionWindow(this);
    bringIntoView();
    orderFrontRegardless();
}

qreal PetWindow::imagePixelRatio() const
{
    return devicePixelRatioF();
}

int PetWindow::imagePixelEdge() const
{
    return int(std::ceil(frame().width * imagePixelRatio()));
}

void PetWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutImageView();
}

void PetWindow::mousePressEvent(QMouseEvent *event)
{
    handlePress(event);
}

void PetWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Counted like any other press: the click counter tells double from triple.
    handlePress(event);
}

void PetWindow::handlePress(QMouseEvent *event)
{
    event->accept();
    if (!m_interaction)
        return;
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    if (!left && !right)
        return;
    const QStyleHints *hints = QGuiApplication::styleHints();
    const int clickCount = left ? m_clicks.press(event->timestamp(), event->globalPosition().toPoint(),
                                                 hints->mouseDoubleClickInterval(),
                                                 hints->mouseDoubleClickDistance())
                                : 0;
    if (right)
        m_clicks.reset();
    if (!m_interaction->wakeIfResting())
        m_interaction->petWasInteractedWith();
    if (right) {
        PaintMarks::markNow("right-press");
        m_interaction->toggleRingMenu();
        return;
    }
    if (clickCount > 1) {
        m_interaction->showHappy();
        return;
    }
    // A single press drags the window until the button is released.
    m_animation->stop();
    m_dragging = true;
    m_dragOffset = event->globalPosition() - QPointF(pos());
}

void PetWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    move((event->globalPosition() - m_dragOffset).toPoint());
}

void PetWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    if (m_interaction)
        m_interaction->snapPetToDockIfNear();
}

void PetWindow::layoutImageView()
{
    // The view is a square as wide as the window, at its bottom; the strip above is empty.
    const int edge = width();
    if (m_imageView->geometry() != QRect(0, height() - edge, edge, edge)) {
        m_drawnShape = QRegion(); // shapes of another size no longer fit
        m_mergedShapes.clear();
    }
    m_imageView->setGeometry(0, height() - edge, edge, edge);
    const int pixelEdge = imagePixelEdge();
    if (pixelEdge != m_lastPixelEdge) {
        m_lastPixelEdge = pixelEdge;
        Q_EMIT imagePixelEdgeChanged();
    }
}

void PetWindow::updateShape()
{
    // Fully transparent pixels let presses through to whatever lies below.
    QRegion shape = m_imageView->visibleRegion().translated(m_imageView->pos());
    if (shape.isEmpty())
        shape = QRegion(0, 0, 1, 1); // an empty shape would mean "no shape at all"
    m_pressableShape = shape;
    m_platform.setPressableShape(this, shape);
    if (!m_composited) {
        m_platform.setDrawnShape(this, shape); // cut to the owl, or it sits in a black box
        return;
    }
    // With a compositor the drawn shape only needs to hold every frame shown at this size
    // (a window manager's frame may take presses by it): it stops changing once each pose
    // has been seen, so frame changes do not make the window be drawn twice.
    const qint64 key = m_imageView->image().cacheKey();
    if (m_mergedShapes.contains(key))
        return;
    m_mergedShapes.insert(key);
    const QRegion merged = m_drawnShape + shape;
    if (merged != m_drawnShape) {
        m_drawnShape = merged;
        m_platform.setDrawnShape(this, m_drawnShape);
    }
}

void PetWindow::followCompositor()
{
    const bool composited = m_platform.hasCompositor();
    if (composited == m_composited)
        return;
    m_composited = composited;
    // The shapes made for the other case no longer fit: soft edges need every translucent
    // pixel, drawing without a compositor only the mostly opaque ones.
    m_drawnShape = QRegion();
    m_mergedShapes.clear();
    m_imageView->setShapeThreshold(m_composited ? kComposedShapeThreshold : kUncomposedShapeThreshold);
    updateShape();
    update();
}

void PetWindow::watchScreen()
{
    if (QWindow *window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, [this] {
            m_imageView->screenChanged();
            layoutImageView();
            watchUsableArea();
        });
    }
    watchUsableArea();
}

void PetWindow::watchUsableArea()
{
    QScreen *current = screen();
    if (current == m_watchedScreen)
        return;
    if (m_watchedScreen)
        disconnect(m_watchedScreen, nullptr, this, nullptr);
    m_watchedScreen = current;
    m_knownUsableArea = current ? current->availableGeometry() : QRect();
    if (!current)
        return;
    // A panel reserving a strip after start-up (as at login) or a new resolution.
    connect(current, &QScreen::availableGeometryChanged, this, &PetWindow::followUsableArea);
    connect(current, &QScreen::geometryChanged, this, &PetWindow::followUsableArea);
}

void PetWindow::followUsableArea()
{
    QScreen *onScreen = screen();
    if (!onScreen || onScreen != m_watchedScreen) {
        watchUsableArea();
        return;
    }
    const QRect now = onScreen->availableGeometry();
    const QRect before = std::exchange(m_knownUsableArea, now);
    if (now == before || before.isEmpty() || m_dragging)
        return; // a drag ends with its own settling
    // Both areas in today's coordinates: the primary screen may have changed height too.
    const int primaryBottom = Screens::primaryBottom();
    const Frame current = frame();
    const Frame followed = PetGeometry::followedUsableArea(current, ScreenSpace::fromToolkit(before, primaryBottom),
                                                           ScreenSpace::fromToolkit(now, primaryBottom));
    if (!(followed == current))
        setFrame(followed, true);
}
