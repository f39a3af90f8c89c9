// Units called in during a skill use: the call for help, the pack summoned around the fighting
// sides and the bombs dropped around the user, each over the plain unit operations, with the AI
// tests of the summons and the drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/random.h"
#include "battle/actions/skill_use_harness.h"
#include "battle/actions/struck_order.h"
#include "battle/actions/system_ops_fixture.h"
#include "battle/act/actor_suborders.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/bomb_drop.h"
#include "battle/logic/actions/called_units.h"
#include "battle/logic/actions/summoned_packs.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/controllers.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::test {

namespace called_units_test {

constexpr std::int32_t kCall = 0x030000b0;
constexpr std::int32_t kSummon = 0x030000b1;
constexpr std::int32_t kBombs = 0x030000b2;
constexpr std::int32_t kPack = 0x030000b3;
constexpr std::int32_t kBomb = 0x01000170;
constexpr std::int32_t kFloorCells = 96;

info::skillinf_t row_of(std::int32_t id, std::int32_t kind, const std::vector<std::int32_t>& words)
{
    info::skillinf_t row = effect_row(id, kind);
    for (std::size_t n = 0; n < words.size(); ++n)
        fields::write_at<std::int32_t>(row, 32 + 4 * n, words[n]);
    return row;
}

void put_float(info::skillinf_t& row, std::size_t n, float value) { fields::write_at<float>(row, 32 + 4 * n, value); }

template <class Order>
std::vector<const Order*> suborders_of(const act::action_t& order)
{
    std::vector<const Order*> found;
    for (const auto& suborder : order.suborders)
        if (const auto* typed = dynamic_cast<const Order*>(suborder.get()))
            found.push_back(typed);
    return found;
}

std::uint32_t placing_word() { return dungeon_instance().get().words[seed_position(seed_role_t::placing)]; }

std::uint32_t one_step(std::uint32_t word)
{
    xorshift32_t engine(word);
    engine();
    return engine.x;
}

class called_units : public skill_use_harness {
protected:
    void write_tables() override
    {
        info::unitinf_t bomb = unit_record(kBomb, 0, 10.0f, unit::kFlagObject);
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    bomb,
                                }));
        tables::btUnit.invalidate();
        folder_.write("btText", text_document(R"({"1": {"553648385": "Goblin", "16777584": "Bomb"},
                                                  "2": {"89": "#89", "157": "#157 <unit> <str>"}})"));
        ops_.pool_kinds = {kGoblin};
    }

    // The use with the power of a fixed record when asked, as a trap's use has.
    std::unique_ptr<skill_use_run_t> use_with_record(std::int32_t skill, unit::unit_t& user,
                                                     const std::vector<unit::unit_t*>& targets, bool fixed_record)
    {
        std::unique_ptr<skill_use_run_t> run = prepare_use(skill, user, targets);
        if (fixed_record)
            run->skill_use->stats_record = &fixed_stats_;
        run->list = logic::make_actions(run->args(), logic::build_effect_list(*run->skill_use->skill), run->targets);
        run->reach = logic::run_action_passes(run->list, run->order, *run->skill_use, run->targets, {});
        return run;
    }

    std::vector<unit::npc_unit_t*> spawned() const
    {
        std::vector<unit::npc_unit_t*> units;
        for (const auto& [serial, unit] : system_.units)
            if (unit && unit != goblin && unit != second_goblin && unit != hero && unit != companion)
                units.push_back(dynamic_cast<unit::npc_unit_t*>(unit.get()));
        return units;
    }

    void TearDown() override
    {
        set_bt_param(nullptr);
        skill_use_harness::TearDown();
    }

    battle_text_scope_t texts_;
    system_ops_fixture ops_{system_};
    stat_block_t fixed_stats_{};
};

struct call_case_t {
    std::string name;
    std::int32_t count;
    std::int32_t keep_flags;
    bool fixed_record;
    std::size_t called;
    std::uint8_t entry_flag;
    std::vector<std::int32_t> events;
};

