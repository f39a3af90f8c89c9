/*
 * Answers questions about companions and units by handing short lambdas to shared walkers.
 * chain_for_each gathers results over the chain, while walk_valet_chain stops at the first
 * companion for which the lambda returns true and passes that on as its result. The gathering
 * functions append to the caller's container without clearing it. Being unhidden and being alive
 * are separate tests, and a scan applies just those its lambda names. The last three functions
 * search a unit map instead of the chain.
 */
#include "battle/support/chain_scans.h"

#include <cstdlib>

#include "battle/support/sight_square.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/unit.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kGuardianPassive = 131;
constexpr std::int32_t kSummonedPassive = 134;
constexpr std::int32_t kChainBlockingCondition = 0x24000028;

// The limit is one whole point, so a companion left with 0.5 stored HP counts as dead.
bool living(const unit::unit_t& unit) { return unit.stored_hp() >= 1.0; }

// Widened to 64 bits before subtracting, since two far-apart 32-bit cells could overflow the
// difference.
std::int64_t gap(std::int32_t a, std::int32_t b)
{
    return std::llabs(static_cast<std::int64_t>(a) - b);
}

// The range is half-open, so lo 3 and hi 5 cover cells 3 and 4, and the grown test accepts 2 to 5.
// The 64-bit sums keep lo - 1 and hi + 1 from overflowing at the ends of the 32-bit range.
bool within_grown(std::int32_t value, std::int32_t lo, std::int32_t hi)
{
    return static_cast<std::int64_t>(lo) - 1 <= value && value < static_cast<std::int64_t>(hi) + 1;
}

}  // namespace

bool cells_adjacent(stratum::horizontal_t a, stratum::horizontal_t b)
{
    // Both axes are tested separately, so diagonal neighbours count: (2,2) touches (3,3) but not
    // (4,2).
    return gap(a.x, b.x) <= 1 && gap(a.z, b.z) <= 1;
}

bool cell_near_rect(stratum::horizontal_t cell, const stratum::both_edge_t& rect)
{
    return within_grown(cell.x, rect.lo.x, rect.hi.x) && within_grown(cell.z, rect.lo.z, rect.hi.z);
}

bool unit_unhidden(const unit::unit_t& unit)
{
    return unit.record_switch == 0 && !unit.is_hidden();
}

void for_each_chain_member(system_t& system, const std::function<void(unit::unit_t&)>& enemy_decision_step)
{
    chain_for_each(system, enemy_decision_step);
}

void chain_centres(system_t& system, std::vector<stratum::float_point_t>& centres)
{
    chain_for_each(system, [&](unit::unit_t& valet) { centres.push_back(stratum::rect_center(valet.area())); });
}

bool chain_member_near_area(system_t& system, const unit::unit_t& unit, std::int32_t margin)
{
    return walk_valet_chain(system, [&](unit::unit_t& valet) {
        return unit_unhidden(valet) && object_within_margin(unit, valet, margin);
    });
}

bool chain_member_in_area(system_t& system, const unit::unit_t& reference, std::int32_t room,
                          const logic::area_options_t& options)
{
    return walk_valet_chain(system, [&](unit::unit_t& valet) {
        return unit_unhidden(valet) && logic::unit_in_area(reference, valet, room, options);
    });
}

void chain_members_by_room(system_t& system, const unit::unit_t& reference, std::int32_t room,
                           const logic::area_options_t& options, std::multimap<std::int32_t, unit_ptr>& members)
{
    const stratum::floor_t* floor = system.floor();
    chain_for_each(system, [&](unit::unit_t& valet) {
        if (!unit_unhidden(valet) || !logic::unit_in_area(reference, valet, room, options))
            return;
        // Without a floor each companion is filed under -1 too. Equal keys keep their insertion
        // order in a multimap, so chain order holds within a room.
        const std::int32_t valet_room = floor != nullptr ? floor->room_index_at(valet.area().lo).first : -1;
        members.emplace(valet_room, valet.shared_unit());
    });
}

