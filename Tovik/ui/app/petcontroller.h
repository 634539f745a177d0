#pragma once

#include "core/settings/settings.h"
#include "ui/owl/petinteraction.h"
#include "core/session/platformservices.h"
#include "core/behaviour/ringmenuactions.h"
#include "ui/ringmenu/ringmenuhost.h"
#include "core/behaviour/livesettings.h"
#include "core/behaviour/owlplacestore.h"
#include "ui/art/petart.h"
#include "core/behaviour/petbehaviour.h"
#include "ui/app/petpanels.h"
#include "core/behaviour/petpresence.h"
#include "ui/owl/petstage.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>

class ControlsController;
class NotesTodoController;
class OutsidePressWatcher;
class PetWindow;
class QScreen;
class QTimer;
class QUrl;
class RingMenuArt;
class RingMenuWindow;

// The wiring between the owl's parts: the behaviour's decisions go to the pet window's stage,
// the window's touches and the ring menu's actions come back to the behaviour and the panels,
// and a one-second timer drives the tick. Each part keeps its own state; this class holds
// them and passes calls between them.
class PetController : public QObject, public PetInteraction, public RingMenuActions {
    Q_OBJECT
public:
    /// A controller with default settings and no window; it performs no I/O yet.
    explicit PetController(PlatformServices &services, QObject *parent = nullptr);
    ~PetController() override;

    // --- start-up ---
    /// Loads the settings, creates and shows the pet window and starts the behaviour timer.
    void applicationDidFinishLaunching();
    /// What the first frame need not wait for: the art's report of what it cannot decode, then
    /// started(). Runs once: after the owl's first frame is on screen, on the next turn of the
    /// event loop when the owl leaves the screen before one is, within a second at the latest.
    void finishStarting();
    /// Whether finishStarting() has run.
    bool hasStarted() const { return m_started; }
    /// Closing the last panel never ends the program.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    /// Another start of the program asked for the owl: it shows its happy pose and comes
    /// to the front, back onto a usable area if it had left it.
    void showAgain();
    /// Puts the owl and its ring menu away until showTovik(): the behaviour stops, panels stay.
    void hideTovik() { setHidden(true); }
    /// Brings a put-away owl back where it was, its sequence going on from where it stopped.
    void showTovik() { setHidden(false); }
    /// Makes the owl step aside (off screen, as when hidden) while a fullscreen window is in front of it,
    /// or come back; independent of the user's putting it away.
    void setSteppedAside(bool aside) { m_presence.setSteppedAside(aside); }
    /// A reminder fell due: a resting owl wakes, and it looks up in surprise until the next tick.
    void attendReminder();
    /// The journal, read from its file on the first call (no panel is built for it).
    NotesTodoController &journal() { return m_panels.journal(); }
    /// The owl's window and the usable area of its screen, in the toolkit's coordinates.
    QRect owlGeometry() const;
    QRect owlUsableArea() const;
    /// The decoded image of an art file, served from the image cache; null when it cannot be loaded.
    QImage image(const QString &name) { return m_art.image(name); }

    // --- settings ---
    /// The given names that exist in the resource folder, in order (duplicates kept).
    QStringList availableFrames(const QStringList &names) const { return m_art.availableFrames(names); }
    /// The moves with at least one frame that exists, in declaration order.
    QList<Move> availableMoves() const { return m_art.availableMoves(); }
    /// The settings file's path: <data folder>/Tovik/settings.json.
    QString settingsURL() const { return m_settings.path(); }
    /// Replaces the settings with the file's when it reads cleanly, then normalises; first
    /// removes stale temporary files an interrupted save left beside it.
    void loadSettings();
    /// Enforces the settings' invariants and keeps the step index valid.
    void normalizeSettings();
    /// Normalises, then has the settings file written atomically beside the interface thread;
    /// a failure beeps once and the settings panel shows how it went. A file that was found
    /// unreadable is moved aside first.
    void saveSettings();
    /// What the settings panel's "Save" does: `saved` becomes the settings and is written, the
    /// owl takes its size at once, and the sequence starts over (the next tick chooses the pose
    /// afresh).
    void applySettings(const Settings &saved);
    /// Waits up to `ms` milliseconds (forever when negative) for the settings file's writes
    /// and reports them; answers whether all of them finished.
    bool waitForSettingsSaved(int ms) { return m_settings.waitForSaved(ms); }

    // --- behaviour ---
    /// One second of behaviour: sleep on, fall asleep, sit, or play the current step.
    void tick();
    /// Shows one frame, falling back to other art when it cannot be loaded.
    void display(const QString &name) { m_stage.display(name, PetBehaviour::fallbackFrames()); }
    /// What a fired blink timer does: toggle the eyes while the owl still sits.
    void sitBlinkFired() { apply(m_behaviour.blinkFired()); }

    // --- interaction ---
    /// Wakes a sitting or sleeping owl; answers whether it was resting.
    bool wakeIfResting() override;
    /// A touch: inactivity and the current step start over, the pose from its first frame.
    void petWasInteractedWith() override { m_behaviour.interactedWith(); }
    /// Sits down at once (nothing happens when already sitting).
    void showSit() override { restNow(m_behaviour.sitDown(settings())); }
    /// Falls asleep at once (nothing happens when already asleep).
    void showSleep() override { restNow(m_behaviour.fallAsleep(settings())); }
    /// Shows the happy pose until the next tick.
    void showHappy() override;
    /// Shows the walk pose until the next tick.
    void showWalk();
    /// Settles the pet window onto the bottom of its screen's usable area when it is near.
    void snapPetToDockIfNear() override;

