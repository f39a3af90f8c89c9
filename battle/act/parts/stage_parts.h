// The part kinds that move the acting unit, change how the battle looks and steer the camera and
// the music while an action plays.
#pragma once
#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

void register_stage_parts(part_kinds_t& kinds);

}  // namespace rothmel::battle::act
