#include "ui/app/petcontroller.h"

#include "ui/panels/controlswindow.h"
#include "core/files/freedmemory.h"
#include "ui/owl/petwindow.h"
#include "ui/panels/bundledfonts.h"
#include "core/session/platformservices.h"
#include "ui/desktop/screens.h"
#include "core/geometry/screenspace.h"
#include "tovikconfig.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <utility>

PetController::PetController(PlatformServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_art([&services] { return services.resourceFolder(); })
    , m_stage(m_art, [this] { sitBlinkFired(); })
    , m_settings([&services] { return services.dataFolder(); }, [this] { return availableMoves(); })
    , m_behaviour([this](const QStringList &names) { return availableFrames(names); })
    , m_presence({[this] { leaveScreen(); }, [this] { returnToScreen(); }, [this] { return m_petWindow != nullptr; }})
    , m_panels(services, [this] { return resourceFolder(); },
               {[this] { return settings(); }, [this] { return availableMoves(); },
                [this](const Settings &saved) { applySettings(saved); },
                [this] { return m_settings.ignoredBecause(); }})
    , m_place(OwlPlaceStore::pathIn(services.stateFolder()))
{
    connect(&m_settings, &LiveSettings::saveFinished, this, &PetController::settingsSaveFinished);
}

namespace {

// The screens as the owl's remembered place is kept against.
QList<OwlPlace::Screen> currentScreens()
{
    QList<OwlPlace::Screen> screens;
    const int bottom = Screens::primaryBottom();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (const std::optional<Frame> usable = Screens::visibleFrame(screen))
            screens.append({screen->name(), ScreenSpace::fromToolkit(screen->geometry(), bottom), *usable});
    }
    return screens;
}

} // namespace

PetController::~PetController()
{
    m_ringMenu.reset(); // the menu goes before the windows it was opened around
}

// --- start-up ---------------------------------------------------------------------

void PetController::applicationDidFinishLaunching()
{
    // No taskbar entry: the pet window itself is a tool window (see PetWindow).
    m_art.cache().setTotalCostLimit(kImageCacheLimit);
    // Registered when a panel first asks for the storybook serif: the owl alone shows no text.
    BundledFonts::registerOnFirstUse(resourceFolder().path());
    loadSettings();

    m_petWindow = std::make_unique<PetWindow>(m_services.windowPlatform());
    m_petWindow->setInteraction(this);
    // Where it was left, before it takes its size: that keeps the bottom centre.
    m_place.load();
    const Frame initial = m_petWindow->frame();
    if (const std::optional<Frame> left = m_place.startFrame(currentScreens(), initial.width, initial.height))
        m_petWindow->setFrame(*left, false);
    m_petWindow->setPetSize(settings().petSize);
    m_stage.setWindow(m_petWindow.get());

    const auto [firstName, first] = m_art.startingImage();
    m_stage.showImage(firstName, first);
    m_petWindow->orderFrontRegardless();

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &PetController::tick);
    m_timer->start();
    // Queued: the frame is flushed to the screen before the rest of start-up runs.
    connect(m_petWindow.get(), &PetWindow::firstFramePainted, this, &PetController::finishStarting,
            Qt::QueuedConnection);
    // An owl that never paints (on no screen, or a window manager that does not map it).
    QTimer::singleShot(kStartAnywayMs, this, &PetController::finishStarting);
    m_presence.update(); // stepped aside already (a fullscreen window in front)
}

void PetController::finishStarting()
{
    if (std::exchange(m_started, true))
        return;
    m_art.reportUndecodable();
    Q_EMIT started();
}

void PetController::showAgain()
{
    if (!m_petWindow)
        return;
    showTovik();
    m_petWindow->bringIntoView();
    // As a double click on the owl would.
    if (!wakeIfResting())
        petWasInteractedWith();
    showHappy();
    m_petWindow->orderFrontRegardless();
}

void PetController::setHidden(bool hidden)
{
    if (m_presence.setHidden(hidden))
        Q_EMIT hiddenChanged(hidden);
}

void PetController::leaveScreen()
{
    // Off screen before its first frame: start-up finishes without waiting for one.
    if (!m_started)
        QMetaObject::invokeMethod(this, &PetController::finishStarting, Qt::QueuedConnection);
    // Nothing runs while the owl is away: no tick, no blink, no menu, nor one kept for its
    // next opening (no tick would let it go).
    if (m_ringMenu)
        m_ringMenu->letGo();
    m_timer->stop();
    m_stage.stopBlink();
    m_petWindow->leaveScreen();
    Q_EMIT onScreenChanged(false);
}

void PetController::returnToScreen()
{
    m_petWindow->returnToScreen();
    m_timer->start();
    if (m_behaviour.pose() == Pose::Sit)
        startSitBlinking();
    Q_EMIT onScreenChanged(true);
}

// --- settings ---------------------------------------------------------------------

void PetController::loadSettings()
{
    if (m_settings.load())
        normalizeSettings();
}

void PetController::normalizeSettings()
{
    m_behaviour.setStepIndex(m_settings.normalize(m_behaviour.stepIndex()));
}

void PetController::saveSettings()
{
    normalizeSettings();
    m_settings.save();
}

void PetController::settingsSaveFinished(const BackgroundFileWriter::Outcome &outcome)
{
    if (!outcome.written())
        m_services.beep();
    m_panels.settingsSaveFinished(outcome.written(), outcome.setAside);
}

void PetController::applySettings(const Settings &saved)
{
    m_settings.set(saved);
    saveSettings();
    if (m_petWindow)
        m_petWindow->setPetSize(settings().petSize);
    // The sequence starts over, and the next tick chooses the pose afresh.
    restartSequence();
}

