// Packs an NPC brings in: kind 41 around the player and the companions, the units taken from a
// record, the floor's enemy pool or the skill's "deliverable" decks, at a level of the row's own;
// kind 73 on the ring around the summoner, from the floor's summon list; with their AI tests.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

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

// P0 the count, P1 how many entries of the floor's summon list to draw from (at most 16; the enemy
// pool when none gives a record), P2 the turns of the conditions P3 and P4 put on each unit (0 or
// 0x80000000: none), P5 and P6 the AI's chances. Only an NPC summons; each use counts on the floor
// and clears its companion-summon mark.
class y_summon_t : public action_t, public base_call_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

// A cell of the ring around a summoner with its direction relative to the summoner's facing.
struct ring_entry_t {
    stratum::horizontal_t cell;
    std::int32_t direction = -1;
    bool operator==(const ring_entry_t&) const = default;
};

// The cells around the area, nearest the facing first; of two cells as far from it on either
// side, the one counter-clockwise first. Without a facing (8 or more) in row order.
std::vector<ring_entry_t> summon_ring(const stratum::both_edge_t& area, std::int32_t facing);

// Kind 73's level: the summoner's less the difficulty's offset for the floor (the bosses' table
// for a boss) and, for a summoned or variant kind, btConfig value 119; at least 1.
std::int32_t y_summon_level(unit::unit_t& summoner, const system_t& system);

// Kind 73's AI: never on a floor without companions or once the floor saw a pack; at once after a
// companion summon; else by the summoner's HP share, P6 below a third and P5 below two thirds,
// drawn from the controller's third engine.
bool y_summon_ai_chance(unit::unit_t& actor, const info::skillinf_t& row);
std::int32_t y_summon_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                              std::int32_t prior);

}  // namespace rothmel::battle::logic
