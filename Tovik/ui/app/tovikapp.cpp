#include "ui/app/tovikapp.h"

#include "ui/panels/storybookpalette.h"
#include "ui/panels/storybookstyle.h"
#include "core/geometry/fullscreenrule.h"
#include "ui/owl/petwindow.h"
#include "core/session/autostart.h"
#include "ui/desktop/desktopservices.h"
#include "core/session/displayplatform.h"
#include "platform/displayprobe.h"
#include "core/files/freedmemory.h"
#include "core/session/languages.h"
#include "core/session/quitsignals.h"
#include "ui/desktop/singleinstance.h"
#include "ui/desktop/trayicon.h"
#include "platform/windowplatform.h"
#include "core/session/commandline.h"
#include "ui/app/petcontroller.h"
#include "ui/app/petreminders.h"
#include "tovikconfig.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <optional>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// How long a second start keeps trying to reach the first one, which may still be starting.
constexpr int kNotifyTimeoutMs = 2000;

// The owl steps aside while the active window fills the owl's screen (a film, a game, a
// talk). The active window is followed from before the owl is shown, while the server has
// nothing else to answer; answers the decision, which needs the owl's window.
std::function<void()> followFullscreen(WindowPlatform &platform, PetController &controller)
{
    auto fullscreen = std::make_shared<QRect>();
    auto decide = [&controller, fullscreen] {
        const PetWindow *pet = controller.petWindow();
        const QScreen *screen = pet ? pet->screen() : nullptr;
        controller.setSteppedAside(screen && FullscreenRule::stepsAside(*fullscreen, screen->geometry()));
    };
    QObject::connect(&platform, &WindowPlatform::activeFullscreenChanged, &controller,
                     [fullscreen, decide](const QRect &area) {
                         *fullscreen = area;
                         decide();
                     });
    platform.followFullscreen();
    return decide;
}

// Decides whether the shown owl steps aside, and again when it is dragged onto another screen.
void stepAsideForFullscreen(PetController &controller, const std::function<void()> &decide)
{
    if (QWindow *handle = controller.petWindow() ? controller.petWindow()->windowHandle() : nullptr)
        QObject::connect(handle, &QWindow::screenChanged, &controller, decide);
    decide();
}

// The tray's menu: the panels, putting the owl away or bringing it back, and quitting.
void connectTray(TrayIcon &tray, PetController &controller)
{
    QObject::connect(&tray, &TrayIcon::settingsRequested, &controller, &PetController::openControls);
    QObject::connect(&tray, &TrayIcon::notesRequested, &controller, &PetController::openNotesTodo);
    QObject::connect(&tray, &TrayIcon::showcaseRequested, &controller, &PetController::openShowcase);
    QObject::connect(&tray, &TrayIcon::hideRequested, &controller, &PetController::hideTovik);
    QObject::connect(&tray, &TrayIcon::showRequested, &controller, &PetController::showTovik);
    QObject::connect(&tray, &TrayIcon::quitRequested, &controller, &PetController::terminate);
    QObject::connect(&controller, &PetController::hiddenChanged, &tray, &TrayIcon::setOwlHidden);
}

} // namespace

int TovikApp::main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = CommandLine::parse(arguments);
    if (line.action == CommandLine::Action::Run) {
        FreedMemory::mapLargeBlocksApart();
        return runPet(argc, argv, line.request);
    }
    // No display is needed for the rest: a core application is enough. The line is read again
    // once the translations are in, so that its complaints are in the user's language.
    QCoreApplication core(argc, argv);
    Languages::install(core);
    return runCommand(CommandLine::parse(arguments));
}

void TovikApp::answer(PetController &owl, StartRequest request)
{
    switch (request) {
    case StartRequest::Show:
        owl.showAgain();
        break;
    case StartRequest::Hide:
        owl.hideTovik();
        break;
    case StartRequest::OpenSettings:
        owl.openControls();
        break;
    case StartRequest::OpenNotes:
        owl.openNotesTodo();
        break;
    case StartRequest::OpenShowcase:
        owl.openShowcase();
        break;
    }
}

