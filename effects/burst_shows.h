// The specials showcase's shows of the bursts and bolts: the reppa burst and bolt strikes,
// petal and leaf flourishes, flares and charges, fireballs and the falling pan.
#pragma once
#include <vector>

#include "effects/effect_showcase.h"

// The shows given, followed by these.
std::vector<effect_show_t> WithBurstShows(std::vector<effect_show_t> shows);
