// The actions stage's skill uses aimed through the demo's range table. The demo's Darkness
// (0x03000009) reaches the cell ahead (0x220000F1) and lays the 3 x 3 ring around it without its
// centre (0x22000105, an alias of 0x22000102 dropping the footprint). Needs the demo_data target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/act/stage_action_aim.h"
#include "battle/demo_ranges_fixture.h"

namespace rothmel::battle::test {
namespace {

struct aimed_target_t {
    std::int64_t unit = 0;
    std::int64_t x = 0, z = 0;
    bool has_hp = false;
    bool operator==(const aimed_target_t&) const = default;
};

std::ostream& operator<<(std::ostream& out, const aimed_target_t& target)
{
    return out << "{unit " << target.unit << " at " << target.x << "," << target.z << (target.has_hp ? " hp" : "")
               << "}";
}

// Hero 1 at (2,2); walkers 2 at (4,2), 3 at (3,3), 4 at (3,2) (the ring's centre when the hero
// faces east), 5 at (6,2).
constexpr const char* kUnits = R"("width": 8, "height": 6, "units": [
    {"id": 1, "record": 16777217, "cell": [2, 2], "facing": 2},
    {"id": 2, "record": 16777473, "cell": [4, 2], "facing": 6},
    {"id": 3, "record": 16777473, "cell": [3, 3], "facing": 6},
    {"id": 4, "record": 16777474, "cell": [3, 2], "facing": 6},
    {"id": 5, "record": 16777474, "cell": [6, 2], "facing": 6}])";

std::string darkness(int facing)
{
    return R"({"order": "action", "unit": 1, "record": 16777217, "cell": [2, 2], "marked": true, "motion": 587202569,
        "skill": 50331657, "focus": 5, "facing": )" +
           std::to_string(facing) + R"(, "targets": [
        {"unit": 2, "record": 16777473, "cell": [4, 2], "result": 1, "hp": [40, 0, 40], "down": true},
        {"unit": 4, "record": 16777474, "cell": [3, 2], "result": 1, "hp": [55, 30, 55]},
        {"unit": 5, "record": 16777474, "cell": [6, 2], "result": 1, "hp": [55, 30, 55]}]})";
}

// The hero's blade pushes walker 5 from (6,2) to (4,1) and fells walker 3, without a skill.
constexpr const char* kBlade = R"({"order": "action", "unit": 1, "record": 16777217, "cell": [2, 2], "facing": 2,
    "marked": true, "motion": 587202562, "focus": 5, "targets": [
    {"unit": 5, "record": 16777474, "cell": [6, 2], "to": [4, 1], "result": 2, "hp": [55, 40, 55]},
    {"unit": 3, "record": 16777473, "cell": [3, 3], "result": 1, "hp": [40, 0, 40], "down": true}]})";

class StageActionAim : public demo_ranges_fixture {
protected:
    // The list with one batch per action, aimed.
    act::stage_batches_t aimed(const std::vector<std::string>& actions)
    {
        std::string text = std::string("{") + kUnits + R"(, "batches": [)";
        for (std::size_t i = 0; i < actions.size(); ++i)
            text += (i == 0 ? "[" : ", [") + actions[i] + "]";
        text += "]}";
        Interface::battle_script_t units;
        EXPECT_TRUE(Interface::parse_battle_script("actions", text, units)) << text;
        picojson::value root;
        EXPECT_EQ(ParseJsonText("actions", text, root), "");
        act::stage_batches_t batches;
        batches.width = units.width;
        batches.height = units.height;
        act::read_stage_batches("actions", root.get<picojson::object>(), batches);
        EXPECT_EQ(batches.batches.size(), actions.size()) << text;
        act::aim_stage_actions(units, batches);
        return batches;
    }

    static std::vector<aimed_target_t> targets(const picojson::object& action)
    {
        std::vector<aimed_target_t> found;
        for (const picojson::value& value : action.at("targets").get<picojson::array>()) {
            const picojson::object& target = value.get<picojson::object>();
            const picojson::array& cell = target.at("cell").get<picojson::array>();
            found.push_back({target.at("unit").get<std::int64_t>(), cell[0].get<std::int64_t>(),
                             cell[1].get<std::int64_t>(), target.count("hp") != 0});
        }
        return found;
    }

    static std::int64_t focus(const picojson::object& action) { return action.at("focus").get<std::int64_t>(); }
};

TEST_F(StageActionAim, TheSkillTakesTheUnitsItsRangeAndPatternReachInTheFacing)
{
    struct case_t {
        int facing;
        std::vector<aimed_target_t> hit;
        std::int64_t focus;
    };
    const std::vector<case_t> cases{
        // East: the ring around (3,2) holds walkers 2 (listed, its HP kept) and 3 (struck plainly);
        // walker 4 on the ring's centre and walker 5 out of reach are left out.
        {2, {{2, 4, 2, true}, {3, 3, 3, false}}, 2},
        // South: the ring around (2,3) holds walkers 3 and 4.
        {4, {{3, 3, 3, false}, {4, 3, 2, true}}, 3},
        // West: the ring around (1,2) holds only the hero, whom the skill does not take.
        {6, {}, 1},
    };
    for (const case_t& c : cases) {
        const act::stage_batches_t list = aimed({darkness(c.facing)});
        const picojson::object& action = list.batches.at(0).at(0);
        EXPECT_EQ(targets(action), c.hit) << "facing " << c.facing;
        EXPECT_EQ(focus(action), c.focus) << "facing " << c.facing;
        EXPECT_NE(act::make_stage_batch(list, 0).at(0), nullptr) << "the aimed entry still makes an action";
    }
}

TEST_F(StageActionAim, EarlierActionsMoveAndFellTheUnitsTheLaterAimsSee)
{
    const act::stage_batches_t list = aimed({kBlade, darkness(2)});
    EXPECT_EQ(targets(list.batches.at(0).at(0)).size(), 2u) << "an action without a skill keeps its targets";
    // Walker 5 stands at (4,1) on the ring now; walker 3 has fallen.
    EXPECT_EQ(targets(list.batches.at(1).at(0)), (std::vector<aimed_target_t>{{2, 4, 2, true}, {5, 4, 1, true}}));
}

}  // namespace
}  // namespace rothmel::battle::test
