// The construction record every battle object is built from, and the serials and seeds of new
// objects.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/logic/controllers.h"
#include "battle/unit/object.h"

namespace rothmel::battle::unit {

struct hug_t;
class unit_t;

struct unit_init_t : object_init_t {
    std::int32_t dir = 0;
    std::uint32_t seed_lo = 0;
    std::uint32_t seed_hi = 0;
    std::uint32_t sides = 0;
    std::int32_t general = 0;
    std::shared_ptr<hug_t> hold;
    // A unit rebuilt in place keeps its controllers.
    std::shared_ptr<logic::log_t> plain_controller;
    std::shared_ptr<logic::ai_t> ai;
    std::shared_ptr<logic::pc_t> pc;
    // Companions: the chain key and the skill that summoned it.
    std::int32_t chain_position = -2;
    bool chain_devil = false;
    std::int32_t summon_source_id = 0;
    // Enemies: a fresh one takes its level; a restored one decodes its saved state.
    bool fresh = true;
    std::int32_t initial_level = 1;
    std::vector<std::uint8_t> saved_state;
};

// Marsaglia's published 64-bit state: stands in for an all-zero pair, which would never move.
inline constexpr std::uint32_t kDefaultSeedLo = 0xCBBF7A44u;
inline constexpr std::uint32_t kDefaultSeedHi = 0x0139408Du;

struct seed_pair_t {
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
};

// The unit's seeds from its serial and the floor's four seed words (already turned by the
// unit's position).
seed_pair_t unit_seeds(serial_t serial, const std::array<std::uint32_t, 4>& floor_words);

// A new serial from the owner; the seeds from the floor words. A unit rebuilt in place (previous)
// keeps its general value, its hold and its controllers.
unit_init_t make_unit_init(system_t& owner, const info::unitinf_t* record, stratum::horizontal_t position,
                           std::int32_t dir, std::uint32_t sides, const std::array<std::uint32_t, 4>& floor_words,
                           const unit_t* previous);

}  // namespace rothmel::battle::unit
