// The floor-object, item and counting questions of the actions, the turn step and the driver:
// one case per rule, each object asked directly.
#include "battle/support/floor_object_callbacks.h"

#include <gtest/gtest.h>

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/logic/controllers.h"
#include "battle/unit/lower.h"
#include "battle/unit/standing_aura.h"
#include "battle/unit_fixture.h"
#include "tests/battle/text/battle_text_fixture.h"

namespace rothmel::battle::test {
namespace {

// Extends unit_record with word_20, the field that tells the kinds of trap apart in these tests.
info::unitinf_t object_record(std::int32_t id, std::int32_t type, std::int32_t word_20, std::uint32_t flags = 0)
{
    info::unitinf_t record = unit_record(id, type, 0.0f, flags);
    record.word_20 = word_20;
    return record;
}

// The objects made below keep the addresses of these records, so they live at namespace scope and
// outlast each test.
const info::unitinf_t kSpikes = object_record(0x21000401, kTrapRecordType, 0);
const info::unitinf_t kPitfall = object_record(0x21000402, kTrapRecordType, kRemovableTrapWord);
const info::unitinf_t kMarkTrap = object_record(0x21000403, kTrapRecordType, kZoneSkippedWord);
const info::unitinf_t kZone = object_record(0x21000404, kZoneRecordType, 0);
const info::unitinf_t kAura = object_record(unit::kAuraObjectRecord, 0, 0);
const info::unitinf_t kStone = object_record(0x21000405, 0, 0);
// Like the stone except for its flag, which is what lets the pick-up walk go past it.
const info::unitinf_t kPebble = object_record(0x21000406, 0, 0, kPassedOverObject);
const info::unitinf_t kCoin = object_record(0x21000407, 6, 0);

class floor_object_callbacks_test : public unit_fixture {
protected:
    // Makes a trap and registers it in system_.lowers, which keeps it alive and lets the counters
    // find it even when the caller drops the returned pointer.
    std::shared_ptr<unit::ltrap_t> trap(const info::unitinf_t& record, bool hidden, stratum::horizontal_t at = {3, 3})
    {
        auto made = std::make_shared<unit::ltrap_t>(
            unit::object_init_t{&system_, system_.take_serial(), &record, at.x, at.z}, unit::trap_state_t{0, hidden});
        system_.lowers.add(made);
        return made;
    }
    // Makes an object with no trap or item data. It is not added to system_.lowers, so it lives as
    // long as the caller holds it.
    std::shared_ptr<unit::lower_t> plain(const info::unitinf_t& record, stratum::horizontal_t at = {3, 3})
    {
        return std::make_shared<unit::lower_t>(unit::object_init_t{&system_, system_.take_serial(), &record, at.x, at.z});
    }
    // A stack of two whose item data and floor object share one record. Like plain, it is not
    // registered with the system.
    std::shared_ptr<unit::litem_t> item(const info::unitinf_t& record)
    {
        item_t data;
        data.id = record.id;
        data.info = &record;
        data.stack.count = 2;
        return std::make_shared<unit::litem_t>(unit::object_init_t{&system_, system_.take_serial(), &record, 3, 3}, data);
    }
};

TEST_F(floor_object_callbacks_test, each_floor_object_rule_answers_as_it_says)
{
    // Each case carries its own question as a function, so rules with different extra arguments
    // can share one table.
    struct object_case_t {
        const char* name;
        std::shared_ptr<unit::lower_t> object;
        std::function<bool(unit::lower_t&)> ask;
        bool expected;
    };
    // Objects stand on (3, 3) unless a case says otherwise, which is diagonally next to this cell.
    // The stone on (6, 4) is two cells away and therefore not near.
    const stratum::horizontal_t cell{4, 4};
    // In the placement cases, passing o.serial makes the object itself the ignored one. That
    // excuses an item but not a trap, which blocks even then. The hidden trap is treated as absent
    // for the step choice, so an NPC does not give away what has not been revealed.
    const object_case_t cases[] = {
        {"a trap is a trap", trap(kSpikes, false), [](auto& o) { return is_trap(o); }, true},
        {"a stone is no trap", plain(kStone), [](auto& o) { return is_trap(o); }, false},
        {"the aura object", plain(kAura), [](auto& o) { return is_aura_object(o); }, true},
        {"step choice: a revealed trap next to the cell", trap(kSpikes, false),
         [&](auto& o) { return npc_step_obstacle_near(o, cell); }, true},
        {"step choice: a hidden trap counts as absent", trap(kSpikes, true),
         [&](auto& o) { return npc_step_obstacle_near(o, cell); }, false},
        {"step choice: the aura object is passed by", plain(kAura), [&](auto& o) { return npc_step_obstacle_near(o, cell); },
         false},
        {"step choice: two cells away", plain(kStone, {6, 4}), [&](auto& o) { return npc_step_obstacle_near(o, cell); },
         false},
        {"removal: a trap of word 5", trap(kPitfall, true), [](auto& o) { return is_removable_trap(o); }, true},
        {"removal: another trap", trap(kSpikes, true), [](auto& o) { return is_removable_trap(o); }, false},
        {"placement: the ignored item does not block", item(kCoin),
         [](auto& o) { return blocks_placement(o, o.serial); }, false},
        {"placement: another item blocks", item(kCoin), [](auto& o) { return blocks_placement(o, 1); }, true},
        {"placement: a trap blocks though ignored", trap(kSpikes, false),
         [](auto& o) { return blocks_placement(o, o.serial); }, true},
    };
    for (const object_case_t& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.ask(*entry.object), entry.expected);
    }
}

TEST_F(floor_object_callbacks_test, the_zone_walk_passes_zones_and_marked_traps_and_keeps_the_first_other)
{
    const unit::lower_t* found = nullptr;
    auto zone = plain(kZone);
    auto mark = trap(kMarkTrap, false);
    // False means the walk goes on, and found must stay null. The trap is passed because of its
    // word, kZoneSkippedWord, not because it is a trap.
    EXPECT_FALSE(take_zone_object(*zone, found));
    EXPECT_FALSE(take_zone_object(*mark, found));
    EXPECT_EQ(found, nullptr);
    auto stone = plain(kStone);
    // True ends the walk, with found pointing at the object. The pointer does not own it, so the
    // object must outlive its use.
    EXPECT_TRUE(take_zone_object(*stone, found));
    EXPECT_EQ(found, stone.get());
}

TEST_F(floor_object_callbacks_test, the_warp_remembers_revealed_traps_only)
{
    logic::pc_t controller;
    auto hidden = trap(kSpikes, true);
    EXPECT_FALSE(remember_revealed_trap(*hidden, controller));
    // The set is not created until there is something to remember, so code reading it has to allow
    // for null.
    EXPECT_EQ(controller.remembered_objects, nullptr);
    auto shown = trap(kSpikes, false);
    auto stone = plain(kStone);
    remember_revealed_trap(*shown, controller);
    remember_revealed_trap(*stone, controller);
    ASSERT_NE(controller.remembered_objects, nullptr);
    // The stone left no trace and the hidden trap's serial is absent, so the set holds the one
    // revealed trap.
    EXPECT_EQ(*controller.remembered_objects, std::set<serial_t>{shown->serial});
}

TEST_F(floor_object_callbacks_test, hidden_traps_are_revealed_once_each_with_their_ignition_then_their_line)
{
    // 553649153 is 0x21000401 in decimal, the id of the kSpikes record, so the trap has a name in
    // the text table. The reset makes the lookup use this document.
    folder_.write("btText", text_document(R"({"1": {"553649153": "Spikes"}, "2": {"123": "<trap> found"}})"));
    bttext_reset();
    auto first = trap(kSpikes, true);
    auto shown = trap(kSpikes, false);
    auto stone = plain(kStone);
    auto second = trap(kSpikes, true);
    act::action_t action;
    // first appears twice. Its first visit clears the hidden state, so the second adds no orders.
    // Each call returns false, which lets a walk go on to further traps.
    for (const auto& object : std::vector<std::shared_ptr<unit::lower_t>>{first, shown, stone, second, first})
        EXPECT_FALSE(reveal_hidden_trap(*object, action));
    bttext_reset();

    EXPECT_FALSE(first->state.ext);
    EXPECT_FALSE(second->state.ext);
    // Two hidden traps with two orders each make four. The order is ignition then line for first,
    // followed by the same for second, and the size must be right before the list is indexed.
    ASSERT_EQ(action.suborders.size(), 4u);
    const auto* ignition = dynamic_cast<const act::ignite_actor_t*>(action.suborders[0].get());
    ASSERT_NE(ignition, nullptr);
    EXPECT_EQ(ignition->unit, id_of(*first));
    EXPECT_TRUE(ignition->lit && ignition->with_sound);
    EXPECT_NE(dynamic_cast<const act::show_log_t<8>*>(action.suborders[1].get()), nullptr);
    const auto* later = dynamic_cast<const act::ignite_actor_t*>(action.suborders[2].get());
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->unit, id_of(*second));
}

