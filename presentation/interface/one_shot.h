// Catalogue effects the presentation starts once and forgets: started under the front switch and
// kept on the battle core until each has ended by itself, optionally with their opening sounds
// softened or silenced.
#pragma once
#include <functional>
#include <vector>

#include "presentation/puppet/effect_part.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

// Starts the effects of the requests; without a catalogue link none starts (said once).
void play_one_shots(core::core_t& core, const std::vector<puppet::effect_request_t>& requests);
// Runs start with the effect sounds at the strength (0 silent, 0.5 half, 1 or more as set): the
// effects it starts are settled before the player's level comes back, so that their opening
// sounds play under the override.
void with_effect_sound(float strength, const std::function<void()>& start);
// One update of every effect by the seconds, with the effect view and lights captured first; the
// view's flags are cleared afterwards when it was captured.
void step_effects(double seconds);
// New effects take their first update, and so start their sounds, at once.
inline void settle_effects() { step_effects(0.0); }

}  // namespace rothmel::Interface
