#pragma once

#include "ui/art/artfolder.h"
#include "core/geometry/frame.h"
#include "core/behaviour/ringreststate.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class OutsidePressWatcher;
class QWidget;
class RingMenuActions;
class RingMenuArt;
class RingMenuWindow;
class WindowPlatform;

// The ring menu's life: opens it around the owl and closes it again (also on a press
// elsewhere). Its window is made on the first opening and only hidden when it closes; it
// and the decoded art are kept a little while, so that the next opening only places and
// shows it, then let go: an idle owl holds no menu.
class RingMenuHost {
public:
    /// Where the owl is when the menu opens: its window (the menu goes above it), its frame
    /// and the usable area of its screen, if it is on one (bottom-left origin, y up).
    struct Owl {
        QWidget *window = nullptr;
        Frame frame;
        std::optional<Frame> visibleArea;
    };
    /// Answers where the owl is now; nothing while there is no owl to open the menu around.
    using OwlLocator = std::function<std::optional<Owl>()>;

    /// How long the window and the art are kept after the menu closed, in ticks.
    static constexpr int kArtKeptTicks = 120;

    /// A host with no menu open. `actions` and `platform` must outlive it; the art is read
    /// from `artFolder` on the first opening.
    RingMenuHost(RingMenuActions &actions, WindowPlatform &platform, ArtFolder artFolder, QUrl storyUrl,
                 OwlLocator owl);
    ~RingMenuHost();
    RingMenuHost(const RingMenuHost &) = delete;
    RingMenuHost &operator=(const RingMenuHost &) = delete;

    /// Opens the menu around the owl in rest state `rest`, or closes it when it is open.
    void toggle(RingRestState rest);
    /// Closes the menu if one is open.
    void dismiss();
    /// Whether a menu is on screen.
    bool isOpen() const;
    /// Tells an open menu that the owl's rest state changed.
    void setRestState(RingRestState rest);
    /// Closes the menu and lets its window and art go at once (the owl goes away, and with
    /// it the ticks that would let them go later).
    void letGo();
    /// One second passed: lets the window and the art go once the menu has been closed for
    /// kArtKeptTicks.
    void tick();

    /// The open menu, if any.
    RingMenuWindow *window() const;
    /// The menu's window, open or kept hidden for the next opening (null once let go).
    RingMenuWindow *keptWindow() const { return m_window; }
    /// The menu's art while it is kept (null once let go).
    const RingMenuArt *art() const { return m_art.get(); }
    /// The watcher of presses outside the open menu, if one is installed.
    OutsidePressWatcher *watcher() const { return m_watcher; }

private:
    void releaseWindow();

    RingMenuActions &m_actions;
    WindowPlatform &m_platform;
    ArtFolder m_artFolder;
    QUrl m_storyUrl;
    OwlLocator m_owl;
    // Both go with deleteLater: they may be handling the very press that closes them. The
    // window stays, hidden, between openings.
    RingMenuWindow *m_window = nullptr;
    OutsidePressWatcher *m_watcher = nullptr;
    std::shared_ptr<const RingMenuArt> m_art;
    int m_ticksSinceClosed = 0;
};
