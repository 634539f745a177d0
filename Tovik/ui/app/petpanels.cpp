#include "ui/app/petpanels.h"

#include "ui/journal/notestodocontroller.h"
#include "core/session/platformservices.h"
#include "platform/windowplatform.h"
#include "ui/settings/controlscontroller.h"
#include "ui/showcase/showcasecontroller.h"
#include "tovikconfig.h"

#include <QDir>

PetPanels::PetPanels(PlatformServices &services, std::function<ArtFolder()> art, SettingsLink settings,
                     QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_art(std::move(art))
    , m_settings(std::move(settings))
    , m_showcase(tr("Tovik \u00b7 Showcase", "a window title"), QSize(650, 440),
                 [this] { return makeShowcaseController(); })
    , m_controls(tr("Tovik \u00b7 Settings", "a window title"), QSize(590, 700),
                 [this] { return makeControlsController(); })
    , m_notesTodo(tr("Tovik \u00b7 Notes & To-Dos", "a window title"), QSize(600, 660),
                  [this] { return makeNotesTodoController(); })
{
}

PetPanels::~PetPanels() = default;

void PetPanels::openControls(const QScreen *screen)
{
    m_controls.window(m_services.windowPlatform()).presentOn(screen);
}

void PetPanels::settingsSaveFinished(bool written, const QString &keptAsidePath)
{
    if (ControlsController *controls = m_controls.controller())
        controls->saveFinished(written, keptAsidePath);
}

void PetPanels::openNotesTodo(const QScreen *screen)
{
    m_notesTodo.window(m_services.windowPlatform()).presentOn(screen);
}

NotesTodoController &PetPanels::journal()
{
    const bool fresh = !m_notesTodo.controller();
    NotesTodoController &journal = m_notesTodo.made();
    if (fresh)
        journal.load(); // the panel's view, made later, then reads nothing again
    return journal;
}

void PetPanels::openShowcase(const QScreen *screen)
{
    m_showcase.window(m_services.windowPlatform()).presentOn(screen);
}

QString PetPanels::hubURL()
{
    return QStringLiteral(TOVIK_HUB_URL);
}

QString PetPanels::yoskURL()
{
    return QStringLiteral(TOVIK_YOSK_URL);
}

std::unique_ptr<ControlsController> PetPanels::makeControlsController()
{
    // The panel lives no longer than these panels, nor they than whoever applies the settings.
    auto controller = std::make_unique<ControlsController>(m_settings.current(), m_settings.availableMoves(),
                                                           m_settings.apply, m_art());
    if (const QString why = m_settings.ignoredBecause ? m_settings.ignoredBecause() : QString(); !why.isEmpty())
        controller->showIgnoredFile(why);
    return controller;
}

std::unique_ptr<NotesTodoController> PetPanels::makeNotesTodoController()
{
    return std::make_unique<NotesTodoController>(
        QDir(m_services.dataFolder()).filePath(QStringLiteral("Tovik/notes-todo.json")),
        [this] { m_services.beep(); }, m_art());
}

std::unique_ptr<ShowcaseController> PetPanels::makeShowcaseController()
{
    auto controller = std::make_unique<ShowcaseController>(
        hubURL(), yoskURL(), m_art(), [this](const QUrl &url, PlatformServices::OpenFinished finished) {
            return m_services.openUrl(url, std::move(finished));
        });
    // The browser's window comes up over the panel, not under it; the panel floats again the
    // next time it is presented.
    connect(controller.get(), &ShowcaseController::opening, this,
            [this] { m_services.windowPlatform().setKeptAbove(m_showcase.builtWindow(), false); });
    // No browser came: the panel that says so floats in front again, over the other panels,
    // without taking the keyboard from wherever it went meanwhile.
    connect(controller.get(), &ShowcaseController::openFailed, this, [this] {
        QWidget *window = m_showcase.builtWindow();
        if (!window || !window->isVisible())
            return;
        m_services.windowPlatform().setKeptAbove(window, true);
        window->raise();
    });
    return controller;
}
