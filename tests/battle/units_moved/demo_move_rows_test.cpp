// The demo's move rows as the factory reads them: the knockback bolt (a blow with a knockback
// row), the dash, the swap, the formation and the warp. Needs the demo data of the build
// (demo_data).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/dash_action.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/logic/actions/knockback_action.h"
#include "battle/logic/actions/repos_valet_action.h"
#include "battle/logic/actions/swap_action.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/target_tests.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {
namespace demo_move_rows_test {

using DemoMoveRows = demo_battle_fixture;

constexpr std::int32_t kBolt = 0x030000c0;
constexpr std::int32_t kDash = 0x030000c1;
constexpr std::int32_t kSwap = 0x030000c2;
constexpr std::int32_t kFormation = 0x030000c3;
constexpr std::int32_t kWarp = 0x03000130;

std::vector<std::int32_t> kinds_of(std::int32_t skill)
{
    std::vector<std::int32_t> kinds;
    for (const info::skillinf_t* row : logic::build_effect_list(*find_skillinf(skill)))
        kinds.push_back(row->kind);
    return kinds;
}

TEST_F(DemoMoveRows, TheBoltIsABlowThatKnocksTheTargetTwoCellsAway)
{
    ASSERT_NE(find_skillinf(kBolt), nullptr);
    EXPECT_EQ(kinds_of(kBolt), (std::vector<std::int32_t>{2, 21}));
    const std::vector<const info::skillinf_t*> rows = logic::build_effect_list(*find_skillinf(kBolt));
    const info::skillinf_t& knock = *rows.back();
    EXPECT_EQ(fields::read_at<std::int32_t>(knock, 32), 0) << "away from the user";
    EXPECT_EQ(fields::read_at<std::int32_t>(knock, 36), 2);
    EXPECT_EQ(logic::action_maker_of(21), &logic::make_action<logic::knockback_t>);
}

struct move_row_case_t {
    std::string name;
    std::int32_t skill;
    std::int32_t kind;
    std::vector<std::int32_t> words;
};

TEST_F(DemoMoveRows, TheDashTheSwapTheFormationAndTheWarpCarryTheirWords)
{
    const std::vector<move_row_case_t> cases = {
        {"a three-cell dash shown as a dash", kDash, 20, {3, 1}},
        {"a swap that keeps the facing", kSwap, 49, {0, 1}},
        {"a fan over the square around the player", kFormation, 55, {0x22000103, 1}},
        {"a warp to a free room cell, with the general line", kWarp, 7, {0, 0}},
    };
    for (const move_row_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const info::skillinf_t* row = find_skillinf(c.skill);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, c.kind);
        for (std::size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(fields::read_at<std::int32_t>(*row, 32 + 4 * i), c.words[i]);
        EXPECT_NE(logic::action_maker_of(c.kind), nullptr);
    }
    EXPECT_EQ(find_skillinf(kFormation)->effective, logic::kRangePartyCells);
}

// The player's use aims at one entry; only a pattern over the whole reach puts the companions in
// it beside the player, and only a row naming the user's own side lets them be taken at all.
TEST_F(DemoMoveRows, TheFormationTakesThePlayerAndEveryCompanionInOneEntry)
{
    const info::skillinf_t* row = find_skillinf(kFormation);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->value, logic::kRangeOpenFloor) << "the whole reach as one entry";
    EXPECT_EQ(logic::skill_relation_kind(*row), logic::kRelationAlly) << "the user's own side";
}

}  // namespace demo_move_rows_test
}  // namespace rothmel::battle::test