TEST_F(called_units, a_call_brings_the_pool_units_in_and_answers_even_when_nobody_comes)
{
    const std::vector<call_case_t> cases = {
        {"P0 = 0: nobody, no line, still an answer", 0, 0, false, 0, 0, {}},
        {"P0 = 0 under a fixed record: its event all the same", 0, 0, true, 0, 0, {logic::kCalledByRecordEvent}},
        {"two come with fresh entry flags", 2, 0, false, 2, 1, {}},
        {"P1 keeps the entry flags", 2, 1, false, 2, 0, {}},
    };
    for (const call_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_skill_rows({row_of(kCall, 13, {c.count, c.keep_flags})});
        logic::pending_units().clear();
        const std::size_t before = system_.units.size();
        const auto run = use_with_record(kCall, *goblin, {goblin.get()}, c.fixed_record);
        const std::vector<unit::npc_unit_t*> units = spawned();
        ASSERT_EQ(system_.units.size() - before, c.called);
        EXPECT_EQ(run->order.targets.front().voice_kinds, c.events);
        EXPECT_EQ(kind4_lines(run->order).size(), c.called == 0 ? 0u : 1u);
        EXPECT_EQ(run->order.valet_ids, std::vector<std::int32_t>(c.called, kGoblin));
        EXPECT_EQ(logic::pending_units().size(), c.called);
        const auto actors = suborders_of<act::add_actor_t>(run->order);
        ASSERT_EQ(actors.size(), c.called);
        for (std::size_t i = 0; i < c.called; ++i) {
            EXPECT_EQ(actors[i]->entry, 1);
            EXPECT_EQ(actors[i]->hp, 200.0);
            const logic::ai_t& controller = units[i]->ai();
            EXPECT_EQ(controller.called, 1);
            EXPECT_EQ(controller.entry_flags, (std::array<std::uint8_t, 4>{c.entry_flag, c.entry_flag, c.entry_flag,
                                                                           c.entry_flag}));
        }
        for (unit::npc_unit_t* unit : units)
            system_.remove_unit(unit->serial);
    }
}

TEST_F(called_units, a_call_count_past_the_floor_asks_for_no_more_than_its_cells)
{
    std::vector<std::int32_t> asked;
    system_.hooks.call_units_near.set(
        [&](const stratum::both_edge_t&, std::int32_t, std::int32_t count, bool, float) {
            asked.push_back(count);
            return std::vector<std::shared_ptr<unit::unit_t>>{};
        });
    for (const std::int32_t count : {0x7fffffff, -5}) {
        use_skill_rows({row_of(kCall, 13, {count})});
        use_skill(kCall, *goblin, {goblin.get()});
    }
    EXPECT_EQ(asked, (std::vector<std::int32_t>{kFloorCells, 0}));
}

TEST_F(called_units, a_dead_or_object_target_calls_nobody)
{
    use_skill_rows({row_of(kCall, 13, {2})});
    second_goblin->set_stored_hp(0.0, false);
    const auto run = use_skill(kCall, *goblin, {second_goblin.get()});
    EXPECT_TRUE(ops_.spawns.empty());
    EXPECT_TRUE(kind4_lines(run->order).empty());
}

TEST_F(called_units, the_summon_facings_run_through_every_direction_before_repeating)
{
    struct facing_case_t {
        std::int32_t count;
        std::size_t size;
    };
    for (const facing_case_t c : {facing_case_t{0, 0}, {1, 8}, {8, 8}, {9, 16}, {17, 24}}) {
        SCOPED_TRACE(c.count);
        Xorshift::xorshift_t<64> engine;
        engine.set_state(0x123456789ULL);
        std::vector<std::int32_t> facings = logic::summon_facings(c.count, engine);
        ASSERT_EQ(facings.size(), c.size);
        std::sort(facings.begin(), facings.end());
        for (std::size_t i = 0; i < facings.size(); ++i)
            EXPECT_EQ(facings[i], static_cast<std::int32_t>(i / (c.size / 8)));
    }
}

