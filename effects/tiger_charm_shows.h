// The special showcase's shows of the white tiger, the curse rain and the paper whirl, the fire
// spears and weapon volleys, and the charms.
#pragma once
#include <vector>

#include "effects/effect_showcase.h"

// The shows given, followed by these.
std::vector<effect_show_t> WithTigerCharmShows(std::vector<effect_show_t> shows);
