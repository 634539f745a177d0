#include "petcontroller.h"

#include "../notes/notestodocontroller.h"
#include "../panels/controlswindow.h"
#include "../panels/panelplacement.h"
#include "../petwindow/petgeometry.h"
#include "../petwindow/petwindow.h"
#include "../platform/logcategories.h"
#include "../platform/bundledfonts.h"
#include "../platform/screens.h"
#include "../platform/screenspace.h"
#include "../platform/windowplatform.h"
#include "../platform/platformservices.h"
#include "../ringmenu/ringlayout.h"
#include "../ringmenu/ringmenuart.h"
#include "../ringmenu/ringmenuwindow.h"
#include "../showcase/showcasecontroller.h"
#include "../settingseditor/controlscontroller.h"
#include "outsidepresswatcher.h"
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
#include <limits>

PetController::PetController(PlatformServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_sitBlinkTimer(new QTimer(this))
{
    m_sitBlinkTimer->setSingleShot(true);
    connect(m_sitBlinkTimer, &QTimer::timeout, this, &PetController::sitBlinkFired);
}

PetController::~PetController()
{
    delete m_ringMenuMonitor;
    delete m_ringMenuWindow;
}

const QStringList &PetController::fallbackFrames()
{
    static const QStringList frames{
        QStringLiteral("idle.webp"),        QStringLiteral("idle-happy3.png"),
        QStringLiteral("idle-playful1.png"), QStringLiteral("idle-relaxed.png"),
        QStringLiteral("thinking.webp"),    QStringLiteral("sitting.webp"),
        QStringLiteral("sleeping.webp"),    QStringLiteral("idle_surprised04.png"),
    };
    return frames;
}

const QStringList &PetController::sleepFrames()
{
    static const QStringList frames{QStringLiteral("sleeping.webp"), QStringLiteral("sleeping-1.webp"),
                                    QStringLiteral("sleeping-2.webp"), QStringLiteral("sleeping-1.webp")};
    return frames;
}

const QStringList &PetController::sitFrames()
{
    static const QStringList frames{QStringLiteral("sitting.webp"), QStringLiteral("sitting-1.webp")};
    return frames;
}

// --- start-up ---------------------------------------------------------------------

namespace {

// A Qt without the decoder for some of the art (WebP comes in a separate package) shows
// fallback frames for every pose drawn in it: the owl seems stuck, so say why.
void reportUndecodableArt(const PetController &controller)
{
    QStringList art = PetController::fallbackFrames() + PetController::sitFrames() + PetController::sleepFrames();
    for (Move move : Moves::allCases())
        art += Moves::frames(move);
    art.removeDuplicates();
    const QStringList present = controller.availableFrames(art);
    for (const QString &extension :
         ImageCache::undecodableExtensions(present, QImageReader::supportedImageFormats())) {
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
    loadSettings();
    reportUndecodableArt(*this);

    m_petWindow = std::make_unique<PetWindow>();
    m_petWindow->setInteraction(this);
    m_petWindow->setPetSize(m_settings.petSize);
    updateDecodeSize();
    connect(m_petWindow.get(), &PetWindow::imagePixelEdgeChanged, this, &PetController::updateDecodeSize);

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

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &PetController::tick);
    m_timer->start();
}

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
    if (!m_resourceFolder)
        m_resourceFolder.emplace(m_services.resourceFolder());
    return *m_resourceFolder;
}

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
    if (edge == m_imageCache.decodeEdge())
        return;
    m_imageCache.setDecodeSize(edge, m_petWindow->imagePixelRatio());
    // The frame on show is decoded again at the new size.
    if (!m_shownFrame.isEmpty())
        m_petWindow->showImage(image(m_shownFrame));
}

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
    return QDir(m_services.applicationSupportFolder()).filePath(QStringLiteral("Tovik/settings.json"));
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
    if (!read)
        return;
    m_settings = *read;
    normalizeSettings();
}

void PetController::normalizeSettings()
{
    ::normalizeSettings(m_settings, m_stepIndex, availableMoves());
}

void PetController::saveSettings()
{
    normalizeSettings();
    if (!settingsStore().save(m_settings))
        m_services.beep();
}

