/*
 * Fills the construction record of a new unit. The serial is taken from the owner first, because
 * both seeds are derived from it and the floor words.
 */
#include "battle/unit/unit_init.h"

#include <bit>

#include "battle/battle_system.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

seed_pair_t unit_seeds(serial_t serial, const std::array<std::uint32_t, 4>& floor_words)
{
    const std::uint32_t q = serial / 7;
    // Serial 100 gives q = 14: lo is word 0 turned left by 7, hi is word 2 turned left by 14.
    seed_pair_t seeds{std::rotl(floor_words[serial & 3], static_cast<int>(serial % 31)),
                      std::rotl(floor_words[q % 4], static_cast<int>(q & 31))};
    // Turning a zero word leaves it zero, so zero floor words end up here; a single zero half is
    // accepted.
    if (seeds.lo == 0 && seeds.hi == 0)
        seeds = {kDefaultSeedLo, kDefaultSeedHi};
    return seeds;
}

unit_init_t make_unit_init(system_t& owner, const info::unitinf_t* record, stratum::horizontal_t position,
                           std::int32_t dir, std::uint32_t sides, const std::array<std::uint32_t, 4>& floor_words,
                           const unit_t* previous)
{
    unit_init_t init;
    init.owner = &owner;
    init.serial = owner.take_serial();
    init.record = record;
    init.x = position.x;
    init.z = position.z;
    init.dir = dir;
    const seed_pair_t seeds = unit_seeds(init.serial, floor_words);
    init.seed_lo = seeds.lo;
    init.seed_hi = seeds.hi;
    init.sides = sides;
    if (previous != nullptr) {
        init.general = previous->general;
        init.hold = previous->hold;
        previous->copy_controllers_to(init);
    }
    return init;
}

}  // namespace rothmel::battle::unit
