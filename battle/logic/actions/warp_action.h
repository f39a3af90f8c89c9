// Kind 7, the warp: each target is moved at once to another cell of the floor (warp_landing.h
// says where). A warp of a player-side unit takes the living party along, each member after the
// first landing beside one warped before it. With kind 7's AI test.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

// P0 the log variant (2 and 3: the self-warp lines; 1: the called-by-record event), P1 the mode
// (1 the trap its target code picks, 2 the type-4 traps, other a free room cell); bit 0x02 of
// byte 85 turns the log variant off.
class warp_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    // Adds the living party members that are no targets yet; the player first, then the
    // companions in chain order.
    bool global_before_compute(target_list& targets) override;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;

private:
    // Beside the nearest party member warped before it; false when none has a free cell.
    bool land_beside_party(subject_ref_t subject, unit::unit_t& unit);
    void warp_unit_to(subject_ref_t subject, unit::unit_t& unit, stratum::horizontal_t cell);
    void log_warp(unit::unit_t& unit);
};

// Whether the AI would warp the candidate: a unit of its own side that is dying, or one companion
// of another while the player is dying; a unit of the other side unless the actor is of the
// player's side and a companion is under condition 0x24000012 or 0x24000021, or the living player
// is under a condition that hides it.
bool warp_ai_wants(unit::unit_t& actor, unit::unit_t& candidate);
std::int32_t warp_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                          std::int32_t prior);

}  // namespace rothmel::battle::logic
