/*
 * Decides for units and floor objects whether they are covered and whether they carry a marker,
 * then turns the notes in a logic scope into suborders. The room, radius and single-object updates
 * all end in set_object_visibility, which covers or uncovers through the object's presentation
 * token. A set token means covered and an empty one uncovered, so repeating an update adds no
 * second hide or discard. Along the way the battle's sets of unseen and sighted enemies are kept
 * in step. emit_hides_order empties the scope's lists into an action.
 */
#include "battle/support/visibility_updates.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/settings_values.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/battle_system.h"
#include "battle/support/order_emission.h"
#include "battle/support/sight_square.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kRevealEnemies = 0x02u;
constexpr std::int32_t kUnrevealedKind = 85;
constexpr std::int32_t kRevealedRecordType = 1;
// Flag 0x02 of a record's byte 70: the unit never gets an exclamation.
constexpr std::size_t kExclamationByte = 70;
constexpr std::uint8_t kNoExclamation = 0x02u;
constexpr std::int32_t kRefusesAllies = 0x24000019;
constexpr std::int32_t kNoLayer = -1;

std::uint32_t option_byte() { return floor_option_byte(dungeon_instance().get()); }

bool exclamation_option() { return mainSettings.BtlExclamation != 0; }

// A hostile unit whose record allows the exclamation.
bool exclamation_candidate(const unit::object_t& object)
{
    const auto* unit = dynamic_cast<const unit::unit_t*>(&object);
    if (unit == nullptr || unit::hostile_byte(unit->sides) == 0)
        return false;
    // A unit without a record counts as allowed; only a record with the flag set rules the
    // exclamation out.
    return object.record == nullptr ||
           (fields::read_at<std::uint8_t>(*object.record, kExclamationByte) & kNoExclamation) == 0;
}

bool refuses_allies(unit::unit_t& unit)
{
    const std::vector<std::int32_t> sources = unit::entry_sources(unit);
    // The binary search depends on entry_sources returning its ids in ascending order.
    return std::binary_search(sources.begin(), sources.end(), kRefusesAllies);
}

// An enemy comes into sight: a new sighting unless it had noticed the player
// anyway.
void note_sighted(logic::scoped_t& scope, system_t& battle, unit::enemy_unit_t& enemy)
{
    // The ai is asked only for an active enemy; an inactive one counts as aware only through the
    // entry that refuses allies.
    const bool aware = refuses_allies(enemy) || (enemy.active && enemy.ai().noticed);
    // Erased before the early return, so an enemy that was already aware leaves the unseen set too
    // and cannot count as a new sighting later.
    const bool was_unseen = battle.unseen_enemies.erase(enemy.serial) != 0;
    if (aware || !was_unseen)
        return;
    battle.sighted_enemies.insert(enemy.serial);
    // The battle holds the token weakly, so sightings share one for as long as some discard list
    // or other owner keeps it. After that the lock fails and the next sighting makes a fresh one.
    std::shared_ptr<int> token = battle.sighting_token.lock();
    if (!token) {
        token = std::make_shared<int>(0);
        battle.sighting_token = token;
    }
    scope.discards.push_back(std::move(token));
}

void uncover(logic::scoped_t& scope, unit::object_t& object)
{
    if (!object.presentation)
        return;
    // The token itself is handed over, not a copy, so the object no longer owns it and reads as
    // uncovered from here on.
    scope.discards.push_back(std::move(object.presentation));
    object.presentation.reset();
    if (!exclamation_option() || object.owner == nullptr || !exclamation_candidate(object))
        return;
    if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&object))
        note_sighted(scope, *object.owner, *enemy);
}

void cover(logic::scoped_t& scope, unit::object_t& object)
{
    if (object.presentation)
        return;
    // The number in the token means nothing; it is the shared ownership that counts, between the
    // object and its hide entry.
    object.presentation = std::make_shared<int>(0);
    auto* npc = dynamic_cast<unit::npc_unit_t*>(&object);
    // Only an npc_unit_t brings its own hide level; anything else is hidden at 0.0.
    const double level = npc != nullptr ? npc->hide_level() : 0.0;
    scope.hides.push_back({object.presentation, level, static_cast<std::int32_t>(object.serial)});
    if (exclamation_option() && object.owner != nullptr && exclamation_candidate(object)) {
        // Insert and erase go together, so a covered enemy is in the unseen set and not in the
        // sighted one. Uncovering it looks for it there.
        object.owner->unseen_enemies.insert(object.serial);
        object.owner->sighted_enemies.erase(object.serial);
    }
}

bool is_player(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0; }

std::int32_t room_of(const system_t& battle, const unit::object_t& object)
{
    const stratum::floor_t* floor = battle.floor();
    // Only the low corner of the area is looked up, so a unit larger than one cell belongs to the
    // room of that corner. Without a floor the answer is -1.
    return floor != nullptr ? floor->room_index_at(object.area().lo).first : -1;
}

// The square the player sees; a held unit counts where its holder stands.
bool in_sight_square(unit::unit_t& player, unit::object_t& object, std::int32_t radius)
{
    if (const auto* unit = dynamic_cast<const unit::unit_t*>(&object))
        return unit_overlaps_unit(player, *unit, radius, true);
    return object_within_margin(player, object, radius);
}

