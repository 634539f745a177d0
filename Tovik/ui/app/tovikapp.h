#pragma once

#include "core/session/startrequest.h"

#include <QCoreApplication>

struct CommandLine;
class PetController;

// The application's entry point.
struct TovikApp {
    Q_DECLARE_TR_FUNCTIONS(TovikApp)

public:
    /// Reads the command line; then either answers it and exits, or starts the toolkit,
    /// makes sure only one owl runs, shows it and runs the event loop.
    static int main(int argc, char **argv);

    /// Does what a start of the program asked of `owl`: shown (as another start shows it),
    /// hidden, or one of its panels opened.
    static void answer(PetController &owl, StartRequest request);

private:
    static int runCommand(const CommandLine &line);
    /// Runs the owl, or passes `request` to the one already running.
    static int runPet(int argc, char **argv, StartRequest request);
};