// --- behaviour --------------------------------------------------------------------

namespace {

// One more second, held at the top of the range: a count that starts from a threshold
// (Sit and Sleep start from sitAfter and sleepAfter) must never wrap round.
void countSecond(qint64 &counter)
{
    if (counter < std::numeric_limits<qint64>::max())
        ++counter;
}

} // namespace

void PetController::tick()
{
    releaseIdleRingMenuArt();
    if (m_modeKey == QLatin1String("sleep")) {
        countSecond(m_sleepSeconds);
        if (m_sleepSeconds >= kWakeAfterSleepSeconds)
            wakeTovik();
        else
            setMode(QStringLiteral("sleep"), sleepFrames());
        return;
    }
    m_sleepSeconds = 0;
    countSecond(m_inactivitySeconds);
    if (m_inactivitySeconds >= m_settings.sleepAfter) {
        setMode(QStringLiteral("sleep"), sleepFrames());
        return;
    }
    if (m_inactivitySeconds >= m_settings.sitAfter) {
        setMode(QStringLiteral("sit"), sitFrames());
        return;
    }
    if (m_settings.steps.isEmpty())
        return;
    const Step step = m_settings.steps.at(m_stepIndex);
    if (step.move != Move::Idle || m_secondsInStep % m_settings.idleFrameInterval == 0)
        setMode(Moves::rawValue(step.move), Moves::frames(step.move));
    countSecond(m_secondsInStep);
    if (m_secondsInStep < step.seconds)
        return;
    m_secondsInStep = 0;
    m_stepIndex = (m_stepIndex + 1) % m_settings.steps.size();
    m_modeKey.clear();
}

void PetController::wakeTovik()
{
    m_inactivitySeconds = 0;
    m_sleepSeconds = 0;
    m_secondsInStep = 0;
    m_stepIndex = 0;
    m_frameIndex = 0;
    m_modeKey.clear();
    setMode(Moves::rawValue(Move::Idle), Moves::frames(Move::Idle));
}

void PetController::setMode(const QString &key, const QStringList &frames)
{
    const QStringList available = availableFrames(frames);
    if (available.isEmpty()) {
        const QStringList fallback = availableFrames(fallbackFrames());
        if (!fallback.isEmpty())
            display(fallback.first());
        if (key != QLatin1String("sit"))
            stopSitBlink();
        m_modeKey = key;
        m_frameIndex = 0;
        updateRingRestActions();
        return;
    }
    const bool changed = m_modeKey != key;
    if (changed) {
        m_frameIndex = 0;
        m_modeKey = key;
    }
    updateRingRestActions();
    if (key == QLatin1String("sit")) {
        if (changed)
            startSitBlinking();
        return;
    }
    stopSitBlink();
    const qint64 count = available.size();
    display(available.at(m_frameIndex % count));
    m_frameIndex = (m_frameIndex + 1) % count;
}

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
    stopSitBlink();
    m_sitEyesClosed = false;
    display(QStringLiteral("sitting.webp"));
    scheduleSitBlink(2.0);
}

void PetController::scheduleSitBlink(double seconds)
{
    m_sitBlinkTimer->stop();
    m_sitBlinkTimer->start(int(seconds * 1000));
}

void PetController::sitBlinkFired()
{
    if (m_modeKey != QLatin1String("sit"))
        return;
    m_sitEyesClosed = !m_sitEyesClosed;
    display(m_sitEyesClosed ? QStringLiteral("sitting-1.webp") : QStringLiteral("sitting.webp"));
    scheduleSitBlink(m_sitEyesClosed ? 0.5 : 2.0);
}

// --- interaction ------------------------------------------------------------------

bool PetController::wakeIfResting()
{
    if (m_modeKey != QLatin1String("sit") && m_modeKey != QLatin1String("sleep"))
        return false;
    wakeTovik();
    return true;
}

void PetController::petWasInteractedWith()
{
    m_inactivitySeconds = 0;
    m_secondsInStep = 0;
    m_modeKey.clear();
}

void PetController::showSit()
{
    restNow(QStringLiteral("sit"), sitFrames(), m_settings.sitAfter);
}

