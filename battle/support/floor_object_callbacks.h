// What the action code, the turn step and the driver ask of floor objects and items as they
// walk them, one function per question, and the counters of the usage-rate rule. A predicate
// answers whether the walk stops at the object; those that gather never stop.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "battle/battle_system.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace act {
class action_t;
}
namespace logic {
class pc_t;
}
namespace unit {
class litem_t;
class lower_t;
class unit_t;
}  // namespace unit

// Record ids, types and words the rules compare.
inline constexpr std::int32_t kTrapRecordType = 4;
inline constexpr std::int32_t kZoneRecordType = 12;
inline constexpr std::int32_t kZoneSkippedWord = 7;
inline constexpr std::int32_t kRemovableTrapWord = 5;
inline constexpr std::uint32_t kPassedOverObject = 0x08000000u;  // record flag word bit
inline constexpr std::int32_t kBurnableRace = 0x21000062;
inline constexpr std::int32_t kStealableRace = 0x21000060;
inline constexpr std::int32_t kTrapRevealedText = 123;

bool is_trap(const unit::lower_t& object);
// The placement test: every object blocks but the item it was asked to ignore.
bool blocks_placement(const unit::lower_t& object, serial_t ignored_item);
bool is_aura_object(const unit::lower_t& object);
// The NPC's step choice: a revealed trap or other object (not the aura object) within one cell.
bool npc_step_obstacle_near(const unit::lower_t& object, stratum::horizontal_t cell);
// The zone action: the first object that is neither a zone nor a type-4 object of word 7 is
// kept, and the walk stops.
bool take_zone_object(const unit::lower_t& object, const unit::lower_t*& found);
// The warp: every revealed trap joins the player's remembered objects (made on first need).
bool remember_revealed_trap(const unit::lower_t& object, logic::pc_t& controller);
// The removal and the shared trap lookup: a trap of word 5.
bool is_removable_trap(const unit::lower_t& object);
// A hidden trap shows itself: its actor lights up with its sound. False for anything else.
bool ignite_hidden_trap(unit::lower_t& object, act::action_t& action);
// A use touching the cells reveals a hidden trap: it ignites with its sound and the log names it.
bool reveal_hidden_trap(unit::lower_t& object, act::action_t& action);

// The cremation: the captured item itself.
bool is_same_item(const item_t& item, const item_t& captured);
// The cremation's gathering: burnable stacks add their count to the total, and themselves.
struct burn_entry_t {
    std::int32_t total = 0;
    std::vector<std::pair<double, const item_t*>> items;
};
bool gather_burnable_item(const item_t& item, burn_entry_t& entry);
// The steal: an item with a record that the flag word allows (bit 0x02 keeps to one race).
bool is_steal_candidate(const item_t& item, std::uint32_t flags);

bool item_id_in_set(std::int32_t id, const std::set<std::int32_t>& ids);

// The usage-rate rule's counters: the battle's traps of type 4 (revealed ones for
// "ignited-trap"), and the distance from the active player to the unit (0 without a player).
std::int32_t ignited_trap_count(const system_t& system);
std::int32_t trap_count(const system_t& system);
std::int32_t distance_to_player(system_t& system, const unit::unit_t& unit);

// Picking up what lies under a unit: items are gathered; the first other object that is not
// passed over blocks the pick-up and stops the walk.
bool gather_pickup_item(unit::lower_t& object, std::vector<std::shared_ptr<unit::litem_t>>& items, bool& blocked);

}  // namespace rothmel::battle
