// Test support for skill uses: the 12 x 8 targeting floor with four units (the hero and a
// companion in the west room, two goblins in the east room), seeded dungeon streams, a btSkill
// table a test writes, and one call that builds a skill's effect list and actions and runs the
// three passes over chosen targets. Checks read the units, the store and the order.
#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/logic/actions/action_passes.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/targeting/targeting_fixture.h"
#include "zentlib/data/tables.h"

namespace rothmel::battle::test {

inline constexpr std::uint32_t kHarnessSeed = 0x2545F491u;

// A btSkill row of the kind with the flags of byte 85. The table's loader gives each row its
// place in the file as its order key.
inline info::skillinf_t effect_row(std::int32_t id, std::int32_t kind, std::uint8_t flags_85 = 0)
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = id;
    row.kind = kind;
    row.flags_85[0] = flags_85;
    return row;
}

// One skill use as the skill execution sets it up: the order, the user's snapshot, the context,
// the targets and the actions, kept together for the checks.
struct skill_use_run_t {
    act::action_t order;
    std::unique_ptr<unit::unit_snapshot_t> user;
    logic::known_item_set_t known_items;
    std::unique_ptr<unit::skill_use_t> skill_use;
    logic::target_list targets;
    logic::action_list_t list;
    std::int32_t reach = 0;

    logic::action_args_t args()
    {
        return {&order, user.get(), &known_items, skill_use.get(), nullptr, nullptr};
    }
    std::int32_t hit_state_of(std::size_t subject) { return logic::hit_state(order.targets.at(subject)); }
};

class skill_use_harness : public targeting_fixture {
protected:
    void SetUp() override
    {
        targeting_fixture::SetUp();
        dungeon_instance().for_update().words.fill(kHarnessSeed);
        hero = make_player({2, 2});
        companion = make_valet(kCompanion, {3, 2}, 1);
        goblin = enemy_at({8, 2});
        second_goblin = enemy_at({9, 2});
    }

    // The btSkill table: these rows, sorted by id as the table is searched.
    void use_skill_rows(std::vector<info::skillinf_t> rows)
    {
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        folder_.write("btSkill", rothmel::test::fld1_of(rows));
        tables::btSkill.invalidate();
    }

    // The use of the skill by the user, its context made for the skill's main row, before the
    // actions are made; `targets` become the target list in this order.
    std::unique_ptr<skill_use_run_t> prepare_use(std::int32_t skill, unit::unit_t& user,
                                                 const std::vector<unit::unit_t*>& targets)
    {
        auto run = std::make_unique<skill_use_run_t>();
        const info::skillinf_t* row = find_skillinf(skill);
        EXPECT_NE(row, nullptr) << "no row for the skill";
        run->user = std::make_unique<unit::unit_snapshot_t>(user.shared_unit());
        run->skill_use = std::make_unique<unit::skill_use_t>(row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        for (unit::unit_t* target : targets)
            run->targets.push_back(std::make_unique<unit::unit_snapshot_t>(target->shared_unit()));
        return run;
    }

    // Makes the actions of the skill's effect list and runs the passes.
    std::unique_ptr<skill_use_run_t> use_skill(std::int32_t skill, unit::unit_t& user,
                                               const std::vector<unit::unit_t*>& targets,
                                               const logic::target_pass_hooks_t& hooks = {})
    {
        std::unique_ptr<skill_use_run_t> run = prepare_use(skill, user, targets);
        run->list = logic::make_actions(run->args(), logic::build_effect_list(*run->skill_use->skill), run->targets);
        run->reach = logic::run_action_passes(run->list, run->order, *run->skill_use, run->targets, hooks);
        return run;
    }

    std::shared_ptr<unit::player_unit_t> hero;
    std::shared_ptr<unit::valet_unit_t> companion;
    std::shared_ptr<unit::enemy_unit_t> goblin;
    std::shared_ptr<unit::enemy_unit_t> second_goblin;
};

}  // namespace rothmel::battle::test
