// The special showcase's shows of the storms that hold the effect camera: the meteor shower and
// the tornado with its funnel, the sparkle whirl, the pentagram and the white-tiger rain, and
// the fire spirals and wind vortices.
#pragma once
#include <vector>

#include "effects/effect_showcase.h"

// The shows given, followed by the storms'.
std::vector<effect_show_t> WithStormShows(std::vector<effect_show_t> shows);
