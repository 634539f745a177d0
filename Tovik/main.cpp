#include "behaviour/tovikapp.h"

int main(int argc, char **argv)
{
    return TovikApp::main(argc, argv);
}
