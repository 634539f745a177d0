#include "ui/ringmenu/ringmenuhost.h"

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
    m_window = new RingMenuWindow(m_actions, m_platform, RingLayout::clampedCentre(owl->frame, visible), m_art,
                                  m_storyUrl, rest);
    m_window->show();
    // The menu hangs around the owl: the owl must not cover its middle.
    m_platform.stackAbove(m_window, owl->window);
    m_watcher = new OutsidePressWatcher(m_window, [this] { dismiss(); });
}

void RingMenuHost::dismiss()
{
    // Both may be in the middle of handling the very press that closes them: they go
    // once it is over.
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }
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

void RingMenuHost::setRestState(RingRestState rest)
{
    if (m_window)
        m_window->setRestState(rest);
}

void RingMenuHost::tick()
{
    if (!m_art)
        return;
    if (m_window)
        m_ticksSinceClosed = 0;
    else if (++m_ticksSinceClosed >= kArtKeptTicks)
        m_art.reset(); // a menu still going away keeps its own share
}
