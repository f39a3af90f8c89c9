// The specials showcase's shows of the big special attacks: the iceberg, the galaxy and energy
// balls, the magma, the world end and the magic circle.
#pragma once
#include <vector>

#include "effects/effect_showcase.h"

// The shows given, followed by these.
std::vector<effect_show_t> WithSpecialAttackShows(std::vector<effect_show_t> shows);