TEST_F(called_units, a_summon_fills_up_to_the_free_count_around_the_party_first)
{
    use_skill_rows({row_of(kSummon, 77, {kGoblin, 4})});
    const std::uint64_t engine_before = goblin->ai().pick_engine.state();
    const auto run = use_skill(kSummon, *goblin, {goblin.get()});
    Xorshift::xorshift_t<64> stepped;
    stepped.set_state(engine_before);
    stepped.discard(1);
    EXPECT_EQ(goblin->ai().pick_engine.state(), stepped.state()) << "one step per use";
    const std::vector<unit::npc_unit_t*> units = spawned();
    ASSERT_EQ(units.size(), 2u) << "four less the two live goblins";
    for (std::size_t i = 0; i < units.size(); ++i) {
        const unit::npc_unit_t& unit = *units[i];
        EXPECT_TRUE(area_distance(unit.area(), hero->area()) <= 3 || area_distance(unit.area(), companion->area()) <= 3)
            << "the party's cells are tried first";
        EXPECT_EQ(unit.ai_if_made()->entry_flags, (std::array<std::uint8_t, 4>{})) << "a summon keeps them";
        EXPECT_EQ(unit.ai_if_made()->called, 1);
        EXPECT_EQ(run->hit_state_of(i + 1), logic::kHit);
    }
    EXPECT_EQ(ops_.spawns.front().level, goblin->level());
    for (const auto* actor : suborders_of<act::add_actor_t>(run->order))
        EXPECT_EQ(actor->entry, 5);
    EXPECT_EQ(kind4_lines(run->order).size(), 1u);
}

TEST_F(called_units, a_summon_refuses_before_any_change_or_draw)
{
    struct refusal_t {
        std::string name;
        unit::unit_t* user;
        std::vector<std::int32_t> words;
    };
    const std::vector<refusal_t> cases = {
        {"a user that is no NPC", hero.get(), {kGoblin, 4}},
        {"the live hostiles already at the limit", goblin.get(), {kGoblin, 2}},
        {"a record missing from the table", goblin.get(), {0x21777777, 4}},
    };
    for (const refusal_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_skill_rows({row_of(kSummon, 77, c.words)});
        const std::uint64_t engine_before = goblin->ai().pick_engine.state();
        const auto run = use_skill(kSummon, *c.user, {goblin.get()});
        EXPECT_EQ(goblin->ai().pick_engine.state(), engine_before);
        EXPECT_TRUE(ops_.spawns.empty());
        EXPECT_TRUE(kind4_lines(run->order).empty());
    }
}

TEST_F(called_units, a_summon_count_past_the_floor_places_no_more_than_its_cells)
{
    use_skill_rows({row_of(kSummon, 77, {kGoblin, 0x7fffffff})});
    use_skill(kSummon, *goblin, {goblin.get()});
    EXPECT_LE(ops_.spawns.size(), static_cast<std::size_t>(kFloorCells));
    EXPECT_FALSE(ops_.spawns.empty());
}

struct chance_case_t {
    std::string name;
    std::int32_t limit;
    float at_limit;
    float none_yet;
    std::int32_t answer;
    bool draws;
};

TEST_F(called_units, the_summon_ai_weighs_the_live_hostiles_against_the_limit)
{
    const std::vector<chance_case_t> cases = {
        {"limit 0 and live hostiles: no", 0, 1.0f, 1.0f, logic::kAiNotGood, false},
        {"more live than the limit: no", 1, 1.0f, 1.0f, logic::kAiNotGood, false},
        {"at the limit the chance is P5", 2, 0.0f, 1.0f, logic::kAiNotGood, false},
        {"halfway a chance of one: yes without a draw", 4, 0.0f, 2.0f, logic::kAiGood, false},
        {"a chance of one half draws", 4, 0.25f, 0.75f, -1, true},
    };
    for (const chance_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        info::skillinf_t row = row_of(kSummon, 77, {kGoblin, 4, c.limit});
        put_float(row, 5, c.at_limit);
        put_float(row, 6, c.none_yet);
        Xorshift::xorshift_t<64> expected_engine = goblin->ai().action_engine;
        std::int32_t expected = c.answer;
        if (c.draws)
            expected = 0.5 > canonical_double(expected_engine) ? logic::kAiGood : logic::kAiNotGood;
        EXPECT_EQ(logic::z_summon_ai_test(*goblin, *hero, row, 0), expected);
        EXPECT_EQ(goblin->ai().action_engine.state(), expected_engine.state());
    }
    goblin->set_stored_hp(0.0, false);
    second_goblin->set_stored_hp(0.0, false);
    EXPECT_EQ(logic::z_summon_ai_test(*goblin, *hero, row_of(kSummon, 77, {kGoblin, 4, 0}), 0), logic::kAiGood)
        << "nobody live: yes whatever the chances";
}

struct bomb_case_t {
    std::string name;
    std::int32_t least;
    std::int32_t greatest;
    std::size_t bombs;
};