void chain_members_sharing_cell(system_t& system, const unit::unit_t& unit, std::vector<unit_ptr>& members)
{
    chain_for_each(system, [&](unit::unit_t& valet) {
        // The unit is left out by address, not by serial. Neither HP nor visibility matters here,
        // unlike in stacked_chain_valets, which asks for living companions.
        if (&valet != &unit && valet.area().lo == unit.area().lo)
            members.push_back(valet.shared_unit());
    });
}

void stacked_chain_valets(system_t& system, const unit::unit_t& unit, std::vector<unit_ptr>& stacked)
{
    walk_valet_chain(system, [&](unit::unit_t& valet) {
        // Returning true here ends the walk, so companions behind the unit are not looked at. If
        // the unit is not in the chain, nothing stops the walk and the living companions on its
        // cell are collected from the whole chain.
        if (&valet == &unit)
            return true;
        if (living(valet) && valet.position() == unit.position())
            stacked.push_back(valet.shared_unit());
        return false;
    });
}

void collect_living_valets(system_t& system, std::vector<std::int32_t>& serials)
{
    chain_for_each(system, [&](unit::unit_t& valet) {
        if (valet.stored_hp() >= 1.0)
            serials.push_back(static_cast<std::int32_t>(valet.serial));
    });
}

bool has_living_chain_valet(system_t& system, bool fit_only)
{
    return walk_valet_chain(system, [&](unit::unit_t& valet) {
        // With fit_only false the passive is not asked about, and any living companion ends the
        // walk with true.
        return living(valet) && !(fit_only && valet.has_passive(kGuardianPassive));
    });
}

bool summon_bound_valet(unit::unit_t& valet)
{
    if (!living(valet))
        return false;
    // The cast gives null for a chain member of another unit type, which can then qualify through
    // the passive alone.
    const auto* companion = dynamic_cast<unit::valet_unit_t*>(&valet);
    return (companion != nullptr && companion->summoned) || valet.has_passive(kSummonedPassive);
}

chain_binding_t chain_valet_binding_test(system_t& system, std::int32_t skill_id)
{
    chain_binding_t binding;
    chain_for_each(system, [&](unit::unit_t& valet) {
        if (!summon_bound_valet(valet))
            return;
        // The walk goes on after a companion qualifies, because a later one may be the one bound
        // to the skill. bound is set only past this point, so it implies eligible.
        binding.eligible = true;
        const auto* companion = dynamic_cast<unit::valet_unit_t*>(&valet);
        if (companion != nullptr && companion->summon_source_id == skill_id)
            binding.bound = true;
    });
    return binding;
}

bool chain_valet_blocked(system_t& system)
{
    return walk_valet_chain(
        system, [](unit::unit_t& valet) { return living(valet) && valet.own_set_contains(kChainBlockingCondition); });
}

unit::valet_unit_t* fighting_valet(system_t& system, std::int32_t valet_id)
{
    // The cast also turns an empty entry into null, so such entries are skipped. HP is not
    // checked. The result is a plain pointer that owns nothing, so it must not be kept after the
    // unit is gone.
    for (const auto& [serial, unit] : system.units)
        if (auto* valet = dynamic_cast<unit::valet_unit_t*>(unit.get()); valet != nullptr && valet->valet_id == valet_id)
            return valet;
    return nullptr;
}

unit_ptr find_unit_matching(const std::map<serial_t, unit_ptr>& units, const unit_test_t& test)
{
    // Empty entries are skipped before the test runs, so a test may use its reference freely.
    for (const auto& [serial, unit] : units)
        if (unit && test(*unit))
            return unit;
    return nullptr;
}

unit_ptr find_unit_matching_in_rect(const std::map<serial_t, unit_ptr>& units, const unit_test_t& test,
                                    const unit::unit_t& reference, std::int32_t margin)
{
    // The margin is checked first, so the caller's test sees just the units near enough. The
    // reference unit is not left out here; a test that must not match it has to refuse it itself.
    return find_unit_matching(units, [&](const unit::unit_t& unit) {
        return object_within_margin(reference, unit, margin) && test(unit);
    });
}

}  // namespace rothmel::battle