std::vector<unit::object_t*> floor_objects_of(system_t& battle)
{
    std::vector<unit::object_t*> objects;
    for (const auto& entry : battle.lowers.entries())
        objects.push_back(entry.object.get());
    return objects;
}

}  // namespace

std::int32_t visibility_mode() { return (option_byte() & kRevealEnemies) != 0 ? 2 : 1; }

bool revealed_to_player(unit::object_t& object, std::int32_t mode)
{
    if (mode == 1)
        return false;
    // Floor objects that are not enemy units fail this cast, so no mode reveals them.
    auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&object);
    if (enemy == nullptr || enemy->has_passive(kUnrevealedKind))
        return false;
    if (mode == 2)
        return true;
    return object.record != nullptr && object.record->type == kRevealedRecordType && object.owner != nullptr &&
           (option_byte() & kRevealEnemies) != 0;
}

void set_object_visibility(logic::scoped_t& scope, unit::object_t& object, bool uncovered, bool visible)
{
    if (visible)
        scope.markers.insert(static_cast<std::int32_t>(object.serial));
    // Set for an object without a marker too, so the change is noted even when the set gains
    // nothing.
    scope.markers_dirty = true;
    if (uncovered)
        uncover(scope, object);
    else
        cover(scope, object);
}

void room_visibility_update(logic::scoped_t& scope, system_t& battle, unit::unit_t& player, std::int32_t radius,
                            std::unique_ptr<std::set<serial_t>>& remembered, std::int32_t room)
{
    // Inside a room every object handled here is uncovered, wherever it stands; the tests in shows
    // decide only about its marker.
    const bool in_room = room != -1;
    const std::int32_t mode = visibility_mode();
    const auto shows = [&](unit::object_t& object, bool may_be_revealed) {
        if (!in_room || !object.is_present())
            return false;
        // A remembered object shows even from another room or beyond the radius, but it must still
        // be present.
        if (remembered && remembered->contains(object.serial))
            return true;
        return room_of(battle, object) == room || object_within_margin(player, object, radius) ||
               (may_be_revealed && revealed_to_player(object, mode));
    };
    for (const auto& [serial, unit] : battle.units)
        if (unit && !is_player(*unit))
            set_object_visibility(scope, *unit, in_room, shows(*unit, true));
    for (unit::object_t* object : floor_objects_of(battle))
        set_object_visibility(scope, *object, in_room, shows(*object, false));
    // Dropped only after both loops, since shows reads it for units and floor objects alike.
    remembered.reset();
}

void radius_visibility_update(logic::scoped_t& scope, system_t& battle, unit::unit_t& player, std::int32_t radius)
{
    const std::int32_t mode = visibility_mode();
    for (const auto& [serial, unit] : battle.units) {
        if (!unit || is_player(*unit))
            continue;
        // Seen and marked are separate: an enemy in sight or revealed that is not present is
        // uncovered but gets no marker.
        const bool seen = in_sight_square(player, *unit, radius) || revealed_to_player(*unit, mode);
        set_object_visibility(scope, *unit, seen, seen && unit->is_present());
    }
    for (unit::object_t* object : floor_objects_of(battle)) {
        // Floor objects go by distance alone here, without the reveal test the units get.
        const bool seen = object_within_margin(player, *object, radius);
        set_object_visibility(scope, *object, seen, seen && object->is_present());
    }
}

void object_visibility_update(logic::scoped_t& scope, unit::unit_t& player, std::int32_t radius, unit::object_t& object,
                              std::int32_t mode)
{
    const bool seen = in_sight_square(player, object, radius) || revealed_to_player(object, mode);
    set_object_visibility(scope, object, seen, seen && object.is_present());
}

void emit_hides_order(act::action_t& action, logic::scoped_t&& scope, bool immediate, std::int32_t blind_mode,
                      bool force)
{
    // Declared ahead of the reference because shown_state_of receives it as a possible state to
    // work on, so it has to last to the end of the function.
    logic::shown_state_t stand_in;
    logic::shown_state_t& shown = shown_state_of(scope, stand_in);
    // The exchange leaves the scope's list empty, so flushing the same scope again does not send
    // these hides twice.
    if (!scope.hides.empty())
        append_suborder(action,
                        std::make_unique<act::hides_so<5>>(std::exchange(scope.hides, {}), immediate, false, kNoLayer));
    if (!scope.discards.empty())
        append_suborder(action, std::make_unique<act::discard_objects_t<4>>(std::exchange(scope.discards, {})));
    if (const std::optional<bool> blind = blindness_to_tell(shown, blind_mode))
        append_suborder(action, std::make_unique<act::marker_blind_so>(*blind));
    if (markers_due(scope, shown, force))
        append_suborder(action,
                        std::make_unique<act::marker_so>(std::exchange(scope.markers, {}), scope.marker_option != 0));
    // Markers that were not due are dropped as well, so they do not leak into a later flush of
    // this scope.
    scope.markers.clear();
}

}  // namespace rothmel::battle
