#pragma once

#include "core/settings/settings.h"
#include "ui/panels/lazypanel.h"
#include "ui/art/artfolder.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ControlsController;
class NotesTodoController;
class PlatformServices;
class QScreen;
class ShowcaseController;

// The three storybook panels: each made on its first opening with what it needs, then kept
// for the run with its unsaved edits, and presented on the screen it is asked onto.
class PetPanels : public QObject {
    Q_OBJECT
public:
    /// What the settings panel starts from and what its Save does.
    struct SettingsLink {
        std::function<Settings()> current;
        std::function<QList<Move>()> availableMoves;
        std::function<void(const Settings &)> apply;
        /// Why the settings file was not used at start; empty when it was, or there was none.
        std::function<QString()> ignoredBecause;
    };

    /// Panels whose files, browser and windows come from `services` and whose pictures come
    /// from `art` (looked up when a panel is first made).
    PetPanels(PlatformServices &services, std::function<ArtFolder()> art, SettingsLink settings,
              QObject *parent = nullptr);
    ~PetPanels() override;

    /// Presents the settings panel on `screen`.
    void openControls(const QScreen *screen);
    /// Tells an open or hidden settings panel how the newest save went: `written` to disk or
    /// not, and where an unreadable file was kept first (empty when none was).
    void settingsSaveFinished(bool written, const QString &keptAsidePath);
    /// Presents the journal panel on `screen`; its file is read on the first opening.
    void openNotesTodo(const QScreen *screen);
    /// The journal's controller, its file read on the first call; no view is built for it.
    NotesTodoController &journal();
    /// Presents the showcase panel on `screen`.
    void openShowcase(const QScreen *screen);

    ControlsController *controlsController() const { return m_controls.controller(); }
    ControlsWindow *controlsWindow() const { return m_controls.builtWindow(); }
    NotesTodoController *notesTodoController() const { return m_notesTodo.controller(); }
    ControlsWindow *notesTodoWindow() const { return m_notesTodo.builtWindow(); }
    ShowcaseController *showcaseController() const { return m_showcase.controller(); }
    ControlsWindow *showcaseWindow() const { return m_showcase.builtWindow(); }

    /// The showcase's two addresses (settings of the build).
    static QString hubURL();
    static QString yoskURL();

private:
    std::unique_ptr<ControlsController> makeControlsController();
    std::unique_ptr<NotesTodoController> makeNotesTodoController();
    std::unique_ptr<ShowcaseController> makeShowcaseController();

    PlatformServices &m_services;
    std::function<ArtFolder()> m_art;
    SettingsLink m_settings;
    LazyPanel<ShowcaseController> m_showcase;
    LazyPanel<ControlsController> m_controls;
    LazyPanel<NotesTodoController> m_notesTodo;
};
