/*
 * Checks how JSON text becomes batches of battle orders. Each test feeds text through stage_read,
 * which parses it and lets read_stage_batches keep the entries it understands; make_stage_batch
 * then turns a kept batch into order objects, which the tests cast to their concrete types to
 * compare fields. A refused entry is dropped without spoiling its neighbours, and a batch left
 * with no entries disappears, so the number of batches alone shows whether a lone entry was
 * accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/act/action.h"
#include "battle/act/actor_orders.h"
#include "battle/act/down_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/act/move.h"
#include "battle/act/orders_stage.h"

namespace rothmel::battle::act::act_test {
namespace {

// Reads the text for a field of 6 by 4 cells, so x runs from 0 to 5 and y from 0 to 3 in the tests
// below. The size must be set before reading, because cells are checked against it. A root that is
// not an object leaves the list without batches.
stage_batches_t stage_read(const std::string& text)
{
    picojson::value root;
    EXPECT_EQ(ParseJsonText("orders", text, root), "");
    stage_batches_t list;
    list.width = 6;
    list.height = 4;
    if (root.is<picojson::object>())
        read_stage_batches("orders", root.get<picojson::object>(), list);
    return list;
}

// Of the ten entries in the first batch only the first is good. The others fail one by one: a cell
// past the width, unit 0, a direction out of range, a negative time, a cell with one number, a
// number for a flag, an unknown kind, no kind at all, and an entry that is not an object.
TEST(OrdersStageList, EntriesOfUnknownKindsOrWithBadFieldsAreLeftOut)
{
    const stage_batches_t list = stage_read(R"({"batches": [
        [{"order": "move", "unit": 1, "cell": [1, 0], "direction": 2, "leader": true},
         {"order": "move", "unit": 2, "cell": [6, 0]},
         {"order": "move", "unit": 0, "cell": [1, 1]},
         {"order": "move", "unit": 2, "cell": [1, 1], "direction": 9},
         {"order": "move", "unit": 2, "cell": [1, 1], "time": -1},
         {"order": "move", "unit": 2, "cell": [1]},
         {"order": "move", "unit": 2, "cell": [1, 1], "leader": 1},
         {"order": "leap", "unit": 2, "cell": [1, 1]},
         {"unit": 2, "cell": [1, 1]},
         7],
        "not a batch",
        [],
        [{"order": "move", "unit": 3, "cell": [5, 3], "direction": 5, "time": 0.5, "speed": 2, "follow": 3}]
    ]})");
    // The string and the empty array count for nothing, so the batch written fourth is found at
    // index 1.
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].size(), 1u);
    const order_list_t first = make_stage_batch(list, 0);
    ASSERT_EQ(first.size(), 1u);
    // The cast gives null when the order has another type, and the assertion after it stops the
    // test before the pointer is used.
    const auto* move = dynamic_cast<const move_t*>(first[0].get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->unit, 1);
    EXPECT_EQ(move->cell.x, 1);
    EXPECT_TRUE(move->leader);
    const order_list_t second = make_stage_batch(list, 1);
    // No size is asserted for this batch, so at() is used to throw on an empty list where [] would
    // be undefined.
    const auto* later = dynamic_cast<const move_t*>(second.at(0).get());
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->duration, 0.5);
    EXPECT_EQ(later->speed_class, 2);
    EXPECT_EQ(later->follow_unit, 3);
    // The list named first still owns its order, so a new order cannot reuse that address and
    // unequal pointers do prove a second object.
    EXPECT_NE(make_stage_batch(list, 0).at(0), first[0]) << "made afresh for every play";
}

TEST(OrdersStageList, MissingOrMalformedBatchesGiveNone)
{
    // In the last text the batch is well formed but its one entry is refused, and the emptied
    // batch goes with it.
    for (const char* text : {R"({})", R"({"batches": 3})", R"({"batches": [[{"order": 5}]]})"})
        EXPECT_TRUE(stage_read(text).batches.empty()) << text;
}

// Each kind the stage reads, one good entry and the bad forms of its own fields.
TEST(OrdersStageList, EveryKindReadsItsFieldsAndRefusesBadOnes)
{
    struct case_t {
        const char* entry;
        // Whether the entry should survive reading.
        bool understood;
    };
    // Each bad row spoils or omits a field of its kind: health above its maximum (11 of 10), an
    // unknown panel name, a negative delay, a missing cell, text that is not a string, unit 0 in a
    // list, a list given as a string, an excessive fade, or a kind out of range.
    const case_t cases[] = {
        {R"({"order": "hp", "unit": 1, "cell": [1, 1], "from": 10, "to": 4, "max": 10, "panel": "player", "pop": true})", true},
        {R"({"order": "hp", "unit": 1, "cell": [1, 1], "from": 10, "to": 11, "max": 10})", false},
        {R"({"order": "hp", "unit": 1, "cell": [1, 1], "from": 1, "to": 0, "max": 1, "panel": "enemy"})", false},
        {R"({"order": "hp", "unit": 1, "cell": [1, 1], "from": 1, "to": 0, "max": 1, "delay": -1})", false},
        {R"({"order": "hp", "unit": 1, "from": 1, "to": 0, "max": 1})", false},
        {R"({"order": "log", "text": "A line.", "delay": 0.5})", true},
        {R"({"order": "log", "text": 3})", false},
        {R"({"order": "log"})", false},
        {R"({"order": "marker", "units": [3, 1]})", true},
        {R"({"order": "marker", "units": [0]})", false},
        {R"({"order": "marker", "units": "3"})", false},
        {R"({"order": "leave", "unit": 4, "fade": 0.8})", true},
        {R"({"order": "leave", "unit": 4, "fade": 1e9})", false},
        {R"({"order": "down", "unit": 3, "record": 16777217, "cell": [2, 3], "result": true})", true},
        {R"({"order": "down", "unit": 3, "record": 16777217, "cell": [2, 3], "kind": 6})", false},
        {R"({"order": "down", "unit": 3, "record": 16777217})", false},
    };
    for (const case_t& c : cases) {
        // The entry stands alone in its batch, so acceptance shows as one batch and refusal as
        // none.
        const stage_batches_t list = stage_read(std::string(R"({"batches": [[)") + c.entry + "]]}");
        EXPECT_EQ(list.batches.size(), c.understood ? 1u : 0u) << c.entry;
    }
}

TEST(OrdersStageList, OrdersCarryTheirUnitAndValues)
{
    const stage_batches_t list = stage_read(R"({"batches": [[
        {"order": "hp", "unit": 2, "cell": [1, 3], "from": 10, "to": 4, "max": 12, "panel": "valet", "pop": true},
        {"order": "marker", "units": [3, 1]},
        {"order": "leave", "unit": 4, "fade": 0.8},
        {"order": "down", "unit": 3, "record": 77, "cell": [2, 3], "kind": 1}
    ]]})");
    ASSERT_EQ(list.batches.size(), 1u);
    // Orders come out in the order of the entries, which the casts by index below rely on.
    const order_list_t orders = make_stage_batch(list, 0);
    ASSERT_EQ(orders.size(), 4u);
    const auto* hp = dynamic_cast<const change_hp_t*>(orders[0].get());
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->unit, 2);
    EXPECT_EQ(hp->target, 2);
    EXPECT_EQ(hp->hp.before, 10.0);
    EXPECT_EQ(hp->hp.after, 4.0);
    // The change is after minus before, 4 - 10 = -6, so a loss is negative.
    EXPECT_EQ(hp->hp.delta, -6.0);
    EXPECT_EQ(hp->hp.max_hp, 12.0);
    EXPECT_TRUE(hp->valet && !hp->player && hp->pop);
    // A single cell becomes a low corner and a high corner one further on each axis: [1, 3] gives
    // {1, 3} to {2, 4}. The high corner may therefore equal the field's height of 4.
    EXPECT_EQ(hp->cells, (stratum::both_edge_t{{1, 3}, {2, 4}}));
    const auto* marker = dynamic_cast<const marker_t*>(orders[1].get());
    ASSERT_NE(marker, nullptr);
    // The units were written as 3, 1 but are kept in a set, and the targets follow its ascending
    // order.
    EXPECT_EQ(marker->units, (std::set<std::int32_t>{1, 3}));
    EXPECT_EQ(marker->targets, (std::vector<std::int32_t>{1, 3})) << "later work of the marked units waits for it";
    const auto* leave = dynamic_cast<const del_unit_actor_t*>(orders[2].get());
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->target, 4);
    EXPECT_EQ(leave->fade, 0.8);
    const auto* down = dynamic_cast<const dead_to_hide_t*>(orders[3].get());
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->target, 3);
    // The entry's "record" number arrives as sub_id.
    EXPECT_EQ(down->sub_id, 77);
    EXPECT_EQ(down->kind, 1);
    EXPECT_EQ(down->cells, (stratum::both_edge_t{{2, 3}, {3, 4}}));
}

// The attack as the stage fills it in place of the battle logic.
TEST(OrdersStageList, AnActionCarriesItsUserTargetsAndFlight)
{
    const stage_batches_t list = stage_read(R"({"batches": [[
        {"order": "action", "unit": 1, "record": 16777473, "cell": [1, 1], "facing": 2, "side": 2, "marked": true,
         "motion": 587202562, "focus": 3, "hold": 0.5, "popped": [257],
         "targets": [{"unit": 3, "record": 16777217, "cell": [2, 1], "to": [3, 1], "result": 2, "hp": [60, 48, 60],
                      "down": true, "voices": [14]}],
         "thrown": {"unit": 5, "to": [4, 2], "height": 2.0, "count": 3, "pace": 0.2, "kind": 3},
         "warp": {"cell": [5, 3], "direction": 6}}
    ]]})");
    ASSERT_EQ(list.batches.size(), 1u);
    const order_list_t orders = make_stage_batch(list, 0);
    const auto* action = dynamic_cast<const action_t*>(orders.at(0).get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->user.unit, 1);
    // Side 2 with the marked bit 1 gives 2 | 1 = 3.
    EXPECT_EQ(action->user.flags, 3) << "its side and the marked bit";
    EXPECT_EQ(action->motion_id, 587202562u);
    EXPECT_EQ(action->hold_time, 0.5);
    // The focus names unit 3, whose target entry has cell [2, 1]; the user's own cell would have
    // given 1.
    EXPECT_EQ(action->focus_cells.low_x, 2) << "the focus unit's cells";
    ASSERT_EQ(action->targets.size(), 1u);
    const subject_t& target = action->targets[0];
    // Made from the entry's "to" cell, where the target ends up, not from its starting cell.
    EXPECT_EQ(target.cells2, (stratum::both_edge_t{{3, 1}, {4, 2}}));
    EXPECT_EQ(target.down_mark, 1);
    ASSERT_NE(target.hp_change, nullptr);
    // The three health numbers are before, after and maximum, so [60, 48, 60] gives 48 - 60 = -12.
    EXPECT_EQ(target.hp_change->delta, -12.0);
    EXPECT_EQ(action->strike_level, 2);
    ASSERT_NE(action->thrown, nullptr);
    EXPECT_EQ(action->thrown->to_cell[0], 4);
    EXPECT_EQ(action->thrown->kind, 3);
    ASSERT_NE(action->warp, nullptr);
    EXPECT_EQ(action->warp->destination->x, 5);
    ASSERT_NE(action->popped_items, nullptr);
    EXPECT_EQ(action->popped_items->size(), 1u);
}

// A knock-back into another unit: the pushed unit is the target's pile-up, the crash it costs the
// target is timed by it; the valets flash with the skill.
TEST(OrdersStageList, AnActionCarriesAPileUpAndItsValets)
{
    const stage_batches_t list = stage_read(R"({"batches": [[
        {"order": "action", "unit": 2, "record": 16777232, "cell": [0, 2], "facing": 2, "motion": 587202564,
         "valets": [2, 7],
         "targets": [{"unit": 4, "record": 16777474, "cell": [2, 2], "to": [3, 2], "result": 1, "marked": true,
                      "hp": [55, 30, 55], "pileup": {"unit": 5, "record": 16777473, "cell": [3, 2], "to": [4, 2]},
                      "crash": [30, 25, 55]}]}
    ]]})");
    ASSERT_EQ(list.batches.size(), 1u);
    const order_list_t orders = make_stage_batch(list, 0);
    const auto* action = dynamic_cast<const action_t*>(orders.at(0).get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->valet_ids, (std::vector<std::int32_t>{2, 7}));
    const subject_t& target = action->targets.at(0);
    // The entry gives no side, so the marked bit stands alone.
    EXPECT_EQ(target.flags, 1) << "the marked bit of a target";
    ASSERT_NE(target.pileups, nullptr);
    EXPECT_EQ(target.pileups->unit, 5);
    EXPECT_EQ(target.pileups->cells2, (stratum::both_edge_t{{4, 2}, {5, 3}}));
    ASSERT_NE(target.crash, nullptr);
    // The crash belongs to unit 4, the one knocked back, and not to unit 5, which it runs into.
    EXPECT_EQ(target.crash->unit, 4);
    // Counted from the crash's own numbers, 25 - 30 = -5; it begins at the 30 health the blow
    // left.
    EXPECT_EQ(target.crash->damage.delta, -5.0);
    // The crash refers to the pile-up weakly, so lock() must return the very object the target
    // owns.
    EXPECT_EQ(target.crash->pileup.lock(), target.pileups) << "the crash is timed by the pile-up";
    // Both are the cell [3, 2], where the pushed unit stood when it was hit.
    EXPECT_EQ(target.crash->from_cells, target.pileups->cells);
    EXPECT_EQ(target.crash->direction, 2) << "east, the way the target was knocked";
}

TEST(OrdersStageList, ActionsWithBadFieldsAreLeftOut)
{
    // A fault in a nested part, such as a target, a thrown object or a warp, refuses the whole
    // action instead of dropping just that part. Among the faults are health of 9 with a maximum
    // of 8, a throw to [9, 9] outside the field, a fractional valet id and a side of 256.
    for (const char* entry : {
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "facing": 9})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "targets": [{"unit": 2}]})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "targets": [{"unit": 2, "record": 1, "cell": [2, 1], "hp": [5, 9, 8]}]})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "thrown": {"unit": 5, "to": [9, 9]}})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "thrown": 3})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "warp": {"cell": [1, 1], "direction": 8}})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "skill": 12345})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "popped": "a"})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "valets": [1.5]})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "targets": [{"unit": 2, "record": 1, "cell": [2, 1], "side": 256}]})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "targets": [{"unit": 2, "record": 1, "cell": [2, 1], "pileup": {"unit": 3, "record": 1, "cell": [3, 1]}}]})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "targets": [{"unit": 2, "record": 1, "cell": [2, 1], "pileup": 3, "crash": [1, 0, 1]}]})",
             R"({"order": "action", "unit": 1, "record": 1, "cell": [1, 1], "targets": [{"unit": 2, "record": 1, "cell": [2, 1], "pileup": {"unit": 3, "record": 1, "cell": [3, 1]}, "crash": [1, 2, 1]}]})",
         })
        EXPECT_TRUE(stage_read(std::string(R"({"batches": [[)") + entry + "]]}").batches.empty()) << entry;
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
