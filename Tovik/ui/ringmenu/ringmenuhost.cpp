#include "ui/ringmenu/ringmenuhost.h"

#include "ui/desktop/paintmarks.h"
#include "ui/desktop/screens.h"
#include "platform/windowplatform.h"
#include "ui/ringmenu/outsidepresswatcher.h"
#include "core/geometry/ringlayout.h"
#include "ui/ringmenu/ringmenuart.h"
#include "ui/ringmenu/ringmenuwindow.h"

RingMenuHost::RingMenuHost(RingMenuActions &actions, WindowPlatform &platform, ArtFolder artFolder, QUrl storyUrl,
                           OwlLocator owl)
    : m_actions(actions)
    , m_platform(platform)
    , m_artFolder(std::move(artFolder))
    , m_storyUrl(std::move(storyUrl))
    , m_owl(std::move(owl))
{
}

RingMenuHost::~RingMenuHost()
{
    delete m_watcher;
    delete m_window;
}

void RingMenuHost::toggle(RingRestState rest)
{
    if (isOpen()) {
        dismiss();
        return;
    }
    const std::optional<Owl> owl = m_owl ? m_owl() : std::nullopt;
    if (!owl)
        return;
    std::optional<Frame> visible = owl->visibleArea;
    if (!visible)
        visible = Screens::primaryVisibleFrame();
    dismiss(); // an earlier panel that is no longer showing
    if (!m_art)
        m_art = std::make_shared<const RingMenuArt>(m_artFolder);
    m_ticksSinceClosed = 0;
    const QPointF centre = RingLayout::clampedCentre(owl->frame, visible);
    // The kept window only moves, unless the screen it would show on draws at another pixel
    // ratio than it was made for.
    if (m_window && !m_window->reopen(centre, rest))
        releaseWindow();
    if (!m_window)
        m_window = new RingMenuWindow(m_actions, m_platform, centre, m_art, m_storyUrl, rest);
    PaintMarks::markFirstPaint(m_window, "ring-painted");
    m_window->show();
    PaintMarks::markNow("ring-shown");
    // The menu hangs around the owl: the owl must not cover its middle.
    m_platform.stackAbove(m_window, owl->window);
    m_watcher = new OutsidePressWatcher(m_window, [this] { dismiss(); });
}

void RingMenuHost::dismiss()
{
    // The window only hides: it may be handling the very press that closes it. The watcher
    // may be too, and goes once that is over.
    if (m_window)
        m_window->hide();
    if (m_watcher) {
        m_watcher->disarm();
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
}

bool RingMenuHost::isOpen() const
{
    return m_window && m_window->isVisible();
}

RingMenuWindow *RingMenuHost::window() const
{
    return isOpen() ? m_window : nullptr;
}

void RingMenuHost::setRestState(RingRestState rest)
{
    if (m_window)
        m_window->setRestState(rest);
}

void RingMenuHost::tick()
{
    if (!m_art && !m_window)
        return;
    if (isOpen()) {
        m_ticksSinceClosed = 0;
    } else if (++m_ticksSinceClosed >= kArtKeptTicks) {
        releaseWindow();
        m_art.reset(); // a window still going away keeps its own share
    }
}

void RingMenuHost::letGo()
{
    releaseWindow();
    m_art.reset();
    m_ticksSinceClosed = 0;
}

void RingMenuHost::releaseWindow()
{
    if (!m_window)
        return;
    dismiss();
    m_window->deleteLater(); // hidden, but an event for it may still be under way
    m_window = nullptr;
}
