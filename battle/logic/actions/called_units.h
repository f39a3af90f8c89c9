// Units called onto the floor in the middle of a skill use: the family's entry step, which makes
// freshly spawned units part of the battle and of the presentation, the plain call for help
// (kind 13) and the pack summoned around the fighting sides (kind 77), with kind 77's AI test.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/logic/actions/action.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle::logic {

using called_list_t = std::vector<std::shared_ptr<unit::unit_t>>;

// The btText line every call announces itself with.
inline constexpr std::int32_t kCallLine = 89;
// The event a call records on its subject when a fixed record (a trap) gave the use its power.
inline constexpr std::int32_t kCalledByRecordEvent = 13;

// Marks the actions that bring units in.
class base_call_t {
public:
    virtual ~base_call_t() = default;

    // Each unit in turn: an NPC's controller takes the entry marks (the four entry flags unless
    // kept, the called mark always), an add-actor order of the display kind joins the order, the
    // unit's record id joins the order's called ids and the unit the pending units. False for an
    // empty list.
    static bool enter_called_units(act::action_t& order, const called_list_t& units, bool keep_entry_flags,
                                   std::int32_t display_kind, bool actor_flag);
    // The entry step, then the call's log line when anybody came.
    static void enter_and_announce(act::action_t& order, const called_list_t& units, bool keep_entry_flags,
                                   std::int32_t display_kind, bool actor_flag);
};

// A target that can call: alive, and no object.
bool callable(const unit::unit_t& unit);
// Living hostile units that are no objects.
std::int32_t count_live_hostiles(const system_t& system);
// Every cell within three of the unit's area, the area included.
void add_margin_cells(std::vector<stratum::horizontal_t>& cells, const unit::unit_t& unit);

// Kind 13: the target calls P0 units of the floor's pool near itself (P1 keeps their entry flags,
// P5 the spread). True also when nobody came.
class call_t : public action_t, public base_call_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

// Kind 77: record P0 summoned up to P1 live hostiles, on cells around the player's side first,
// then around the second hostile class. Draws from the user's controller, so only an NPC user
// summons.
class z_summon_t : public action_t, public base_call_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

// The facings of a summon's units: the directions 0..7 repeated until they cover the count,
// shuffled as one list; the units take them from the back.
std::vector<std::int32_t> summon_facings(std::int32_t count, Xorshift::xorshift_t<64>& engine);

// Kind 77's AI: whether the NPC summons now, by the live hostiles against the limit P2: the
// chance runs from P6 with none to P5 at the limit, drawn from the controller's third engine.
bool z_summon_ai_chance(unit::unit_t& actor, const info::skillinf_t& row);
std::int32_t z_summon_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                              std::int32_t prior);

}  // namespace rothmel::battle::logic
