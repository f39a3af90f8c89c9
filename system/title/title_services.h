// Hands the title to the rest of the game: the scene marks what it shows in the gallery, and
// the title's script functions join the script interface.
#pragma once

namespace rothmel::app {
struct menu_services_t;
}

void InstallTitleServices(rothmel::app::menu_services_t& menus);
// The staff roll's clock from ROTHMEL_TEST_MUSIC_CLOCK when it is set (for end-to-end runs
// without sound); a bad value is logged and the music's clock stays.
void InstallTestMusicClock();