TEST_F(called_units, bombs_fall_once_per_repetition_from_one_step_of_the_placing_word)
{
    const std::vector<bomb_case_t> cases = {
        {"P1 = P2 = 3: exactly three", 3, 3, 3},
        {"P1 = P2 = 0: still one", 0, 0, 1},
        {"counts past the floor stop with its free cells", 0x7fffffff, 0x7fffffff, 0},
    };
    for (const bomb_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_skill_rows({row_of(kBombs, 45, {kBomb, c.least, c.greatest, 0, 1})});
        const std::uint32_t word_before = placing_word();
        const std::size_t spawns_before = ops_.spawns.size();
        const auto run = use_skill(kBombs, *goblin, {});
        EXPECT_EQ(placing_word(), one_step(word_before));
        const std::size_t asked = ops_.spawns.size() - spawns_before;
        if (c.bombs != 0)
            EXPECT_EQ(asked, c.bombs);
        else
            EXPECT_LE(asked, static_cast<std::size_t>(kFloorCells));
        ASSERT_TRUE(run->order.drops);
        EXPECT_EQ(run->order.drops->entries.size(), asked);
        for (std::size_t i = spawns_before; i < ops_.spawns.size(); ++i) {
            const unit_spawn_t& spawn = ops_.spawns[i];
            EXPECT_EQ(spawn.facing, 4);
            EXPECT_EQ(spawn.level_mode, 0);
            EXPECT_EQ(spawn.level, stratum::kMissing);
            EXPECT_FALSE(spawn.no_presentation);
            EXPECT_NE(spawn.counter, nullptr);
        }
        for (const auto* actor : suborders_of<act::add_actor_t>(run->order))
            EXPECT_EQ(actor->entry, 0);
        EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#157 [ff8000]Goblin[] Bomb"}));
    }
}

TEST_F(called_units, the_nearest_ring_fills_first_and_a_missing_bomb_record_drops_nothing)
{
    use_skill_rows({row_of(kBombs, 45, {kBomb, 1, 1, 0, 2})});
    use_skill(kBombs, *goblin, {});
    ASSERT_EQ(ops_.spawns.size(), 1u);
    EXPECT_LE(point_distance(ops_.spawns.front().cell, goblin->area().lo), 2);

    use_skill_rows({row_of(kBombs, 45, {0x21777777, 1, 1})});
    const std::uint32_t word_before = placing_word();
    const auto run = use_skill(kBombs, *goblin, {});
    EXPECT_EQ(placing_word(), word_before);
    EXPECT_EQ(ops_.spawns.size(), 1u);
    EXPECT_FALSE(run->order.drops);
}

TEST_F(called_units, the_drop_names_a_user_of_neither_side_without_colour)
{
    const auto neutral = enemy_at({9, 3}, kGoblin, 0);
    use_skill_rows({row_of(kBombs, 45, {kBomb, 1, 1})});
    const auto run = use_skill(kBombs, *neutral, {});
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#157 []Goblin[] Bomb"}));
}

TEST_F(called_units, the_drop_ai_counts_live_hostile_objects_against_the_limit)
{
    const info::skillinf_t at_one = row_of(kBombs, 45, {kBomb, 1, 1, 1});
    const info::skillinf_t at_two = row_of(kBombs, 45, {kBomb, 1, 1, 2});
    EXPECT_EQ(logic::take_bomb_ai_test(*goblin, *hero, at_one, 0), logic::kAiGood);
    enemy_at({1, 6}, kBomb);
    enemy_at({3, 6}, kBomb);
    enemy_at({5, 6}, kBomb, 0);
    EXPECT_EQ(logic::take_bomb_ai_test(*goblin, *hero, at_one, 0), logic::kAiNotGood);
    EXPECT_EQ(logic::take_bomb_ai_test(*goblin, *hero, at_two, 0), logic::kAiGood)
        << "an object of neither side does not count";
}

struct level_case_t {
    std::int32_t base;
    std::int32_t floor_level;
    float factor;
    std::int32_t level;
};