void PetController::showSleep()
{
    restNow(QStringLiteral("sleep"), sleepFrames(), m_settings.sleepAfter);
}

void PetController::restNow(const QString &key, const QStringList &frames, qint64 inactivity)
{
    if (m_modeKey == key)
        return; // already resting so: the menu stays open
    dismissRingMenu();
    // As if left alone this long: the tick carries on from here.
    m_inactivitySeconds = inactivity;
    m_sleepSeconds = 0;
    m_modeKey.clear();
    setMode(key, frames);
}

void PetController::showHappy()
{
    dismissRingMenu();
    petWasInteractedWith();
    setMode(Moves::rawValue(Move::Happy), Moves::frames(Move::Happy));
}

void PetController::showWalk()
{
    dismissRingMenu();
    petWasInteractedWith();
    setMode(Moves::rawValue(Move::Walk), Moves::frames(Move::Walk));
}

void PetController::snapPetToDockIfNear()
{
    if (!m_petWindow)
        return;
    const std::optional<Frame> visible = m_petWindow->visibleFrameOfScreen();
    if (!visible)
        return;
    const Frame dropped = m_petWindow->frame();
    if (const std::optional<Frame> target = PetGeometry::dockSnapTarget(dropped, *visible)) {
        m_petWindow->setFrame(*target, true);
        return;
    }
    // Dropped so far off an edge that the owl could hardly be grabbed again.
    const Frame kept = PetGeometry::pulledBackOnScreen(dropped, *visible);
    if (!(kept == dropped))
        m_petWindow->setFrame(kept, true);
}

// --- ring menu --------------------------------------------------------------------

void PetController::toggleRingMenu()
{
    if (m_ringMenuWindow && m_ringMenuWindow->isVisible()) {
        dismissRingMenu();
        return;
    }
    if (!m_petWindow)
        return;
    const Frame pet = m_petWindow->frame();
    std::optional<Frame> visible = m_petWindow->visibleFrameOfScreen();
    if (!visible)
        visible = Screens::primaryVisibleFrame();
    dismissRingMenu(); // an earlier panel that is no longer showing
    if (!m_ringMenuArt)
        m_ringMenuArt = std::make_shared<const RingMenuArt>(resourceFolder());
    m_ticksSinceRingMenu = 0;
    m_ringMenuWindow =
        new RingMenuWindow(*this, RingLayout::clampedCentre(pet, visible), m_ringMenuArt, storyUrl());
    m_ringMenuWindow->show();
    // The menu hangs around the owl: the owl must not cover its middle.
    m_services.windowPlatform().stackAbove(m_ringMenuWindow, m_petWindow.get());
    m_ringMenuMonitor = new OutsidePressWatcher(m_ringMenuWindow, [this] { dismissRingMenu(); });
}

void PetController::dismissRingMenu()
{
    // Both may be in the middle of handling the very press that closes them: they go
    // once it is over.
    if (m_ringMenuWindow) {
        m_ringMenuWindow->hide();
        m_ringMenuWindow->deleteLater();
        m_ringMenuWindow = nullptr;
    }
    if (m_ringMenuMonitor) {
        m_ringMenuMonitor->disarm();
        m_ringMenuMonitor->deleteLater();
        m_ringMenuMonitor = nullptr;
    }
}

void PetController::releaseIdleRingMenuArt()
{
    if (!m_ringMenuArt)
        return;
    if (m_ringMenuWindow)
        m_ticksSinceRingMenu = 0;
    else if (++m_ticksSinceRingMenu >= kRingArtKeptTicks)
        m_ringMenuArt.reset(); // a menu still going away keeps its own share
}

void PetController::updateRingRestActions()
{
    if (m_ringMenuWindow)
        m_ringMenuWindow->updateRestActions(m_modeKey == QLatin1String("sit"), m_modeKey == QLatin1String("sleep"));
}

