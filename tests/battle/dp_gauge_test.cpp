/*
 * Checks how the player's DP changes and what the screen is told about it. The fixture builds a
 * player, two companions and two skills that open at 10 and 12 DP; each test sets the gauge to a
 * starting value and applies a change. The same change is tried through an order list and inside a
 * running action, and the drain at the end of a turn is tested apart. What is shown and what is
 * stored are compared separately, because they can differ.
 */
#include "battle/unit/dp_gauge.h"

#include <gtest/gtest.h>

#include "battle/act/effect_suborders.h"
#include "battle/act/hud_suborders.h"
#include "tests/battle/defeat_fixture.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

class DpGauge : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        // Flare needs 10 DP, Spark 12; each DP band counts one point a point (rate just above 1).
        auto flare = skill_row(kOverrideSkill, 0, 0, 0, 0);
        // The level field carries the DP a skill needs, and must match the figure in its deviltry
        // row below.
        flare.level = 10;
        flare.file_order = 1;
        auto spark = skill_row(kMasterSkill, 0, 0, 0, 0);
        spark.level = 12;
        spark.file_order = 2;
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{flare, spark}));
        folder_.write("btDeviltry", rothmel::test::fld1_of(std::vector<info::deviltryinf_t>{
                                        deviltry_row(kOverrideSkill, 10), deviltry_row(kMasterSkill, 12)}));
        // Cached copies of both tables are dropped after the new files are written; otherwise
        // lookups could still return rows read earlier.
        tables::btSkill.invalidate();
        tables::btDeviltry.invalidate();
        player = make_player({9, 2});
        pal = make_valet(kCompanion, {8, 2}, 0);
        pal2 = make_valet(kSecondCompanion, {8, 1}, 1);
        names = {{id_of(*player), "hero"}, {id_of(*pal), "pal"}, {id_of(*pal2), "pal2"}};
    }
    std::vector<std::string> change(float from, std::int32_t delta)
    {
        // Sets the starting value directly, so a case may begin below 0 and no orders arise from
        // getting there.
        player->player_set_dp(from);
        act::order_list_t orders;
        unit::change_dp_in_orders(orders, *player, delta, nullptr);
        return order_lines(orders, names);
    }

    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::valet_unit_t> pal;
    std::shared_ptr<unit::valet_unit_t> pal2;
    order_names_t names;
};

TEST_F(DpGauge, ChangesInTheOrderList)
{
    struct case_t {
        const char* name;
        float from;
        std::int32_t delta;
        std::vector<std::string> lines;
        float stored;
    };
    // The rate just above 1 explains the stored figures: 2 + 3 gives 5.0000005 but is shown as 5.
    // From 9, a gain of 3 passes both 10 and 12 and is held at the cap of 12. From -5, a gain of 2
    // counts from 0 and gives 2, not -3.
    const std::vector<case_t> cases{
        {"a gain at the cap changes nothing", 12.0f, 1, {}, 12.0f},
        {"a gain that opens no skill shows the gauge alone", 2.0f, 3, {"dp @hero 5"}, 5.0000005f},
        {"crossing both requirements names both skills, then flashes every companion",
         9.0f,
         3,
         {"dp @hero 12", "log @- #140 [ff80ff]Flare[]", "log @- #140 [ff80ff]Spark[]", "flash @- pal", "flash @- pal2"},
         12.0f},
        {"a loss below 0 is kept but shown as 0", 0.0f, -5, {"dp @hero 0"}, -5.0000005f},
        {"a gain after a loss starts from 0", -5.0f, 2, {"dp @hero 2"}, 2.0000002f},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.lines, change(c.from, c.delta)) << c.name;
        EXPECT_FLOAT_EQ(c.stored, player->player_dp_raw()) << c.name;
    }
}

TEST_F(DpGauge, PairedWithThePartner)
{
    player->player_set_dp(0.0f);
    act::order_list_t orders;
    unit::change_dp_in_orders(orders, *player, 4, pal.get());
    EXPECT_EQ((std::vector<std::string>{"dp @hero+pal 4"}), order_lines(orders, names));
}

TEST_F(DpGauge, ChangeInsideAnAction)
{
    // From 11, a gain of 2 would reach 13 and is held at 12. Flare was already open at 10, so only
    // Spark is named: one gauge, one log line and two flashes make four suborders.
    player->player_set_dp(11.0f);
    act::action_t action;
    unit::change_dp_in_action(action, system_, 2);
    ASSERT_EQ(4u, action.suborders.size());
    // Casting to a reference throws on a wrong type, so each cast also checks the order of the
    // suborders.
    EXPECT_EQ(12, dynamic_cast<const act::show_dp_t&>(*action.suborders[0]).dp);
    EXPECT_EQ("#140 [ff80ff]Spark[]", narrow(dynamic_cast<const act::show_log_t<8>&>(*action.suborders[1]).text.view()));
    const auto& flash = dynamic_cast<const act::flash_unit_so&>(*action.suborders[2]);
    EXPECT_EQ(id_of(*pal), flash.unit);
    EXPECT_EQ(25, flash.id);
    EXPECT_EQ(pal->area(), flash.cells);
}

TEST_F(DpGauge, TurnDrain)
{
    // Sets the drain to one point a turn, which takes 3 to 2 in the second case.
    use_typed_config({{70, 1.0}});
    struct case_t {
        const char* name;
        bool summoned;
        float from;
        bool changed;
        float stored;
        std::size_t starved;
    };
    // In the last case the result reports a change although 0 stays 0, so that flag does not mean
    // the number moved.
    const std::vector<case_t> cases{
        {"nobody needs DP: nothing drains", false, 5.0f, false, 5.0f, 0},
        {"from 3 to 2: nobody starves", true, 3.0f, true, 2.0f, 0},
        {"from 0.5 to 0: the summoned companion starves", true, 0.5f, true, 0.0f, 1},
        {"never below 0", true, 0.0f, true, 0.0f, 1},
    };
    for (const case_t& c : cases) {
        // The cases share one player and one companion, so each has to set both the summoned mark
        // and the gauge afresh.
        pal->summoned = c.summoned;
        player->player_set_dp(c.from);
        const unit::dp_drain_result_t result = unit::dp_turn_drain(*player);
        EXPECT_EQ(c.changed, result.changed) << c.name;
        EXPECT_FLOAT_EQ(c.stored, player->player_dp_raw()) << c.name;
        ASSERT_EQ(c.starved, result.starved.size()) << c.name;
        if (c.starved != 0) {
            EXPECT_EQ(pal, result.starved.front()) << c.name;
        }
    }
}

}  // namespace
}  // namespace rothmel::battle::test