TEST_F(floor_object_callbacks_test, the_trap_counters_never_count_more_revealed_than_all)
{
    // Three traps, of which the second and third are revealed, so the counts are 3 and 2. The
    // return values can be dropped because the system holds the traps.
    trap(kSpikes, true);
    trap(kSpikes, false);
    trap(kPitfall, false);
    plain(kStone);
    EXPECT_EQ(trap_count(system_), 3);
    EXPECT_EQ(ignited_trap_count(system_), 2);

    auto enemy = make_enemy(kGoblin, 1, 0x0100, {7, 2});
    // Without a player the distance is 0, so a caller cannot read 0 as being next to one.
    EXPECT_EQ(distance_to_player(system_, *enemy), 0);
    make_player({2, 2});
    EXPECT_GT(distance_to_player(system_, *enemy), 0);
}

TEST_F(floor_object_callbacks_test, item_rules_of_cremation_steal_and_identification)
{
    // Three records that differ in race_id alone, so the burn and steal rules are decided by the
    // race and not by the id or the type.
    const info::unitinf_t burnable = object_record(0x21000501, 6, 0);
    info::unitinf_t burnable_race = burnable;
    burnable_race.race_id = kBurnableRace;
    info::unitinf_t stealable = burnable;
    stealable.race_id = kStealableRace;

    item_t stack;
    stack.id = burnable.id;
    stack.info = &burnable_race;
    stack.stack.count = 3;
    item_t empty_stack = stack;
    empty_stack.stack.count = 0;
    item_t other = stack;
    other.info = &burnable;

    // The total starts at 1 and the stack adds 3, giving 4. The empty stack adds nothing and is
    // not listed, and the item of another race is ignored.
    burn_entry_t entry{1, {}};
    for (const item_t* item : {&stack, &empty_stack, &other})
        EXPECT_FALSE(gather_burnable_item(*item, entry));
    EXPECT_EQ(entry.total, 4);
    ASSERT_EQ(entry.items.size(), 1u);
    EXPECT_EQ(entry.items[0].first, 3.0);
    // The entry keeps the address of the item it was given, so the item must not move or die while
    // the entry is in use.
    EXPECT_EQ(entry.items[0].second, &stack);
    EXPECT_TRUE(is_same_item(stack, stack));
    // The two have the same id and the same count, so neither of these is enough to make them the
    // same item.
    EXPECT_FALSE(is_same_item(stack, other));

    item_t bare;
    item_t loot = stack;
    loot.info = &stealable;
    // An item without a record is refused even when no flag restricts the choice.
    EXPECT_FALSE(is_steal_candidate(bare, 0));
    EXPECT_TRUE(is_steal_candidate(other, 0));
    // Bit 0x02 narrows the choice to kStealableRace. The same item passes with flags 0 and fails
    // here, while loot, which has that race, passes.
    EXPECT_FALSE(is_steal_candidate(other, 0x02));
    EXPECT_TRUE(is_steal_candidate(loot, 0x02));

    EXPECT_TRUE(item_id_in_set(5, {3, 5}));
    EXPECT_FALSE(item_id_in_set(4, {3, 5}));
}

TEST_F(floor_object_callbacks_test, the_pick_up_walk_stops_at_the_first_object_not_passed_over)
{
    auto coin = item(kCoin);
    auto pebble = plain(kPebble);
    auto stone = plain(kStone);
    auto late = item(kCoin);
    std::vector<std::shared_ptr<unit::litem_t>> items;
    bool blocked = false;
    // The coin is collected, the pebble is passed over and the stone stops the walk, so the second
    // coin behind it is never reached.
    std::vector<std::shared_ptr<unit::lower_t>> walk{coin, pebble, stone, late};
    for (const auto& object : walk)
        if (gather_pickup_item(*object, items, blocked))
            break;
    // The flag tells a walk that was stopped by an object from one that simply ran out of objects.
    // The items gathered before the stop are kept.
    EXPECT_TRUE(blocked);
    EXPECT_EQ(items, std::vector<std::shared_ptr<unit::litem_t>>{coin});
}

}  // namespace
}  // namespace rothmel::battle::test
