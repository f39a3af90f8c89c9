// Which drawn direction of a sprite shows a facing, and whether it is mirrored. A sprite's
// animations come in direction variants 0 to 4 ("RUN_0" .. "RUN_4"); what exists decides the mode.
#pragma once
#include <array>
#include <cstdint>

namespace rothmel::puppet {

// 4: all five variants; 2: only the diagonals 1 and 3; 3: 0, 2 and 4; 1: 0 alone; 0: none.
std::int32_t variant_mode(const std::array<bool, 5>& exists);

struct sprite_facing_t {
    std::int32_t direction = 0;
    bool mirrored = false;
};

// theta: the facing relative to the view plus the facing offset, any angle in radians.
// was_mirrored: the last result, which a single-variant sprite keeps over a band of angles.
sprite_facing_t sprite_facing(std::int32_t mode, float theta, bool was_mirrored);

}  // namespace rothmel::puppet
