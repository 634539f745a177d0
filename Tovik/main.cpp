#include "ui/app/tovikapp.h"
#include "core/session/standardstreams.h"

int main(int argc, char **argv)
{
    // Before anything else opens a descriptor that could land on 0, 1 or 2.
    StandardStreams::openMissing();
    // A log line must never cost the journal: with nobody reading standard error, the
    // first warning would otherwise end the program before its last write.
    StandardStreams::surviveClosedPipes();
    return TovikApp::main(argc, argv);
}
