/*
 * Starts the toolkit and runs the owl until the event loop ends. The arguments are prepared before
 * the QApplication is built from them; the services and the controller come after it and so are
 * destroyed before it.
 */
#include "tovikapp.h"

#include "../platform/desktopservices.h"
#include "../platform/displayplatform.h"
#include "petcontroller.h"

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

int TovikApp::main(int argc, char **argv)
{
    std::vector<std::string> arguments =
        DisplayPlatform::startupArguments(std::vector<std::string>(argv, argv + argc), [](const char *name) {
            // getenv() answers null for an unset variable, from which no std::string may be built.
            const char *value = std::getenv(name);
            return std::string(value ? value : "");
        });
    // QApplication keeps referring to qtArgc and these pointers, so they and the strings behind
    // them must outlive it.
    std::vector<char *> argvStorage;
    for (std::string &arg : arguments)
        argvStorage.push_back(arg.data());
    argvStorage.push_back(nullptr);
    int qtArgc = int(arguments.size());

    QApplication::setApplicationName(QStringLiteral("tovik"));
    // No display name: the toolkit would append it to every window title ("… — Tovik").
    QApplication::setDesktopFileName(QStringLiteral("tovik"));
    QApplication app(qtArgc, argvStorage.data());
    app.setQuitOnLastWindowClosed(PetController::applicationShouldTerminateAfterLastWindowClosed());

    DesktopServices services;
    PetController controller(services);
    controller.applicationDidFinishLaunching();
    return app.exec();
}
