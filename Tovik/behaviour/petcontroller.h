#pragma once

#include "../model/settings.h"
#include "../model/settingsstore.h"
#include "../petwindow/petinteraction.h"
#include "../ringmenu/ringmenuactions.h"
#include "imagecache.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class ControlsController;
class ControlsWindow;
class NotesTodoController;
class ShowcaseController;
class OutsidePressWatcher;
class PetWindow;
class PlatformServices;
class QTimer;
class QUrl;
class RingMenuArt;
class RingMenuWindow;

// The hub of the program: owns the settings, the behaviour state, the image cache and
// the pet window, and runs the one-second behaviour tick.
class PetController : public QObject, public PetInteraction, public RingMenuActions {
    Q_OBJECT
public:
    /// A controller with default settings and no window; it performs no I/O yet.
    explicit PetController(PlatformServices &services, QObject *parent = nullptr);
    ~PetController() override;

    // --- start-up ---
    /// Loads the settings, creates and shows the pet window and starts the behaviour timer.
    void applicationDidFinishLaunching();
    /// Closing the last panel never ends the program.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    /// Another start of the program asked for the owl: it shows its happy pose and comes
    /// to the front, back onto a usable area if it had left it.
    void showAgain();
    /// The decoded image of an art file, served from the image cache; null when it cannot be loaded.
    QImage image(const QString &name);

    // --- settings ---
    /// The given names that exist in the resource folder, in order (duplicates kept).
    QStringList availableFrames(const QStringList &names) const;
    /// The moves with at least one frame that exists, in declaration order.
    QList<Move> availableMoves() const;
    /// Where the settings file lives: <data folder>/Tovik/settings.json.
    QString settingsURL() const;
    /// Replaces the settings with the file's when it reads cleanly, then normalises; first
    /// removes stale temporary files an interrupted save left beside it.
    void loadSettings();
    /// Enforces the settings' invariants and keeps the step index valid.
    void normalizeSettings();
    /// Normalises, then writes the settings file atomically; a failure beeps once. A file
    /// that was found unreadable is moved aside first.
    void saveSettings();

    // --- behaviour ---
    /// One second of behaviour: sleep on, fall asleep, sit, or play the current step.
    void tick();
    /// Ends a rest: all counters 0, the idle pose, the sequence from its first step.
    void wakeTovik();
    /// Makes a pose current and shows its next frame (or starts blinking on sitting down).
    void setMode(const QString &key, const QStringList &frames);
    /// Shows one frame, falling back to other art when it cannot be loaded.
    void display(const QString &name);
    /// Shows open eyes and schedules the first blink.
    void startSitBlinking();
    /// (Re)schedules the next blink step after `seconds`.
    void scheduleSitBlink(double seconds);
    /// What a fired blink timer does: toggle the eyes while the owl still sits.
    void sitBlinkFired();

    // --- interaction ---
    /// Wakes a sitting or sleeping owl; answers whether it was resting.
    bool wakeIfResting() override;
    /// A touch: inactivity and the current step start over, the pose from its first frame.
    void petWasInteractedWith() override;
    /// Sits down at once (nothing happens when already sitting).
    void showSit() override;
    /// Falls asleep at once (nothing happens when already asleep).
    void showSleep() override;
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
    /// Whether a ring action applies now: "Sit" unless sitting, "Sleep" unless asleep, others always.
    bool isRingActionEnabled(const QString &title) const override;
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
    /// The showcase's controller and window, once opened.
    ShowcaseController *showcaseController() const { return m_showcaseController.get(); }
    ControlsWindow *showcaseWindow() const { return m_showcaseWindow.get(); }
    /// The showcase's two addresses (settings of the build).
    static QString hubURL();
    static QString yoskURL();
    /// The open ring menu, if any.
    RingMenuWindow *ringMenuWindow() const { return m_ringMenuWindow; }
    /// The ring menu's art while it is kept (null once let go).
    const RingMenuArt *ringMenuArt() const { return m_ringMenuArt.get(); }
    /// The journal panel's window once it has been opened.
    ControlsWindow *notesTodoWindow() const { return m_notesTodoWindow.get(); }
    /// The journal panel's controller once it has been opened.
    NotesTodoController *notesTodoController() const { return m_notesTodoController.get(); }
    /// The watcher of presses outside the open ring menu, if one is installed.
    OutsidePressWatcher *ringMenuMonitor() const { return m_ringMenuMonitor; }
    /// The story website's address (a setting of the build).
    static QUrl storyUrl();
    /// The artwork folder, looked up on first use; empty when there is none.
    const ArtFolder &resourceFolder() const;
    /// The settings panel's controller and window, once the panel has been opened.
    ControlsController *controlsController() const { return m_controlsController.get(); }
    ControlsWindow *controlsWindow() const { return m_controlsWindow.get(); }