TEST_F(called_units, a_pack_level_rounds_half_to_even_within_one_and_ninety_nine)
{
    const std::vector<level_case_t> cases = {
        {3, 0, 0.5f, 2}, {5, 0, 0.5f, 2}, {3, 0, 1.0f, 3}, {200, 0, 1.0f, 99}, {0, 0, 1.0f, 1},
        {-5, 3, 1.0f, 1}, {0, 7, 1.0f, 7}, {-2, 9, 0.5f, 4}, {0x7fffffff, 0, 2.0f, 99},
    };
    for (const level_case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " + floor " << c.floor_level << " x " << c.factor);
        EXPECT_EQ(logic::pack_level(c.base, c.floor_level, c.factor), c.level);
    }
}

TEST_F(called_units, a_pack_of_a_record_comes_around_the_party_at_its_level)
{
    info::skillinf_t row = row_of(kPack, 41, {kGoblin, 3, 3, 0x7fffffff, 2});
    put_float(row, 5, 0.5f);
    use_skill_rows({row});
    const auto run = use_skill(kPack, *goblin, {goblin.get()});
    ASSERT_EQ(ops_.spawns.size(), 3u);
    for (const unit_spawn_t& spawn : ops_.spawns) {
        EXPECT_EQ(spawn.level, 2) << "3 x 0.5 rounds to even";
        EXPECT_EQ(spawn.level_mode, 1);
        EXPECT_TRUE(spawn.no_presentation);
    }
    EXPECT_EQ(goblin->ai().e_summon_count, 1);
    EXPECT_EQ(spawned().size(), 3u);
    for (const unit::npc_unit_t* unit : spawned())
        EXPECT_EQ(unit->ai_if_made()->entry_flags, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(kind4_lines(run->order).size(), 1u);
}

TEST_F(called_units, the_pack_deck_follows_the_summon_count)
{
    folder_.write("btParam", text_document(R"({"50331827": {"deliverable": [{"1": [553648385]}, {"1": [16777584]}]}})"));
    set_bt_param(nullptr);
    info::skillinf_t row = row_of(kPack, 41, {-1, 3, 2, 0x7fffffff, 2});
    put_float(row, 5, 1.0f);
    use_skill_rows({row});
    const std::uint64_t engine_before = goblin->ai().pick_engine.state();
    use_skill(kPack, *goblin, {goblin.get()});
    Xorshift::xorshift_t<64> stepped;
    stepped.set_state(engine_before);
    stepped.discard(1);
    EXPECT_EQ(goblin->ai().pick_engine.state(), stepped.state());
    use_skill(kPack, *goblin, {goblin.get()});
    std::vector<std::int32_t> kinds;
    for (const unit_spawn_t& spawn : ops_.spawns)
        kinds.push_back(spawn.record->id);
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{kGoblin, kGoblin, kBomb, kBomb}));
    EXPECT_EQ(goblin->ai().e_summon_count, 2);
}

TEST_F(called_units, a_pack_refuses_a_user_that_is_no_npc_and_an_empty_source)
{
    use_skill_rows({row_of(kPack, 41, {kGoblin, 3, 2})});
    const std::uint32_t word_before = placing_word();
    const auto refused = use_skill(kPack, *hero, {goblin.get()});
    EXPECT_EQ(placing_word(), word_before) << "refused before any draw";
    EXPECT_TRUE(ops_.spawns.empty());
    EXPECT_TRUE(kind4_lines(refused->order).empty());
    EXPECT_EQ(goblin->ai().e_summon_count, 0);

    use_skill_rows({row_of(kPack, 41, {0x21777777, 3, 2})});
    const auto empty = use_skill(kPack, *goblin, {goblin.get()});
    EXPECT_TRUE(ops_.spawns.empty());
    EXPECT_TRUE(kind4_lines(empty->order).empty());
    EXPECT_EQ(goblin->ai().e_summon_count, 1) << "counted even when nobody comes";
}

TEST_F(called_units, the_pack_ai_counts_live_hostiles_against_the_limit)
{
    EXPECT_EQ(logic::e_summon_ai_test(*goblin, *hero, row_of(kPack, 41, {kGoblin, 3, 2, 0x7fffffff}), 0), logic::kAiGood);
    EXPECT_EQ(logic::e_summon_ai_test(*goblin, *hero, row_of(kPack, 41, {kGoblin, 3, 2, 1}), 0), logic::kAiNotGood);
    EXPECT_EQ(logic::e_summon_ai_test(*goblin, *hero, row_of(kPack, 41, {kGoblin, 3, 2, 2}), 0), logic::kAiGood);
}

}  // namespace called_units_test

}  // namespace rothmel::battle::test