    // --- ring menu ---
    /// Opens the ring menu around the owl, or closes it when it is open.
    void toggleRingMenu() override;
    /// Closes the ring menu if one is open.
    void dismissRingMenu() override;
    /// Closes the menu and opens the story website in the browser.
    void openQuillory() override;
    /// Opens the settings panel (built on first use, then reused with its unsaved edits) and
    /// closes the menu just after the panel is on screen.
    void openControls() override;
    /// Closes the menu and presents the journal panel, built (and its file read) on first use.
    void openNotesTodo() override;
    /// Closes the menu and opens the showcase panel (built on first use).
    void openShowcase() override;
    /// Ends the program (the ring menu's Quit).
    void terminate() override;
    /// The showcase's window, once opened.
    ControlsWindow *showcaseWindow() const { return m_panels.showcaseWindow(); }
    /// The open ring menu, if any.
    RingMenuWindow *ringMenuWindow() const;
    /// The ring menu's window, open or kept hidden for the next opening (null once let go).
    RingMenuWindow *keptRingMenuWindow() const;
    /// The ring menu's art while it is kept (null once let go).
    const RingMenuArt *ringMenuArt() const;
    /// The journal panel's window once it has been opened.
    ControlsWindow *notesTodoWindow() const { return m_panels.notesTodoWindow(); }
    /// The journal panel's controller once it has been opened.
    NotesTodoController *notesTodoController() const { return m_panels.notesTodoController(); }
    /// The watcher of presses outside the open ring menu, if one is installed.
    OutsidePressWatcher *ringMenuMonitor() const;
    /// The story website's address (a setting of the build).
    static QUrl storyUrl();
    /// The artwork folder, looked up on first use; empty when there is none.
    const ArtFolder &resourceFolder() const { return m_art.folder(); }
    /// The settings panel's controller and window, once the panel has been opened.
    ControlsController *controlsController() const { return m_panels.controlsController(); }
    ControlsWindow *controlsWindow() const { return m_panels.controlsWindow(); }

    // --- state, read by the windows and by tests ---
    const Settings &settings() const { return m_settings.settings(); }
    /// Replaces the live settings (the caller keeps the step index valid).
    void setSettings(const Settings &settings) { m_settings.set(settings); }
    /// Sets the sequence's current step (the caller keeps it valid).
    void setStepIndex(qint64 index) { m_behaviour.setStepIndex(index); }
    /// The behaviour's state and decisions: the pose, the step and the counters.
    const PetBehaviour &behaviour() const { return m_behaviour; }
    /// Whether the owl is on screen, hidden or stepped aside.
    const PetPresence &presence() const { return m_presence; }
    /// The art file whose image the pet window shows now; empty when it shows none.
    const QString &shownFrame() const { return m_stage.shownFrame(); }
    PetWindow *petWindow() const { return m_petWindow.get(); }
    ImageCache &imageCache() { return m_art.cache(); }
    QTimer *timer() const { return m_timer; }
    QTimer *sitBlinkTimer() const { return m_stage.blinkTimer(); }

    /// The image cache's limit in bytes of decoded pixels (48 MiB).
    static constexpr qsizetype kImageCacheLimit = 0x3000000;
    /// How long start-up waits at most for the owl's first frame before it finishes anyway.
    static constexpr int kStartAnywayMs = 1000;

Q_SIGNALS:
    /// The user put the owl away or brought it back.
    void hiddenChanged(bool hidden);
    /// The owl left the screen (put away or stepped aside) or came back onto it.
    void onScreenChanged(bool onScreen);
    /// Start-up is over (see finishStarting()): the tray, the reminders and the like may come.
    void started();

private:
    void setHidden(bool hidden);
    /// Shows open eyes and schedules the first blink.
    void startSitBlinking() { apply(m_behaviour.startBlinking()); }
    /// The newest save of the settings reached the disk, or could not.
    void settingsSaveFinished(const BackgroundFileWriter::Outcome &outcome);
    /// Takes the owl off the screen and stops all it does.
    void leaveScreen();
    /// Shows the owl again where it was and lets it go on.
    void returnToScreen();
    /// The owl's screen, where panels are presented; the primary one when the owl is on none.
    const QScreen *owlScreen() const;
    /// Shows what a behaviour decision asks for, runs the blink timer as it says and tells
    /// an open ring menu when a pose was applied.
    void apply(const PetBehaviour::Update &update);
    /// While the owl sleeps, keeps only the sleeping frames decoded.
    void keepOnlySleepingArt();
    /// A direct rest: closes the ring menu and shows it, unless the owl already rests so.
    void restNow(const std::optional<PetBehaviour::Update> &update);
    /// The sequence starts over, and the next tick chooses the pose afresh.
    void restartSequence() { m_behaviour.restartSequence(); }
    /// Whether the owl sits or sleeps now, as the ring menu shows it.
    RingRestState ringRestState() const;
    void updateRingRestActions();
    void releaseIdleRingMenuArt();

    PlatformServices &m_services;
    std::unique_ptr<PetWindow> m_petWindow;
    // Made on the first opening of the menu.
    std::unique_ptr<RingMenuHost> m_ringMenu;
    QTimer *m_timer = nullptr;
    bool m_started = false;
    PetArt m_art;
    PetStage m_stage;
    LiveSettings m_settings;
    PetBehaviour m_behaviour;
    PetPresence m_presence;
    // Made on their first opening and kept for the run.
    PetPanels m_panels;
    // Where the owl was left, for the next start.
    OwlPlaceStore m_place;
};
