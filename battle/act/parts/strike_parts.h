// The part kinds of a blow: step, damage, sound, hit mark, effect, voice, singly, pause and
// preload.
#pragma once
#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

void register_strike_parts(part_kinds_t& kinds);

}  // namespace rothmel::battle::act
