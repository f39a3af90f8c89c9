/*
 * Fills the factory table with the classes of a blow, each under a number given here rather than
 * by the class.
 */
#include "battle/act/parts/strike_parts.h"

#include <memory>

#include "battle/act/parts/damage_part.h"
#include "battle/act/parts/effect_part.h"
#include "battle/act/parts/hit_mark_part.h"
#include "battle/act/parts/sound_parts.h"
#include "battle/act/parts/step_part.h"

namespace rothmel::battle::act {

namespace {

template <class Part>
void add_kind(part_kinds_t& kinds, std::uint32_t kind)
{
    kinds.add(kind, [](part_params_t& params) { return std::make_shared<const Part>(params); });
}

// For classes without a constructor that takes parameters; the maker ignores the reader, and
// `add_kind` would not compile for them.
template <class Part>
void add_plain_kind(part_kinds_t& kinds, std::uint32_t kind)
{
    kinds.add(kind, [](part_params_t&) { return std::make_shared<const Part>(); });
}

}  // namespace

void register_strike_parts(part_kinds_t& kinds)
{
    // These numbers are the keys the makers are stored under, so changing one changes which class
    // that key yields.
    add_kind<step_t>(kinds, 1);
    add_kind<damage_t>(kinds, 2);
    add_kind<se_t>(kinds, 3);
    add_kind<hitmark_t>(kinds, 4);
    add_kind<effect_t>(kinds, 5);
    add_kind<voice_t>(kinds, 15);
    add_kind<singly_t>(kinds, 17);
    add_plain_kind<pause_bogey_t>(kinds, 27);
    add_plain_kind<preload_t>(kinds, 31);
}

}  // namespace rothmel::battle::act
