// The battle interface's questions about a throw from the bag in the player's facing direction:
// whether its flight stays clear of the player's side, and whether it would hit a marked foe the
// player can see.
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/io/battle_io.h"
#include "battle/io/carried_items.h"
#include "battle/io/item_throws.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/support/facing_reader.h"
#include "battle/unit/player_unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

namespace {

// A throw skill with this bit of byte 0x55 flies over every unit in its way.
constexpr std::size_t kSkillPassByte = 0x55;
constexpr std::uint8_t kPassesBlockers = 0x04;
// An item with this bit of byte 0x47 stops at the first unit even so.
constexpr std::size_t kItemStopByte = 0x47;
constexpr std::uint8_t kStopsAtUnits = 0x04;
// With this passive only the units the player sees count against a clear throw.
constexpr std::int32_t kSeenOnlyPassive = 29;
// The plain mode's flight stops at its nearest target.
constexpr std::int32_t kNearestOnlyMode = 0;

// The throw's own skill, or none when the item, the mode or the player cannot throw it.
const info::skillinf_t* throw_skill_for(const item_t* item, unit::player_unit_t* player, std::int32_t mode)
{
    if (item == nullptr || player == nullptr || player->owner == nullptr || throw_mode_skill(mode) == nullptr ||
        item->locked_and_worn())
        return nullptr;
    return item_throw_skill(*item, *player);
}

bool flies_over_units(const item_t& item, const info::skillinf_t& skill)
{
    const bool passes = (fields::read_at<std::uint8_t>(skill, kSkillPassByte) & kPassesBlockers) != 0;
    const bool stops = item.info != nullptr && (fields::read_at<std::uint8_t>(*item.info, kItemStopByte) & kStopsAtUnits) != 0;
    return passes && !stops;
}

bool seen_by(unit::player_unit_t& player, const unit::unit_t& unit)
{
    const unit::sight_t sight = effective_sight(player);
    return logic::unit_in_area(player, unit, logic::room_of_unit(player), {std::max(sight.radius, 0), false});
}

// The units the throw would meet: every target entry's, or only the nearest entry's in the plain
// mode.
std::vector<std::shared_ptr<unit::unit_t>> units_met(const info::skillinf_t& skill, unit::player_unit_t& player,
                                                     std::int32_t mode)
{
    const logic::skill_targets_t targets = logic::preview_targets(skill, player, player.dir);
    std::vector<const logic::target_entry_t*> entries;
    for (const logic::target_entry_t& entry : targets.entries)
        entries.push_back(&entry);
    if (mode == kNearestOnlyMode && entries.size() > 1) {
        const stratum::float_point_t from = stratum::rect_center(player.area());
        const auto distance = [&from](const logic::target_entry_t* entry) {
            const stratum::float_point_t at = logic::record_area_center(*entry);
            return (at.x - from.x) * (at.x - from.x) + (at.z - from.z) * (at.z - from.z);
        };
        entries = {*std::min_element(entries.begin(), entries.end(),
                                     [&](auto* a, auto* b) { return distance(a) < distance(b); })};
    }
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const logic::target_entry_t* entry : entries)
        for (const std::shared_ptr<unit::unit_t>& unit : entry->units)
            if (unit != nullptr)
                units.push_back(unit);
    return units;
}

}  // namespace

bool io_t::can_target_with_item(std::int32_t index, std::int32_t mode)
{
    const item_t* item = carried_item(index);
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const info::skillinf_t* skill = throw_skill_for(item, unit.get(), mode);
    if (skill == nullptr)
        return false;
    if (flies_over_units(*item, *skill))
        return true;
    const bool seen_only = unit->has_passive(kSeenOnlyPassive);
    for (const std::shared_ptr<unit::unit_t>& met : units_met(*skill, *unit, mode))
        if (unit::friendly_byte(met->sides) != 0 && (!seen_only || seen_by(*unit, *met)))
            return false;
    return true;
}

bool io_t::can_target_area_with_item(std::int32_t index, std::int32_t mode)
{
    const item_t* item = carried_item(index);
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const info::skillinf_t* skill = throw_skill_for(item, unit.get(), mode);
    if (skill == nullptr || flies_over_units(*item, *skill))
        return false;
    const std::vector<std::shared_ptr<unit::unit_t>> met = units_met(*skill, *unit, mode);
    return std::any_of(met.begin(), met.end(), [&unit](const std::shared_ptr<unit::unit_t>& target) {
        return unit::hostile_byte(target->sides) != 0 && seen_by(*unit, *target);
    });
}

}  // namespace rothmel::battle
