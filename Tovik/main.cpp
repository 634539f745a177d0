#include "behaviour/tovikapp.h"
#include "platform/standardstreams.h"

int main(int argc, char **argv)
{
    // Before anything else opens a descriptor that could land on 0, 1 or 2.
    StandardStreams::openMissing();
    return TovikApp::main(argc, argv);
}
