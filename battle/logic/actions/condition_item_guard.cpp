/*
 * Answers one special condition by wearing down weapons: each one assigned to the unit loses a
 * point of `words[1]` until it reaches a floor. item_guard_applies is the question
 * condition_applicable asks beforehand, and it alone checks for the player, so wear_down_weapons
 * relies on its caller for that. Both share one test of an item and therefore agree on which
 * weapons count.
 */
#include "battle/logic/actions/condition_item_guard.h"

#include <algorithm>
#include <cstdint>

#include "battle/btConfig.h"
#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kWeaponKind = 7;
constexpr std::uint32_t kPlusFloorKey = 10;
constexpr std::int32_t kDefaultPlusFloor = 99;
constexpr std::int32_t kWornDownLine = 80;

bool is_player(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0; }

// A weapon the unit wears that may still lose a point.
bool wears_down(const item_t& item, std::int32_t wearer, std::int32_t floor)
{
    return item.individual() && item.info != nullptr && item.info->type == kWeaponKind && item.words[0] == wearer &&
           item.words[1] > floor;
}

// The tuning value is a depth below zero. With the default of 99 the floor is -99, so a weapon at
// -98 drops to -99 and then no longer qualifies.
std::int32_t plus_floor() { return -bt_config_int(kPlusFloorKey, kDefaultPlusFloor); }

std::int32_t wearer_of(const unit::unit_t& unit) { return unit.record != nullptr ? unit.record->id : 0; }

}  // namespace

bool item_guard_applies(const unit::unit_t& unit)
{
    if (!is_player(unit))
        return false;
    const std::int32_t wearer = wearer_of(unit);
    const std::int32_t floor = plus_floor();
    const std::vector<item_t>& records = items_container().view().records;
    return std::ranges::any_of(records, [&](const item_t& item) { return wears_down(item, wearer, floor); });
}

bool wear_down_weapons(act::action_t& order, unit::unit_t& unit)
{
    const std::int32_t wearer = wearer_of(unit);
    const std::int32_t floor = plus_floor();
    bool lowered = false;
    for (item_t& item : items_container().view_for_update().records) {
        if (!wears_down(item, wearer, floor))
            continue;
        // The line is composed before the point is taken, from the item as it stood. An empty line
        // is not pushed, yet the weapon still loses its point.
        bttext_message_t message = bttext_plain_text(kWornDownLine, 0);
        append_item_with_count(message, item);
        if (const log_text_t line(std::u16string_view(message.text)); line.size() != 0)
            show_log_push_3(order, line);
        --item.words[1];
        lowered = true;
    }
    if (lowered)
        unit.release_caches();
    return lowered;
}

}  // namespace rothmel::battle::logic
