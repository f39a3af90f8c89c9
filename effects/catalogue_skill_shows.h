// The skill showcase's shows of the catalogue's own skill effects: petals and leaves, light
// beams, the yin-yang, ground markers and healings, impacts, thrusts, needles and eruptions.
#pragma once
#include <vector>

#include "effects/effect_showcase.h"

// The shows given, followed by the catalogue's.
std::vector<effect_show_t> WithCatalogueSkillShows(std::vector<effect_show_t> shows);
