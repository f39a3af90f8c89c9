// Kinds 11 and 74: a unit joins the player's collection of companions. The capture row takes a
// target that still stands (each attempt on a kind counted, the chance growing with the attempts
// and with the HP the target lost) or takes one of the player's own companions back; the
// automatic capture, appended to the player side's uses, may take a hostile unit the use brought
// down when the player owns none of its kind yet. Both only mark the target's record: the skill
// execution takes the unit out of the battle afterwards.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

// What a target becomes when captured: the kind, the capture row used and the kind's btUnit row;
// all empty when the target cannot become anything.
struct capture_target_t {
    std::int32_t kind = 0;
    const info::captureinf_t* capture_row = nullptr;
    const info::unitinf_t* unit_row = nullptr;
};
capture_target_t capture_info_of(const unit::unit_t& unit);

// The capture row's chance of the automatic capture, the float after its four rates.
inline constexpr std::size_t kAutoChanceOffset = 0x1c;
float auto_capture_chance(const info::captureinf_t& row);

// The record's down kinds the captures leave (the presentation's captured variants).
inline constexpr std::int32_t kCapturedNewKind = 1;
inline constexpr std::int32_t kCapturedOwnedKind = 2;
inline constexpr std::int32_t kTakenBack = 3;
inline constexpr std::int32_t kCapturedAfterDefeat = 4;

class capture_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
    bool is_hit(unit::unit_snapshot_t& target) override;

private:
    std::int32_t test(unit::unit_snapshot_t& target, const capture_target_t& info);
    void report_failure(std::int32_t answer, const unit::unit_t& unit);
};

class auto_capture_t : public action_t {
public:
    explicit auto_capture_t(const action_args_t& args) : action_t(args), from_player_attack(args.fixed_flag != 0) {}
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;

    // The use made an attack and its user is the player character: a hostile brought down by
    // exactly its maximum HP or more is taken without a roll.
    bool from_player_attack;

private:
    bool decides_capture(subject_ref_t subject, unit::unit_snapshot_t& target, const info::captureinf_t& row);
};

// Every condition 0x24000007 taken off the unit, the change shown in the order with the variant
// and timing; false only for no unit.
bool remove_chain_condition(act::action_t& order, unit::unit_t* unit, std::uint8_t variant = 0,
                            std::int32_t timing = 5);
// Asks for the unit's mutable condition list, which marks its stored record changed.
void touch_condition_record(unit::unit_t& unit);

// Set for a floor where companions are neither captured nor summoned.
std::uint8_t& no_valet_floor();
// Raised whenever a companion joins the collection; what reads the deviltry skills compares it.
std::int32_t& valet_collection_revision();

}  // namespace rothmel::battle::logic
