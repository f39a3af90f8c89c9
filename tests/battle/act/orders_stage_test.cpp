#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace rothmel::battle::act::act_test
