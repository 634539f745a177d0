/*
 * Turns timer ticks, clicks on the owl and ring menu actions into what the pet window shows. The
 * one-second timer and the interaction methods ask m_behaviour for an Update, and apply() carries
 * it out: it shows the frame, steers the blink timer and refreshes the menu's rest actions. Frames
 * reach the window through the image cache, whose decode size follows the window's pixel size.
 * Settings that are loaded or saved pass through normalizeSettings(), so the step index fits the
 * moves whose art exists. The pet window exists only after applicationDidFinishLaunching(), so
 * several methods check for it first.
 */
#include "petcontroller.h"

#include "../notes/notestodocontroller.h"
#include "../panels/controlswindow.h"
#include "../petwindow/petgeometry.h"
#include "../petwindow/petwindow.h"
#include "../platform/logcategories.h"
#include "../platform/bundledfonts.h"
#include "../platform/screens.h"
#include "../platform/windowplatform.h"
#include "../platform/platformservices.h"
#include "../showcase/showcasecontroller.h"
#include "../settingseditor/controlscontroller.h"
#include "tovikconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

// The panel members receive factories rather than finished controllers, so each factory sees the
// settings and folders as they are when it runs, not as they are here.
PetController::PetController(PlatformServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_sitBlinkTimer(new QTimer(this))
    , m_behaviour([this](const QStringList &names) { return availableFrames(names); })
    , m_showcase(QStringLiteral("Tovik · Showcase"), QSize(650, 440), [this] { return makeShowcaseController(); })
    , m_controls(QStringLiteral("Tovik \u00b7 Settings"), QSize(590, 700), [this] { return makeControlsController(); })
    , m_notesTodo(QStringLiteral("Tovik · Notes & To-Dos"), QSize(600, 660), [this] { return makeNotesTodoController(); })
{
    // Each blink step has its own delay and is armed by apply(), so the timer must not repeat by
    // itself.
    m_sitBlinkTimer->setSingleShot(true);
    connect(m_sitBlinkTimer, &QTimer::timeout, this, &PetController::sitBlinkFired);
}

// Members are destroyed only after this body has run, so the reset fixes the order without relying
// on how they are declared.
PetController::~PetController()
{
    m_ringMenu.reset(); // the menu goes before the windows it was opened around
}

// --- start-up ---------------------------------------------------------------------

namespace {

// A Qt without the decoder for some of the art (WebP comes in a separate package) shows
// fallback frames for every pose drawn in it: the owl seems stuck, so say why.
void reportUndecodableArt(const PetController &controller)
{
    // Gathers the name of every picture the owl may need: the fallback, sitting and sleeping
    // frames, then the frames of each move.
    QStringList art = PetController::fallbackFrames() + PetController::sitFrames() + PetController::sleepFrames();
    for (Move move : Moves::allCases())
        art += Moves::frames(move);
    // availableFrames() keeps duplicates, so a picture shared by two lists would otherwise be
    // counted twice in the warning.
    art.removeDuplicates();
    const QStringList present = controller.availableFrames(art);
    for (const QString &extension :
         ImageCache::undecodableExtensions(present, QImageReader::supportedImageFormats())) {
        // The dot makes the whole extension match, and ignoring case lets "A.WEBP" count for
        // "webp".
        const QString suffix = QLatin1Char('.') + extension;
        const auto count = std::count_if(present.cbegin(), present.cend(), [&suffix](const QString &name) {
            return name.endsWith(suffix, Qt::CaseInsensitive);
        });
        qCWarning(tovikArt,
                  "this Qt cannot decode %s images (its image format plugins are missing; on Debian: "
                  "qt6-image-formats-plugins): %d of the owl's pictures are replaced by others",
                  qUtf8Printable(extension), int(count));
    }
}

} // namespace

void PetController::applicationDidFinishLaunching()
{
    // No taskbar entry: the pet window itself is a tool window (see PetWindow).
    m_imageCache.setTotalCostLimit(kImageCacheLimit);
    // Before any window is built, so that every panel finds the storybook serif.
    BundledFonts::registerFonts(resourceFolder().path());
    // The settings come before the window, which takes its size from them below.
    loadSettings();
    reportUndecodableArt(*this);

    m_petWindow = std::make_unique<PetWindow>(m_services.windowPlatform());
    m_petWindow->setInteraction(this);
    m_petWindow->setPetSize(m_settings.petSize);
    // Called once by hand because the signal is connected only afterwards; the first picture is
    // then decoded at the window's size instead of being decoded twice.
    updateDecodeSize();
    connect(m_petWindow.get(), &PetWindow::imagePixelEdgeChanged, this, &PetController::updateDecodeSize);

    // The first fallback that can be decoded becomes the starting picture. If none can,
    // m_shownFrame stays empty, which is what the warning below tests.
    for (const QString &name : fallbackFrames()) {
        const QImage first = image(name);
        if (!first.isNull()) {
            showImage(name, first);
            break;
        }
    }
    if (m_shownFrame.isEmpty() && !resourceFolder().isEmpty())
        qCWarning(tovikArt, "none of the owl's starting pictures (idle.webp and its fallbacks) can be read in %s: "
                  "the owl cannot be shown",
                  qUtf8Printable(QDir::toNativeSeparators(resourceFolder().path())));
    m_petWindow->orderFrontRegardless();

    // Started last, so the first tick comes a second later and finds the window and its starting
    // picture in place.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &PetController::tick);
    m_timer->start();
}

// A resting owl is woken and an awake one counts as touched. The happy pose comes after either, so
// it replaces the frame that waking put on show.
void PetController::showAgain()
{
    if (!m_petWindow)
        return;
    m_petWindow->bringIntoView();
    // As a double click on the owl would.
    if (!wakeIfResting())
        petWasInteractedWith();
    showHappy();
    m_petWindow->orderFrontRegardless();
}

const ArtFolder &PetController::resourceFolder() const
{
    // The result is kept even when the folder is empty, so the lookup happens once per run.
    if (!m_resourceFolder)
        m_resourceFolder.emplace(m_services.resourceFolder());
    return *m_resourceFolder;
}

// The folder is handed over on every call, so the cache has it whichever method asks for a picture
// first.
QImage PetController::image(const QString &name)
{
    m_imageCache.setFolder(resourceFolder());
    return m_imageCache.image(name);
}

void PetController::updateDecodeSize()
{
    if (!m_petWindow)
        return;
    const int edge = m_petWindow->imagePixelEdge();
    // An unchanged edge ends here, which spares the cache a new size and the shown frame another
    // decode.
    if (edge == m_imageCache.decodeEdge())
        return;
    m_imageCache.setDecodeSize(edge, m_petWindow->imagePixelRatio());
    // The frame on show is decoded again at the new size.
    if (!m_shownFrame.isEmpty())
        m_petWindow->showImage(image(m_shownFrame));
}

// Keeps m_shownFrame in step with the window: a null image clears the name, so updateDecodeSize()
// will not try to decode a picture that is not on show.
void PetController::showImage(const QString &name, const QImage &shown)
{
    m_shownFrame = shown.isNull() ? QString() : name;
    if (m_petWindow)
        m_petWindow->showImage(shown);
}

// --- settings ---------------------------------------------------------------------

QStringList PetController::availableFrames(const QStringList &names) const
{
    const ArtFolder &art = resourceFolder();
    QStringList present;
    for (const QString &name : names) {
        if (art.has(name))
            present.append(name);
    }
    return present;
}

// One existing frame is enough: a move with frames a and b stays in the list when only b is on
// disk.
QList<Move> PetController::availableMoves() const
{
    QList<Move> moves;
    for (Move move : Moves::allCases()) {
        if (!availableFrames(Moves::frames(move)).isEmpty())
            moves.append(move);
    }
    return moves;
}

QString PetController::settingsURL() const
{
    return SettingsStore::pathIn(m_services.applicationSupportFolder());
}

SettingsStore &PetController::settingsStore()
{
    // The file's place is asked anew on every use; a store holds what it found at its own.
    const QString path = settingsURL();
    if (!m_settingsStore || m_settingsStore->path() != path)
        m_settingsStore.emplace(path);
    return *m_settingsStore;
}

void PetController::loadSettings()
{
    const std::optional<Settings> read = settingsStore().load();
    // Without a readable file the current settings stay as they are, and the step index is not
    // touched.
    if (!read)
        return;
    m_settings = *read;
    normalizeSettings();
}

void PetController::normalizeSettings()
{
    // The free function takes the index by reference and may change it, so it is fetched, adjusted
    // and written back. The leading :: is needed because the plain name would find this method
    // instead.
    qint64 stepIndex = m_behaviour.stepIndex();
    ::normalizeSettings(m_settings, stepIndex, availableMoves());
    m_behaviour.setStepIndex(stepIndex);
}

// A failed write only beeps; the normalised settings stay in use for this run.
void PetController::saveSettings()
{
    normalizeSettings();
    if (!settingsStore().save(m_settings))
        m_services.beep();
}

void PetController::applySettings(const Settings &saved)
{
    m_settings = saved;
    // Saving normalises m_settings, so the size below is read from there and not from `saved`. The
    // new settings take effect even when the file could not be written.
    saveSettings();
    if (m_petWindow)
        m_petWindow->setPetSize(m_settings.petSize);
    // The sequence starts over, and the next tick chooses the pose afresh.
    restartSequence();
}

// --- behaviour --------------------------------------------------------------------

void PetController::tick()
{
    releaseIdleRingMenuArt();
    apply(m_behaviour.tick(m_settings));
}

void PetController::wakeTovik()
{
    apply(m_behaviour.wake());
}

void PetController::setMode(const QString &key, const QStringList &frames)
{
    // A key that names no pose is ignored, and the current pose goes on.
    if (const std::optional<Pose> pose = Poses::fromKey(key))
        apply(m_behaviour.setPose(*pose, frames));
}

// The one place where an Update takes effect. An empty frame leaves the picture alone, Keep leaves
// a pending blink running, and the menu is refreshed only when a pose was applied. For example,
// Schedule with a blinkDelayMs of 150 replaces any pending blink step with one due in 150 ms.
void PetController::apply(const PetBehaviour::Update &update)
{
    if (!update.frame.isEmpty())
        display(update.frame);
    switch (update.blink) {
    case PetBehaviour::Blink::Keep:
        break;
    case PetBehaviour::Blink::Stop:
        stopSitBlink();
        break;
    case PetBehaviour::Blink::Schedule:
        m_sitBlinkTimer->stop();
        m_sitBlinkTimer->start(update.blinkDelayMs);
        break;
    }
    if (update.poseApplied)
        updateRingRestActions();
}

void PetController::restartSequence()
{
    m_behaviour.restartSequence();
}

// Tries the wanted picture, then the fallbacks in order. The name passed on is that of the picture
// really shown: if "a" fails and the fallback "b" loads, m_shownFrame becomes "b". If everything
// fails, the name is empty and the image null.
void PetController::display(const QString &name)
{
    QImage shown = image(name);
    QString shownName = name;
    if (shown.isNull()) {
        shownName.clear();
        for (const QString &fallback : fallbackFrames()) {
            shown = image(fallback);
            if (!shown.isNull()) {
                shownName = fallback;
                break;
            }
        }
    }
    showImage(shownName, shown);
}

void PetController::stopSitBlink()
{
    m_sitBlinkTimer->stop();
}

void PetController::startSitBlinking()
{
    apply(m_behaviour.startBlinking());
}

// Converts to whole milliseconds and drops the rest, so 0.25 gives 250 and 0.0125 gives 12.
void PetController::scheduleSitBlink(double seconds)
{
    m_sitBlinkTimer->stop();
    m_sitBlinkTimer->start(int(seconds * 1000));
}

// The timer has run out by now, so blinking goes on only if the returned Update schedules another
// step.
void PetController::sitBlinkFired()
{
    apply(m_behaviour.blinkFired());
}

// --- interaction ------------------------------------------------------------------

bool PetController::wakeIfResting()
{
    // An empty result means the owl was not resting; the false answer lets the caller treat the
    // event as an ordinary touch, as showAgain() does.
    const std::optional<PetBehaviour::Update> woken = m_behaviour.wakeIfResting();
    if (!woken)
        return false;
    apply(*woken);
    return true;
}

void PetController::petWasInteractedWith()
{
    m_behaviour.interactedWith();
}

void PetController::showSit()
{
    restNow(m_behaviour.sitDown(m_settings));
}

void PetController::showSleep()
{
    restNow(m_behaviour.fallAsleep(m_settings));
}

// Shared end of showSit() and showSleep(). Dismissing the menu keeps m_ringMenu itself, so apply()
// can still refresh its rest actions for the next opening.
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

void PetController::showWalk()
{
    dismissRingMenu();
    apply(m_behaviour.showMove(Move::Walk));
}

void PetController::snapPetToDockIfNear()
{
    if (!m_petWindow)
        return;
    const std::optional<Frame> visible = m_petWindow->visibleFrameOfScreen();
    if (!visible)
        return;
    const Frame dropped = m_petWindow->frame();
    // Docking takes precedence; pulling the owl back on screen is considered only when there is no
    // dock target.
    if (const std::optional<Frame> target = PetGeometry::dockSnapTarget(dropped, *visible)) {
        m_petWindow->setFrame(*target, true);
        return;
    }
    // Dropped so far off an edge that the owl could hardly be grabbed again.
    const Frame kept = PetGeometry::pulledBackOnScreen(dropped, *visible);
    // An owl dropped well inside the screen comes back unchanged, and its window is then left
    // alone.
    if (!(kept == dropped))
        m_petWindow->setFrame(kept, true);
}

// --- ring menu --------------------------------------------------------------------

void PetController::toggleRingMenu()
{
    // The host is made on the first toggle and kept. It gets a function instead of a fixed frame
    // because the owl may be dragged or change screen between openings.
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

RingMenuWindow *PetController::ringMenuWindow() const
{
    return m_ringMenu ? m_ringMenu->window() : nullptr;
}

const RingMenuArt *PetController::ringMenuArt() const
{
    return m_ringMenu ? m_ringMenu->art() : nullptr;
}

OutsidePressWatcher *PetController::ringMenuMonitor() const
{
    return m_ringMenu ? m_ringMenu->watcher() : nullptr;
}

// The order matters, as the fields are filled by position: sitting first, then sleeping. Both are
// false in any other pose, and they are never both true.
RingRestState PetController::ringRestState() const
{
    return {m_behaviour.pose() == Pose::Sit, m_behaviour.pose() == Pose::Sleep};
}

void PetController::updateRingRestActions()
{
    if (m_ringMenu)
        m_ringMenu->setRestState(ringRestState());
}

// Titles must match exactly, including case; any title other than these two counts as enabled.
bool PetController::isRingActionEnabled(const QString &title) const
{
    const RingRestState rest = ringRestState();
    if (title == QLatin1String("Sit"))
        return !rest.sitting;
    if (title == QLatin1String("Sleep"))
        return !rest.sleeping;
    return true;
}

// Strict mode makes a malformed address invalid instead of letting Qt repair it, and
// openQuillory() relies on that to refuse it.
QUrl PetController::storyUrl()
{
    return QUrl(QStringLiteral(TOVIK_STORY_URL), QUrl::StrictMode);
}

void PetController::openQuillory()
{
    dismissRingMenu();
    const QUrl url = storyUrl();
    // An address without a scheme, such as "story/page", is valid but relative, so both tests are
    // needed.
    if (!url.isValid() || url.isRelative())
        return;
    m_services.openUrl(url, {}); // the menu is gone: nothing shows how it went
}

void PetController::openControls()
{
    presentPanel(m_controls.window(m_services.windowPlatform()));
    // The menu goes once the panel is on screen, after the press that opened it is handled.
    QTimer::singleShot(0, this, [this] { dismissRingMenu(); });
}

void PetController::openNotesTodo()
{
    dismissRingMenu();
    presentPanel(m_notesTodo.window(m_services.windowPlatform()));
}

QString PetController::hubURL()
{
    return QStringLiteral(TOVIK_HUB_URL);
}

QString PetController::yoskURL()
{
    return QStringLiteral(TOVIK_YOSK_URL);
}

void PetController::openShowcase()
{
    dismissRingMenu();
    presentPanel(m_showcase.window(m_services.windowPlatform()));
}

void PetController::terminate()
{
    // Not quit(): that first asks every window to close, and a panel that hides instead
    // of closing would cancel it.
    QCoreApplication::exit(0);
}

// --- panels -----------------------------------------------------------------------

void PetController::presentPanel(ControlsWindow &panel)
{
    // The owl's screen; the primary one when the owl is on none.
    const QScreen *screen = m_petWindow ? QGuiApplication::screenAt(m_petWindow->geometry().center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    panel.presentOn(screen);
}

std::unique_ptr<ControlsController> PetController::makeControlsController()
{
    // The panel belongs to this controller: its callback holds the controller weakly.
    const QPointer<PetController> guard(this);
    // A save in the panel comes back through applySettings(), which normalises, writes the file,
    // resizes the owl and restarts the sequence.
    auto onSave = [guard](const Settings &saved) {
        if (PetController *self = guard.data())
            self->applySettings(saved);
    };
    return std::make_unique<ControlsController>(m_settings, availableMoves(), onSave, resourceFolder());
}

std::unique_ptr<NotesTodoController> PetController::makeNotesTodoController()
{
    // The journal uses the same application support folder as the settings file, in a file of its
    // own.
    return std::make_unique<NotesTodoController>(
        QDir(m_services.applicationSupportFolder()).filePath(QStringLiteral("Tovik/notes-todo.json")),
        [this] { m_services.beep(); }, resourceFolder());
}

std::unique_ptr<ShowcaseController> PetController::makeShowcaseController()
{
    // The completion callback is moved on to the platform's openUrl(), and its answer is returned
    // to the showcase unchanged.
    auto controller = std::make_unique<ShowcaseController>(
        hubURL(), yoskURL(), resourceFolder(), [this](const QUrl &url, PlatformServices::OpenFinished finished) {
            return m_services.openUrl(url, std::move(finished));
        });
    // The browser's window comes up over the panel, not under it; the panel floats again the
    // next time it is presented.
    connect(controller.get(), &ShowcaseController::opening, this,
            [this] { m_services.windowPlatform().setKeptAbove(m_showcase.builtWindow(), false); });
    return controller;
}