bool PetController::isRingActionEnabled(const QString &title) const
{
    if (title == QLatin1String("Sit"))
        return m_modeKey != QLatin1String("sit");
    if (title == QLatin1String("Sleep"))
        return m_modeKey != QLatin1String("sleep");
    return true;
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
    if (!m_controlsWindow) {
        // The panel belongs to this controller: its callback holds the controller weakly.
        const QPointer<PetController> guard(this);
        auto onSave = [guard](const Settings &saved) {
            PetController *self = guard.data();
            if (!self)
                return;
            self->m_settings = saved;
            self->saveSettings();
            if (self->m_petWindow)
                self->m_petWindow->setPetSize(self->m_settings.petSize);
            // The sequence starts over, and the next tick chooses the pose afresh.
            self->m_stepIndex = 0;
            self->m_secondsInStep = 0;
            self->m_modeKey.clear();
        };
        m_controlsController =
            std::make_unique<ControlsController>(m_settings, availableMoves(), onSave, resourceFolder());
        m_controlsWindow = std::make_unique<ControlsWindow>(m_controlsController->makeView(),
                                                            QStringLiteral("Tovik \u00b7 Settings"), QSize(590, 700));
    }
    presentPanel(m_controlsWindow.get());
    // The menu goes once the panel is on screen, after the press that opened it is handled.
    QTimer::singleShot(0, this, [this] { dismissRingMenu(); });
}

void PetController::openNotesTodo()
{
    dismissRingMenu();
    if (!m_notesTodoWindow) {
        m_notesTodoController = std::make_unique<NotesTodoController>(
            QDir(m_services.applicationSupportFolder()).filePath(QStringLiteral("Tovik/notes-todo.json")),
            [this] { m_services.beep(); }, resourceFolder());
        m_notesTodoWindow = std::make_unique<ControlsWindow>(
            m_notesTodoController->makeView(), QStringLiteral("Tovik · Notes & To-Dos"), QSize(600, 660));
    }
    presentPanel(m_notesTodoWindow.get());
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
    if (!m_showcaseWindow) {
        m_showcaseController = std::make_unique<ShowcaseController>(
            hubURL(), yoskURL(), resourceFolder(), [this](const QUrl &url, PlatformServices::OpenFinished finished) {
                return m_services.openUrl(url, std::move(finished));
            });
        m_showcaseWindow = std::make_unique<ControlsWindow>(m_showcaseController->makeView(),
                                                            QStringLiteral("Tovik · Showcase"), QSize(650, 440));
        // The browser's window comes up over the panel, not under it; the panel floats
        // again the next time it is presented.
        connect(m_showcaseController.get(), &ShowcaseController::opening, this, [this] {
            m_services.windowPlatform().setKeptAbove(m_showcaseWindow.get(), false);
        });
    }
    presentPanel(m_showcaseWindow.get());
}

void PetController::terminate()
{
    // Not quit(): that first asks every window to close, and a panel that hides instead
    // of closing would cancel it.
    QCoreApplication::exit(0);
}

// --- panels -----------------------------------------------------------------------

void PetController::presentPanel(ControlsWindow *panel)
{
    if (!panel)
        return;
    // The owl's screen; the primary one when the owl is on none.
    const QScreen *screen = m_petWindow ? QGuiApplication::screenAt(m_petWindow->geometry().center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    std::optional<QRect> clientArea;
    if (const std::optional<Frame> visible = Screens::visibleFrame(screen)) {
        // Placement works on the whole window, title bar included.
        const QMargins decoration = m_services.windowPlatform().frameExtents(panel);
        const int bottom = Screens::primaryBottom();
        const Frame current = ScreenSpace::fromToolkit(QRect(panel->pos(), panel->size().grownBy(decoration)), bottom);
        const QRect placed = ScreenSpace::toToolkit(PanelPlacement::present(current, *visible), bottom);
        const QSize content = placed.size().shrunkBy(decoration);
        if (content != panel->size())
            panel->setFixedSize(content);
        // The client area's own position: window managers honour that one exactly.
        clientArea = QRect(placed.topLeft() + QPoint(decoration.left(), decoration.top()), content);
        panel->setGeometry(*clientArea);
    }
    panel->setWindowState(panel->windowState() & ~Qt::WindowMinimized);
    m_services.windowPlatform().setKeptAbove(panel, true);
    panel->show();
    if (clientArea)
        m_services.windowPlatform().placeClientArea(panel, *clientArea);
    panel->raise();
    m_services.windowPlatform().activate(panel);
}
