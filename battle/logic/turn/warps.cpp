/*
 * Moves a companion to another placement for as long as an object lives, and puts it back when
 * that object dies. A warpable is built first and fixes both placements; it then answers whether
 * the warp may happen and which skills fit, and makes the warping on request. The warping moves
 * the unit in its constructor and returns it in finish, which the destructor also calls. Units are
 * held by weak pointers, so a warp does not keep a dead unit alive and its moves do nothing once
 * the unit is gone.
 */
#include "battle/logic/turn/warps.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_system.h"
#include "battle/support/chain_scans.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::logic {

namespace {

// Holding a single one of these is enough to make ready_for refuse.
constexpr std::int32_t kBindingConditions[] = {0x24000003, 0x24000006, 0x24000007};

placement_t placement_of(const unit::unit_t& unit) { return {unit.position().x, unit.position().z, unit.dir}; }

placement_t placement_of_cell(const unit::unit_t& unit, std::uint32_t cell, std::int32_t facing)
{
    const stratum::floor_t* floor = unit.owner != nullptr ? unit.owner->floor() : nullptr;
    // The width test also guards the division below against zero. The facing is kept even when the
    // cell is missing.
    if (floor == nullptr || floor->width() <= 0 ||
        cell >= static_cast<std::uint32_t>(floor->width()) * static_cast<std::uint32_t>(floor->height()))
        return {stratum::kMissing, stratum::kMissing, facing};
    const auto width = static_cast<std::uint32_t>(floor->width());
    // Cells are numbered row by row: on a floor 56 wide, cell 115 gives x = 115 % 56 = 3 and z =
    // 115 / 56 = 2.
    return {static_cast<std::int32_t>(cell % width), static_cast<std::int32_t>(cell / width), facing};
}

std::int32_t living_party_count(system_t& battle)
{
    std::vector<std::int32_t> serials;
    collect_living_valets(battle, serials);
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    // The player counts only with at least 1.0 stored hp. Two living valets and a living player
    // give 3, which ready_for uses as the greatest distance allowed.
    return static_cast<std::int32_t>(serials.size()) + (player && player->stored_hp() >= 1.0 ? 1 : 0);
}

// A regular directional skill that is not kept from warps.
bool warp_skill(const info::skillinf_t& skill)
{
    return (fields::read_at<std::uint8_t>(skill, 0x54) & 0x20u) != 0 &&
           (fields::read_at<std::uint8_t>(skill, 0x51) & 0x02u) == 0;
}

bool is_player(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0; }

// The facing from the origin cell toward the centre of the area; none for the same point or a
// missing origin.
std::int32_t facing_toward(const placement_t& origin, const stratum::both_edge_t& area)
{
    if (origin.x == stratum::kMissing || origin.z == stratum::kMissing)
        return -1;
    const stratum::float_point_t from{static_cast<float>(origin.x), static_cast<float>(origin.z)};
    return direction_toward(from, stratum::rect_center(area));
}

}  // namespace

warpable_t::warpable_t() : dung2(&dung2_instance()) {}

warpable_t::warpable_t(const std::shared_ptr<unit::unit_t>& leader_unit,
                       const std::shared_ptr<unit::npc_unit_t>& self_unit, const placement_t& to)
    : dung2(&dung2_instance()), leader(leader_unit), self(self_unit), unbound(false), has_destination_(true)
{
    // The return placement is read now, not when the warping is made, so build the warpable while
    // the unit stands where it should come back to.
    origin = placement_of(*self_unit);
    destination = to;
}

warpable_t make_warpable(const std::shared_ptr<unit::unit_t>& leader, const std::shared_ptr<unit::npc_unit_t>& self)
{
    const dung2_t& dung2 = dung2_instance();
    // Records are keyed by the leader's race; the pair holds the cell first and the facing second.
    const auto recorded = dung2.turn_map.find(leader->race());
    const placement_t to = recorded != dung2.turn_map.end()
                               ? placement_of_cell(*self, recorded->second.first, recorded->second.second)
                               : placement_of(*leader);
    return warpable_t(leader, self, to);
}

warpable_t make_warpable_saved(const std::shared_ptr<unit::unit_t>& target,
                               const std::shared_ptr<unit::npc_unit_t>& self)
{
    const dung2_t& dung2 = dung2_instance();
    return warpable_t(target, self, placement_of_cell(*self, dung2.mark_cell, dung2.mark_dir));
}

