// Hands the range table to the parts of the battle that ask it through hooks; start-up calls it.
#pragma once

namespace rothmel::battle::logic {

// The effect part's range lookup: the skill's range for the reference rectangle's width, its
// full offsets for the facing, placed on the rectangle.
void install_range_lookups();

}  // namespace rothmel::battle::logic