    // --- state, read by the windows and by tests ---
    const Settings &settings() const { return m_settings; }
    /// Replaces the live settings (the caller keeps the step index valid).
    void setSettings(const Settings &settings) { m_settings = settings; }
    qint64 stepIndex() const { return m_stepIndex; }
    void setStepIndex(qint64 index) { m_stepIndex = index; }
    qint64 secondsInStep() const { return m_secondsInStep; }
    qint64 inactivitySeconds() const { return m_inactivitySeconds; }
    qint64 sleepSeconds() const { return m_sleepSeconds; }
    qint64 frameIndex() const { return m_frameIndex; }
    const QString &modeKey() const { return m_modeKey; }
    bool sitEyesClosed() const { return m_sitEyesClosed; }
    /// The art file whose image the pet window shows now; empty when it shows none.
    const QString &shownFrame() const { return m_shownFrame; }
    PetWindow *petWindow() const { return m_petWindow.get(); }
    ImageCache &imageCache() { return m_imageCache; }
    QTimer *timer() const { return m_timer; }
    QTimer *sitBlinkTimer() const { return m_sitBlinkTimer; }

    static const QStringList &fallbackFrames();
    static const QStringList &sleepFrames();
    static const QStringList &sitFrames();

    /// The image cache's limit in bytes of decoded pixels (48 MiB).
    static constexpr qsizetype kImageCacheLimit = 0x3000000;
    /// A sleep ends on the tick at which it has lasted this many seconds.
    static constexpr qint64 kWakeAfterSleepSeconds = 1800;
    /// How long the ring menu's art is kept after the menu closed, in ticks.
    static constexpr int kRingArtKeptTicks = 120;

private:
    /// Centres a panel on the owl's screen, keeps it in the usable area, shows it in front
    /// and gives it the keyboard focus.
    void presentPanel(ControlsWindow *panel);
    /// The store of the file at settingsURL(), made anew when that place changed.
    SettingsStore &settingsStore();
    void stopSitBlink();
    void restNow(const QString &key, const QStringList &frames, qint64 inactivity);
    void updateRingRestActions();
    void releaseIdleRingMenuArt();
    void showImage(const QString &name, const QImage &image);
    void updateDecodeSize();

    PlatformServices &m_services;
    std::unique_ptr<PetWindow> m_petWindow;
    RingMenuWindow *m_ringMenuWindow = nullptr;
    OutsidePressWatcher *m_ringMenuMonitor = nullptr;
    // The menu's decoded art, kept a little while after it closes so that the next opening
    // is fast, then let go: an idle owl holds no menu pictures.
    std::shared_ptr<const RingMenuArt> m_ringMenuArt;
    int m_ticksSinceRingMenu = 0;
    QTimer *m_timer = nullptr;
    QTimer *m_sitBlinkTimer;
    bool m_sitEyesClosed = false;
    ImageCache m_imageCache;
    Settings m_settings;
    std::optional<SettingsStore> m_settingsStore;
    qint64 m_stepIndex = 0;
    qint64 m_secondsInStep = 0;
    qint64 m_inactivitySeconds = 0;
    qint64 m_frameIndex = 0;
    QString m_modeKey;
    qint64 m_sleepSeconds = 0;
    QString m_shownFrame;
    // Panels are built on first use and kept; windows go before their controllers.
    std::unique_ptr<ShowcaseController> m_showcaseController;
    std::unique_ptr<ControlsWindow> m_showcaseWindow;
    // The artwork folder does not move while the program runs; looked up on first use.
    mutable std::optional<ArtFolder> m_resourceFolder;
    // The settings panel, kept for the whole run once opened; the window goes first.
    std::unique_ptr<ControlsController> m_controlsController;
    std::unique_ptr<ControlsWindow> m_controlsWindow;
    // The journal panel, made on its first opening and kept for the run.
    std::unique_ptr<NotesTodoController> m_notesTodoController;
    std::unique_ptr<ControlsWindow> m_notesTodoWindow;
};