// --- behaviour --------------------------------------------------------------------

void PetController::tick()
{
    releaseIdleRingMenuArt();
    apply(m_behaviour.tick(settings()));
}

void PetController::apply(const PetBehaviour::Update &update)
{
    if (!update.frame.isEmpty())
        display(update.frame);
    if (update.blink == PetBehaviour::Blink::Stop)
        m_stage.stopBlink();
    else if (update.blink == PetBehaviour::Blink::Schedule)
        m_stage.scheduleBlink(update.blinkDelayMs);
    if (update.poseApplied) {
        keepOnlySleepingArt();
        updateRingRestActions();
    }
}

void PetController::keepOnlySleepingArt()
{
    // Sleep lasts half an hour and shows three frames: the rest of the art is let go, and
    // decoded again (a few milliseconds a frame) as the owl plays after it wakes. Sitting,
    // short and often ended by a touch, keeps what it played.
    if (m_behaviour.pose() != Pose::Sleep)
        return;
    QStringList kept = PetBehaviour::sleepFrames();
    kept.append(shownFrame()); // a fallback shown for missing sleeping art
    if (m_art.cache().keepOnly(kept) > 0)
        FreedMemory::giveBackFreePages();
}

// --- interaction ------------------------------------------------------------------

bool PetController::wakeIfResting()
{
    const std::optional<PetBehaviour::Update> woken = m_behaviour.wakeIfResting();
    if (!woken)
        return false;
    apply(*woken);
    return true;
}

void PetController::restNow(const std::optional<PetBehaviour::Update> &update)
{
    if (!update)
        return; // already resting so: the menu stays open
    dismissRingMenu();
    apply(*update);
}

void PetController::showHappy()
{
    dismissRingMenu();
    apply(m_behaviour.showMove(Move::Happy));
}

void PetController::attendReminder()
{
    if (!wakeIfResting())
        petWasInteractedWith();
    apply(m_behaviour.showMove(Move::Surprised));
}

void PetController::showWalk()
{
    dismissRingMenu();
    apply(m_behaviour.showMove(Move::Walk));
}

void PetController::snapPetToDockIfNear()
{
    if (!m_petWindow)
        return;
    m_petWindow->settleOnBottom();
    // Where it settles, which may still be under way.
    m_place.remember(m_petWindow->frame(), currentScreens());
}

// --- ring menu --------------------------------------------------------------------

void PetController::toggleRingMenu()
{
    if (!m_ringMenu) {
        auto owl = [this]() -> std::optional<RingMenuHost::Owl> {
            if (!m_petWindow)
                return std::nullopt;
            return RingMenuHost::Owl{m_petWindow.get(), m_petWindow->frame(), m_petWindow->visibleFrameOfScreen()};
        };
        m_ringMenu = std::make_unique<RingMenuHost>(*this, m_services.windowPlatform(), resourceFolder(), storyUrl(),
                                                    std::move(owl));
    }
    m_ringMenu->toggle(ringRestState());
}

void PetController::dismissRingMenu()
{
    if (m_ringMenu)
        m_ringMenu->dismiss();
}

void PetController::releaseIdleRingMenuArt()
{
    if (m_ringMenu)
        m_ringMenu->tick();
}

RingRestState PetController::ringRestState() const
{
    return {m_behaviour.pose() == Pose::Sit, m_behaviour.pose() == Pose::Sleep};
}

void PetController::updateRingRestActions()
{
    if (m_ringMenu)
        m_ringMenu->setRestState(ringRestState());
}

RingMenuWindow *PetController::ringMenuWindow() const
{
    return m_ringMenu ? m_ringMenu->window() : nullptr;
}

RingMenuWindow *PetController::keptRingMenuWindow() const
{
    return m_ringMenu ? m_ringMenu->keptWindow() : nullptr;
}

const RingMenuArt *PetController::ringMenuArt() const
{
    return m_ringMenu ? m_ringMenu->art() : nullptr;
}

OutsidePressWatcher *PetController::ringMenuMonitor() const
{
    return m_ringMenu ? m_ringMenu->watcher() : nullptr;
}

QUrl PetController::storyUrl()
{
    return QUrl(QStringLiteral(TOVIK_STORY_URL), QUrl::StrictMode);
}

void PetController::openQuillory()
{
    dismissRingMenu();
    const QUrl url = storyUrl();
    if (!url.isValid() || url.isRelative())
        return;
    m_services.openUrl(url, {}); // the menu is gone: nothing shows how it went
}

void PetController::openControls()
{
    m_panels.openControls(owlScreen());
    // The menu goes once the panel is on screen, after the press that opened it is handled.
    QTimer::singleShot(0, this, [this] { dismissRingMenu(); });
}

void PetController::openNotesTodo()
{
    dismissRingMenu();
    m_panels.openNotesTodo(owlScreen());
}

void PetController::openShowcase()
{
    dismissRingMenu();
    m_panels.openShowcase(owlScreen());
}

void PetController::terminate()
{
    // Not quit(): that first asks every window to close, and a panel that hides instead
    // of closing would cancel it.
    QCoreApplication::exit(0);
}

QRect PetController::owlGeometry() const
{
    return m_petWindow ? m_petWindow->geometry() : QRect();
}

QRect PetController::owlUsableArea() const
{
    const QScreen *screen = owlScreen();
    return screen ? screen->availableGeometry() : QRect();
}

const QScreen *PetController::owlScreen() const
{
    const QScreen *screen = m_petWindow ? QGuiApplication::screenAt(m_petWindow->geometry().center()) : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}
