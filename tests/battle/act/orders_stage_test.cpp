#include <gtest/gtest.h>

#include <string>

#include "battle/act/actor_orders.h"
#include "battle/act/down_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/act/move.h"
#include "battle/act/orders_stage.h"

namespace rothmel::battle::act::act_test {
namespace {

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
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].size(), 1u);
    const order_list_t first = make_stage_batch(list, 0);
    ASSERT_EQ(first.size(), 1u);
    const auto* move = dynamic_cast<const move_t*>(first[0].get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->unit, 1);
    EXPECT_EQ(move->cell.x, 1);
    EXPECT_TRUE(move->leader);
    const order_list_t second = make_stage_batch(list, 1);
    const auto* later = dynamic_cast<const move_t*>(second.at(0).get());
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->duration, 0.5);
    EXPECT_EQ(later->speed_class, 2);
    EXPECT_EQ(later->follow_unit, 3);
    EXPECT_NE(make_stage_batch(list, 0).at(0), first[0]) << "made afresh for every play";
}

TEST(OrdersStageList, MissingOrMalformedBatchesGiveNone)
{
    for (const char* text : {R"({})", R"({"batches": 3})", R"({"batches": [[{"order": 5}]]})"})
        EXPECT_TRUE(stage_read(text).batches.empty()) << text;
}

// Each kind the stage reads, one good entry and the bad forms of its own fields.
TEST(OrdersStageList, EveryKindReadsItsFieldsAndRefusesBadOnes)
{
    struct case_t {
        const char* entry;
        bool understood;
    };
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
    const order_list_t orders = make_stage_batch(list, 0);
    ASSERT_EQ(orders.size(), 4u);
    const auto* hp = dynamic_cast<const change_hp_t*>(orders[0].get());
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->unit, 2);
    EXPECT_EQ(hp->target, 2);
    EXPECT_EQ(hp->hp.before, 10.0);
    EXPECT_EQ(hp->hp.after, 4.0);
    EXPECT_EQ(hp->hp.delta, -6.0);
    EXPECT_EQ(hp->hp.max_hp, 12.0);
    EXPECT_TRUE(hp->valet && !hp->player && hp->pop);
    EXPECT_EQ(hp->cells, (stratum::both_edge_t{{1, 3}, {2, 4}}));
    const auto* marker = dynamic_cast<const marker_t*>(orders[1].get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->units, (std::set<std::int32_t>{1, 3}));
    EXPECT_EQ(marker->targets, (std::vector<std::int32_t>{1, 3})) << "later work of the marked units waits for it";
    const auto* leave = dynamic_cast<const del_unit_actor_t*>(orders[2].get());
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->target, 4);
    EXPECT_EQ(leave->fade, 0.8);
    const auto* down = dynamic_cast<const dead_to_hide_t*>(orders[3].get());
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->target, 3);
    EXPECT_EQ(down->sub_id, 77);
    EXPECT_EQ(down->kind, 1);
    EXPECT_EQ(down->cells, (stratum::both_edge_t{{2, 3}, {3, 4}}));
}

}  // namespace
}  // namespace rothmel::battle::act::act_test
