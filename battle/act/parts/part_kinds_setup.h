// Every part kind the game plays, registered under its number.
#pragma once
#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

void register_game_part_kinds(part_kinds_t& kinds);

}  // namespace rothmel::battle::act
