// Entry point of the game: the subsystems above the shell hand it their services, then the shell
// runs start-up, the main loop and shutdown.
#include "app/startup.h"
#include "game/start_up.h"

int main(int argc, char** argv)
{
    InstallGameServices();
    return RunGame(argc, argv);
}