unit::unit_t* warpable_t::self_if(unit::unit_t& unit) const
{
    // An expired pointer locks to null, which equals no unit's address, so the answer is then
    // null.
    const std::shared_ptr<unit::npc_unit_t> own = self.lock();
    return own.get() == &unit ? &unit : nullptr;
}

bool warpable_t::ready_for(unit::unit_t& unit) const
{
    const std::shared_ptr<unit::unit_t> leading = leader.lock();
    if (self_if(unit) == nullptr || !leading)
        return false;
    const ai_t& controller = unit.ai();
    // A player leader is checked against the mark and its change count, a companion leader against
    // the turn map and the turn count. A stamp equal to the count means this unit has nothing new
    // to follow. A companion leader without a record is refused here, although make_warpable
    // accepts one.
    if (is_player(*leading)) {
        if (!dung2->marked || dung2->change_count == controller.turn_stamp_a)
            return false;
    } else if (!dung2->turn_map.contains(leading->race()) || dung2->turn_count == controller.turn_stamp_b) {
        return false;
    }
    if (unit.owner == nullptr || point_distance(leading->position(), unit.position()) > living_party_count(*unit.owner))
        return false;
    return std::none_of(std::begin(kBindingConditions), std::end(kBindingConditions),
                        [&](std::int32_t condition) { return unit.own_set_contains(condition); });
}

bool warpable_t::allows_skill(unit::unit_t&, const info::skillinf_t& skill) const
{
    return unbound || warp_skill(skill);
}

void warpable_t::keep_warp_skills(skill_candidates_t& candidates) const
{
    // A candidate is dropped when it has no entry, when its skill id finds no row, or when the row
    // fails warp_skill. Unlike allows_skill, this does not read unbound.
    std::erase_if(candidates, [&](const skill_candidate_t& candidate) {
        if (candidate.entry == nullptr)
            return true;
        const info::skillinf_t* skill = find_skillinf(candidate.skill_id());
        return skill == nullptr || !warp_skill(*skill);
    });
}

std::shared_ptr<warping_t> warpable_t::warping() { return has_destination_ ? make_warping() : nullptr; }

std::shared_ptr<warping_t> warpable_t::make_warping()
{
    // The weak pointer lets callers share one warping while somebody owns it. After the last owner
    // lets go, the next call makes a new one and moves the unit again.
    if (std::shared_ptr<warping_t> in_force = active.lock())
        return in_force;
    auto made = std::make_shared<warping_t>(*this);
    active = made;
    return made;
}

warping_t::warping_t(const warpable_t& warpable) : leader(warpable.leader), self(warpable.self)
{
    origin = warpable.origin;
    destination = warpable.destination;
    // Both placements must be set before this, and self as well, since place reaches the unit
    // through it.
    place(destination);
}

warping_t::~warping_t() { finish(); }

void warping_t::place(const placement_t& placement)
{
    const std::shared_ptr<unit::npc_unit_t> unit = self.lock();
    if (!unit)
        return;
    unit->move_to({placement.x, placement.z});
    unit->dir = placement.facing;
}

void warping_t::finish()
{
    const std::shared_ptr<unit::npc_unit_t> unit = self.lock();
    if (!unit) {
        self.reset();
        return;
    }
    // The order sets the priority: a holding unit wins over the unit's own hold, and both win over
    // the origin, because the unit may have been caught while it was away. Beside a holder it
    // faces from the origin toward the holder's area, and keeps the origin's facing when no
    // direction comes out.
    if (const std::shared_ptr<unit::unit_t> holder = unit::lock_chain(*unit)) {
        const std::int32_t facing = facing_toward(origin, holder->area());
        place({holder->position().x, holder->position().z, facing != -1 ? facing : origin.facing});
    } else if (const std::shared_ptr<unit::hug_t> hold = unit->hold) {
        place({hold->current.x, hold->current.z, origin.facing});
    } else {
        place(origin);
    }
    // Clearing self makes a later call, such as the destructor's, do nothing. It has to come last,
    // as place still needs the pointer.
    self.reset();
}

}  // namespace rothmel::battle::logic
