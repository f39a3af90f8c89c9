// Kind 41: an NPC brings a pack in around the player and the companions, the units taken from a
// record, the floor's enemy pool or the skill's "deliverable" decks, at a level of the row's
// own; with kind 41's AI test.
#pragma once
#include <cstdint>
#include <functional>

#include "battle/logic/actions/action.h"
#include "battle/logic/actions/called_units.h"

namespace rothmel::battle::logic {

// A kind of the floor's enemy pool, drawn from the pool's own engine; 0 when there is none. The
// battle fills it with its floor's pool (unset: no kind, so pool summons bring nobody).
std::function<std::int32_t()>& enemy_pool_pick_link();

// The pack's level: P1 (the floor's level added when P1 is 0 or below) times the factor P5,
// rounded half to even, within 1 and 99.
std::int32_t pack_level(std::int32_t base, std::int32_t floor_level, float factor);

// P0 the unit source (a record id above 0; 0 or below -2 the enemy pool; -1 the deck of the
// NPC's summon count; -2 the decks in order), P1 the base level, P2 the count, P3 the AI's limit
// of live hostiles, P4 the distance from each anchor, P5 the level factor. Only an NPC summons;
// each use raises its summon count.
class e_summon_t : public action_t, public base_call_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

std::int32_t e_summon_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                              std::int32_t prior);

}  // namespace rothmel::battle::logic
