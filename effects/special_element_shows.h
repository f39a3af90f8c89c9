// The specials showcase's shows of dark magic and the fatal hit, the fire and smoke spawners,
// the resonance rings and the seals.
#pragma once
#include <vector>

#include "effects/effect_showcase.h"

// The shows given, followed by these.
std::vector<effect_show_t> WithElementSpecialShows(std::vector<effect_show_t> shows);
