#include "battle/act/parts/part_kinds_setup.h"

namespace rothmel::battle::act {

void register_game_part_kinds(part_kinds_t& kinds)
{
    static_cast<void>(kinds);
}

}  // namespace rothmel::battle::act
