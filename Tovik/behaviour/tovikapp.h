#pragma once

// The application's entry point.
struct TovikApp {
    /// Starts the toolkit, creates the controller, shows the owl and runs the event loop.
    static int main(int argc, char **argv);
};