int TovikApp::runCommand(const CommandLine &line)
{
    const QString entry = Autostart::entryPath(Autostart::folder(), QStringLiteral(TOVIK_APP_ID));
    switch (line.action) {
    case CommandLine::Action::ShowHelp:
        print(stdout, CommandLine::helpText());
        return EXIT_SUCCESS;
    case CommandLine::Action::ShowVersion:
        print(stdout, CommandLine::versionText());
        return EXIT_SUCCESS;
    case CommandLine::Action::AutostartOn:
        if (!Autostart::enable(entry, QCoreApplication::applicationFilePath(), QStringLiteral(TOVIK_APP_ID))) {
            print(stderr, QStringLiteral("tovik: ") + tr("could not write %1").arg(entry) + QLatin1Char('\n'));
            return EXIT_FAILURE;
        }
        print(stdout, tr("Tovik starts at login: %1").arg(entry) + QLatin1Char('\n'));
        return EXIT_SUCCESS;
    case CommandLine::Action::AutostartOff:
        if (!Autostart::disable(entry)) {
            print(stderr, QStringLiteral("tovik: ") + tr("could not remove %1").arg(entry) + QLatin1Char('\n'));
            return EXIT_FAILURE;
        }
        print(stdout, tr("Tovik no longer starts at login.") + QLatin1Char('\n'));
        return EXIT_SUCCESS;
    case CommandLine::Action::Fail:
        print(stderr, QStringLiteral("tovik: %1\n\n").arg(line.error) + CommandLine::helpText());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return EXIT_FAILURE;
}

int TovikApp::runPet(int argc, char **argv, StartRequest request)
{
    auto env = [](const char *name) {
        const char *value = std::getenv(name);
        return std::string(value ? value : "");
    };
    std::vector<std::string> arguments =
        DisplayPlatform::startupArguments(std::vector<std::string>(argv, argv + argc), env);
    std::vector<char *> argvStorage;
    for (std::string &arg : arguments)
        argvStorage.push_back(arg.data());
    argvStorage.push_back(nullptr);
    int qtArgc = int(arguments.size());

    // The toolkit would abort without a display, advising to reinstall.
    if (const auto display = DisplayPlatform::xDisplayName(arguments, env);
        display && !DisplayProbe::canOpenX(*display)) {
        // Said in the user's language, as the command line's other complaints are.
        QCoreApplication core(argc, argv);
        Languages::install(core);
        print(stderr, QStringLiteral("tovik: ")
                          + (display->empty() ? tr("cannot open display: DISPLAY is not set")
                                              : tr("cannot open display %1").arg(QString::fromLocal8Bit(display->c_str())))
                          + QLatin1Char('\n'));
        return EXIT_FAILURE;
    }

    QApplication::setApplicationName(QStringLiteral("tovik"));
    // No display name: the toolkit would append it to every window title ("… — Tovik").
    QApplication::setApplicationVersion(QStringLiteral(TOVIK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(TOVIK_APP_ID));
    std::optional<DisplayPlatform::QuietToolkitBridge> quietBridge(std::in_place);
    QApplication app(qtArgc, argvStorage.data());
    quietBridge.reset(); // the platform theme has started whatever toolkit it uses
    Languages::install(app);
    app.setQuitOnLastWindowClosed(PetController::applicationShouldTerminateAfterLastWindowClosed());

    // One owl per display: a second start wakes the first one and leaves.
    QString noFolder;
    const QString folder = SingleInstance::defaultFolder(&noFolder);
    SingleInstance instance(folder, SingleInstance::nameForDisplay(QString::fromLocal8Bit(env("DISPLAY").c_str())));
    if (!instance.claim()) {
        if (instance.notifyRunning(kNotifyTimeoutMs, StartRequests::line(request)))
            return EXIT_SUCCESS;
        print(stderr, QStringLiteral("tovik: ") + tr("the running owl did not answer") + QLatin1Char('\n'));
        return EXIT_FAILURE;
    }
    if (request == StartRequest::Hide) {
        print(stderr,
              QStringLiteral("tovik: ") + tr("no owl is running, so there is none to hide") + QLatin1Char('\n'));
        return EXIT_SUCCESS;
    }
    if (instance.failed()) {
        const QString why = folder.isEmpty() ? tr("no private folder: %1").arg(noFolder) : instance.problem();
        print(stderr,
              QStringLiteral("tovik: ") + tr("running without the one-owl lock (%1)").arg(why) + QLatin1Char('\n'));
    }

    DesktopServices services;
    PetController controller(services);
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &controller, &PetController::terminate);
    QObject::connect(&instance, &SingleInstance::anotherStartRequested, &controller, &PetController::showAgain);
    QObject::connect(&instance, &SingleInstance::requestReceived, &controller, [&controller](const QByteArray &line) {
        // Whatever else arrives on the channel is ignored.
        if (const std::optional<StartRequest> asked = StartRequests::fromLine(line))
            answer(controller, *asked);
    });
    // The tray's menu wears the panels' light look, whatever the desktop's theme.
    StorybookStyle trayMenuStyle;
    TrayIcon tray(Storybook::palette(), &trayMenuStyle);
    connectTray(tray, controller);
    const std::function<void()> decideFullscreen = followFullscreen(services.windowPlatform(), controller);
    controller.applicationDidFinishLaunching();
    // Before the first frame: an owl that starts behind a fullscreen window never shows.
    stepAsideForFullscreen(controller, decideFullscreen);
    // The rest adds nothing to the first frame and waits for it; an owl that starts off
    // screen gets it all the same.
    std::unique_ptr<PetReminders> reminders;
    QObject::connect(&controller, &PetController::started, &controller, [&] {
        tray.show();
        // After stepping aside is known: a fullscreen window is not interrupted by a bubble.
        reminders = std::make_unique<PetReminders>(controller, services.windowPlatform(), &tray);
        if (request != StartRequest::Show)
            answer(controller, request);
    });
    return app.exec();
}
