// Units called in during a skill use: the call for help, the packs summoned around the fighting
// sides, around the party and on the ring around the summoner, and the bombs dropped around the
// user, each over the plain unit operations, with the AI tests of the summons and the drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "base/random.h"
#include "battle/actions/skill_use_harness.h"
#include "battle/actions/struck_order.h"
#include "battle/actions/system_ops_fixture.h"
#include "battle/act/actor_suborders.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/bomb_drop.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/logic/actions/called_units.h"
#include "battle/logic/actions/summoned_packs.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/controllers.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::test {

namespace called_units_test {

// Runs whole skill uses that bring units into the battle and checks what was spawned, logged,
// counted and drawn. A test writes skill rows with row_of, lets the harness use one, and reads the
// results from the order, from ops_.spawns and from spawned(). Engine states and the placing word
// are copied beforehand and stepped separately, which pins the number of draws. The AI tests are
// called directly with a row, since they answer without a use. Pool link, parameters and floor
// settings are shared state, so they are reset between tests or cases.
constexpr std::int32_t kCall = 0x030000b0;
constexpr std::int32_t kSummon = 0x030000b1;
constexpr std::int32_t kBombs = 0x030000b2;
constexpr std::int32_t kPack = 0x030000b3;
constexpr std::int32_t kRingPack = 0x030000b4;
constexpr std::int32_t kBomb = 0x01000170;
constexpr std::int32_t kListed = 0x21000140;  // an id a float of the summon list holds exactly
constexpr std::int32_t kFloorCells = 96;

// Writes the words from byte 32 on, so words[0] is P0. Words that are not given keep what
// effect_row left there.
info::skillinf_t row_of(std::int32_t id, std::int32_t kind, const std::vector<std::int32_t>& words)
{
    info::skillinf_t row = effect_row(id, kind);
    for (std::size_t n = 0; n < words.size(); ++n)
        fields::write_at<std::int32_t>(row, 32 + 4 * n, words[n]);
    return row;
}

// Puts a float into the same slots row_of fills with integers, so it has to come after row_of and
// replaces the word in slot n.
void put_float(info::skillinf_t& row, std::size_t n, float value) { fields::write_at<float>(row, 32 + 4 * n, value); }

// Picks out the suborders of one type in their order of entry. The pointers still belong to the
// order and are valid only as long as it lives.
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

// The state expected after a single draw, worked out on an engine of its own so that the stored
// word does not move.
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
                                    unit_record(kListed, 0, 40.0f, 0),
                                    bomb,
                                }));
        tables::btUnit.invalidate();
        // The keys are unit ids in decimal: 553648385 is kGoblin and 16777584 is 0x01000170, the
        // bomb.
        folder_.write("btText", text_document(R"({"1": {"553648385": "Goblin", "16777584": "Bomb"},
                                                  "2": {"89": "#89", "157": "#157 <unit> <str>"}})"));
        ops_.pool_kinds = {kGoblin};
    }

    // The use with the power of a fixed record when asked, as a trap's use has.
    std::unique_ptr<skill_use_run_t> use_with_record(std::int32_t skill, unit::unit_t& user,
                                                     const std::vector<unit::unit_t*>& targets, bool fixed_record)
    {
        std::unique_ptr<skill_use_run_t> run = prepare_use(skill, user, targets);
        // Has to happen between preparing the use and making the actions, which is why the steps
        // are written out here. The pointer leads to a member of the fixture, so it stays valid
        // after this function returns.
        if (fixed_record)
            run->skill_use->stats_record = &fixed_stats_;
        run->list = logic::make_actions(run->args(), logic::build_effect_list(*run->skill_use->skill), run->targets);
        run->reach = logic::run_action_passes(run->list, run->order, *run->skill_use, run->targets, {});
        return run;
    }

    std::vector<unit::npc_unit_t*> spawned() const
    {
        std::vector<unit::npc_unit_t*> units;
        // Whatever is in the system beyond the four units of the harness counts as spawned. The
        // pointers do not own the units.
        for (const auto& [serial, unit] : system_.units)
            if (unit && unit != goblin && unit != second_goblin && unit != hero && unit != companion)
                units.push_back(dynamic_cast<unit::npc_unit_t*>(unit.get()));
        return units;
    }

    void TearDown() override
    {
        set_bt_param(nullptr);
        // One test links a lambda that refers to its own local counter, so the link must not
        // outlive that test.
        logic::enemy_pool_pick_link() = nullptr;
        skill_use_harness::TearDown();
    }

    // The floor table's summon list: the record of key 0x80000000 with these values.
    void use_summon_list(const std::vector<float>& values)
    {
        auto list = rothmel::test::blank<info::floorinf_t>();
        // INT_MIN is the signed form of the key 0x80000000.
        list.id = INT_MIN;
        // Entries after the given ones stay blank. The copy checks no bounds, so a test must not
        // pass more values than the record has weights.
        std::copy(values.begin(), values.end(), list.weights);
        folder_.write("btFloorBrenmora", rothmel::test::fld1_of(std::vector<info::floorinf_t>{list}));
        tables::btFloorBrenmora.invalidate();
    }

    // The goblin alone in the open field, facing north.
    void summoner_in_the_field()
    {
        // Away from the walls and the other units, so the cells around the goblin are open, and
        // the one in front of it is {5, 5}.
        goblin->move_to({5, 6});
        goblin->dir = 0;
    }

    battle_text_scope_t texts_;
    system_ops_fixture ops_{system_};
    stat_block_t fixed_stats_{};
};

// One call for help: P0 and P1 of the row, and what has to come of it.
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
        // Counted before each use, so that the difference is the number of units this call
        // brought.
        const std::size_t before = system_.units.size();
        const auto run = use_with_record(kCall, *goblin, {goblin.get()}, c.fixed_record);
        const std::vector<unit::npc_unit_t*> units = spawned();
        // Ends the test on a wrong count, because units and actors are indexed up to c.called
        // below.
        ASSERT_EQ(system_.units.size() - before, c.called);
        EXPECT_EQ(run->order.targets.front().voice_kinds, c.events);
        EXPECT_EQ(kind4_lines(run->order).size(), c.called == 0 ? 0u : 1u);
        // The parentheses matter: this is a list of c.called copies of kGoblin, whereas braces
        // would make a list of two numbers.
        EXPECT_EQ(run->order.valet_ids, std::vector<std::int32_t>(c.called, kGoblin));
        EXPECT_EQ(logic::pending_units().size(), c.called);
        const auto actors = suborders_of<act::add_actor_t>(run->order);
        ASSERT_EQ(actors.size(), c.called);
        for (std::size_t i = 0; i < c.called; ++i) {
            EXPECT_EQ(actors[i]->entry, 1);
            EXPECT_EQ(actors[i]->hp, 200.0);
            const logic::ai_t& controller = units[i]->ai();
            EXPECT_EQ(controller.called, 1);
            // The four flags move together: 1 in each for a fresh entry, 0 in each when P1 asks to
            // keep them.
            EXPECT_EQ(controller.entry_flags, (std::array<std::uint8_t, 4>{c.entry_flag, c.entry_flag, c.entry_flag,
                                                                           c.entry_flag}));
        }
        // The called units are taken out again, or the next case would find them among its own in
        // spawned().
        for (unit::npc_unit_t* unit : units)
            system_.remove_unit(unit->serial);
    }
}

TEST_F(called_units, a_call_count_past_the_floor_asks_for_no_more_than_its_cells)
{
    std::vector<std::int32_t> asked;
    // Stands in for the calling operation: it notes the count asked for and brings nobody, so the
    // huge count never has to be placed.
    system_.hooks.call_units_near.set(
        [&](const stratum::both_edge_t&, std::int32_t, std::int32_t count, bool, float) {
            asked.push_back(count);
            return std::vector<std::shared_ptr<unit::unit_t>>{};
        });
    // Both ends are held to a range: 0x7fffffff is cut to the 96 cells of the floor, and -5 is
    // raised to 0.
    for (const std::int32_t count : {0x7fffffff, -5}) {
        use_skill_rows({row_of(kCall, 13, {count})});
        use_skill(kCall, *goblin, {goblin.get()});
    }
    EXPECT_EQ(asked, (std::vector<std::int32_t>{kFloorCells, 0}));
}

TEST_F(called_units, a_dead_or_object_target_calls_nobody)
{
    use_skill_rows({row_of(kCall, 13, {2})});
    // The row asks for two units, but a target at 0 HP brings neither a spawn nor a line.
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
    // Facings come in whole rounds of eight, so a count of 9 gives 16 and a count of 17 gives 24.
    for (const facing_case_t c : {facing_case_t{0, 0}, {1, 8}, {8, 8}, {9, 16}, {17, 24}}) {
        SCOPED_TRACE(c.count);
        Xorshift::xorshift_t<64> engine;
        engine.set_state(0x123456789ULL);
        std::vector<std::int32_t> facings = logic::summon_facings(c.count, engine);
        ASSERT_EQ(facings.size(), c.size);
        std::sort(facings.begin(), facings.end());
        // Once sorted, each direction must appear once per round. With 16 facings, places 0 and 1
        // hold direction 0, places 2 and 3 direction 1, and so on. A count of 0 never enters the
        // loop, so nothing is divided by zero.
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
    // A second engine starts from the goblin's earlier state and takes one step. Equal states show
    // that two units cost no more than a single draw.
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
        // The aimed goblin is entry 0 of the order, so the summoned units start at 1.
        EXPECT_EQ(run->hit_state_of(i + 1), logic::kHit);
    }
    EXPECT_EQ(ops_.spawns.front().level, goblin->level());
    // The entry number depends on the kind of call: 5 for this summon, 1 for the call for help, 2
    // for the ring pack and 0 for bombs.
    for (const auto* actor : suborders_of<act::add_actor_t>(run->order))
        EXPECT_EQ(actor->entry, 5);
    EXPECT_EQ(kind4_lines(run->order).size(), 1u);
}

TEST_F(called_units, a_summon_refuses_before_any_change_or_draw)
{
    // Each case breaks one condition. In the second the limit of 2 equals the two goblins already
    // alive, which leaves no room for another.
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
        // The engine is compared as well, since a refusal that had already drawn would shift later
        // picks.
        EXPECT_EQ(goblin->ai().pick_engine.state(), engine_before);
        EXPECT_TRUE(ops_.spawns.empty());
        EXPECT_TRUE(kind4_lines(run->order).empty());
    }
}

TEST_F(called_units, a_summon_count_past_the_floor_places_no_more_than_its_cells)
{
    use_skill_rows({row_of(kSummon, 77, {kGoblin, 0x7fffffff})});
    use_skill(kSummon, *goblin, {goblin.get()});
    // An upper bound, not an exact number: how many are placed depends on the cells that are free.
    EXPECT_LE(ops_.spawns.size(), static_cast<std::size_t>(kFloorCells));
    EXPECT_FALSE(ops_.spawns.empty());
}

// An answer of -1 marks the case that is decided by a draw and worked out in the loop.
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
    // Two goblins are alive. The chance runs from P5 at the limit to P6 with nobody alive, so with
    // a limit of 4 it lies midway: 0 and 2 give 1, which is sure, and 0.25 and 0.75 give 0.5,
    // which has to be drawn.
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
        // A copy, so drawing from it leaves the goblin's engine alone. It steps only in the case
        // that draws, and the states are then compared in every case.
        Xorshift::xorshift_t<64> expected_engine = goblin->ai().action_engine;
        std::int32_t expected = c.answer;
        if (c.draws)
            expected = 0.5 > canonical_double(expected_engine) ? logic::kAiGood : logic::kAiNotGood;
        EXPECT_EQ(logic::z_summon_ai_test(*goblin, *hero, row, 0), expected);
        EXPECT_EQ(goblin->ai().action_engine.state(), expected_engine.state());
    }
    // With both goblins down the limit of 0 no longer matters, although the same limit refused
    // while they lived.
    goblin->set_stored_hp(0.0, false);
    second_goblin->set_stored_hp(0.0, false);
    EXPECT_EQ(logic::z_summon_ai_test(*goblin, *hero, row_of(kSummon, 77, {kGoblin, 4, 0}), 0), logic::kAiGood)
        << "nobody live: yes whatever the chances";
}

// A bombs value of 0 means that no exact number is expected, just no more than the floor has
// cells.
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
        // The list of spawns grows from case to case, so the earlier ones are subtracted.
        const std::size_t spawns_before = ops_.spawns.size();
        const auto run = use_skill(kBombs, *goblin, {});
        // One step covers the whole drop, whether it leaves one bomb or fills the floor.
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
            // Directions count clockwise in eighths from north at 0, so 4 is south.
            EXPECT_EQ(spawn.facing, 4);
            EXPECT_EQ(spawn.level_mode, 0);
            // The bomb is spawned without a level given by the drop.
            EXPECT_EQ(spawn.level, stratum::kMissing);
            EXPECT_FALSE(spawn.no_presentation);
            EXPECT_NE(spawn.counter, nullptr);
        }
        for (const auto* actor : suborders_of<act::add_actor_t>(run->order))
            EXPECT_EQ(actor->entry, 0);
        // One line for the use however many bombs fell; it names the user in its side's colour and
        // then the bomb.
        EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#157 [ff8000]Goblin[] Bomb"}));
    }
}

TEST_F(called_units, the_nearest_ring_fills_first_and_a_missing_bomb_record_drops_nothing)
{
    // One bomb with a last word of 2; it has to land within two cells of the goblin.
    use_skill_rows({row_of(kBombs, 45, {kBomb, 1, 1, 0, 2})});
    use_skill(kBombs, *goblin, {});
    ASSERT_EQ(ops_.spawns.size(), 1u);
    EXPECT_LE(point_distance(ops_.spawns.front().cell, goblin->area().lo), 2);

    // An id the unit table does not hold. The lookup comes before the draw, so the placing word
    // stays put, no bomb is added to the one above, and the order gets no drops.
    use_skill_rows({row_of(kBombs, 45, {0x21777777, 1, 1})});
    const std::uint32_t word_before = placing_word();
    const auto run = use_skill(kBombs, *goblin, {});
    EXPECT_EQ(placing_word(), word_before);
    EXPECT_EQ(ops_.spawns.size(), 1u);
    EXPECT_FALSE(run->order.drops);
}

TEST_F(called_units, the_drop_names_a_user_of_neither_side_without_colour)
{
    // The last argument gives the unit no side. It has the same name as the goblin, so the line
    // differs from the hostile one only in its empty colour.
    const auto neutral = enemy_at({9, 3}, kGoblin, 0);
    use_skill_rows({row_of(kBombs, 45, {kBomb, 1, 1})});
    const auto run = use_skill(kBombs, *neutral, {});
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#157 []Goblin[] Bomb"}));
}

TEST_F(called_units, the_drop_ai_counts_live_hostile_objects_against_the_limit)
{
    // Word 3 is the limit. It may be reached but not passed: two live bombs are too many for 1 and
    // still acceptable for 2.
    const info::skillinf_t at_one = row_of(kBombs, 45, {kBomb, 1, 1, 1});
    const info::skillinf_t at_two = row_of(kBombs, 45, {kBomb, 1, 1, 2});
    // Two live goblins stand on the floor already, but they are not objects and so do not count.
    EXPECT_EQ(logic::take_bomb_ai_test(*goblin, *hero, at_one, 0), logic::kAiGood);
    enemy_at({1, 6}, kBomb);
    enemy_at({3, 6}, kBomb);
    // Placed without a side. If it counted, three objects would pass the limit of 2 and the last
    // answer would change.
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

// The level is base plus floor, times the factor, rounded and then held to 1 to 99. So 3 x 0.5 =
// 1.5 gives 2, 5 x 0.5 = 2.5 also gives 2, and (-2 + 9) x 0.5 = 3.5 gives 4. The last case passes
// the range of a 32-bit integer before it is cut to 99.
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
    // Word 1 is the base level, word 2 the number of units, word 3 the limit the AI test reads,
    // and the float in word 5 the level factor.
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
    // Counted once for the use, not once for each of the three units.
    EXPECT_EQ(goblin->ai().e_summon_count, 1);
    EXPECT_EQ(spawned().size(), 3u);
    // This pack sets fresh entry flags, unlike the summon of kind 77 and the ring pack, which
    // leave them at 0.
    for (const unit::npc_unit_t* unit : spawned())
        EXPECT_EQ(unit->ai_if_made()->entry_flags, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(kind4_lines(run->order).size(), 1u);
}

TEST_F(called_units, the_pack_deck_follows_the_summon_count)
{
    // The key 50331827 is kPack in decimal. It has two decks, the first with the goblin alone and
    // the second with the bomb alone, so the spawned ids show which deck was used.
    folder_.write("btParam", text_document(R"({"50331827": {"deliverable": [{"1": [553648385]}, {"1": [16777584]}]}})"));
    set_bt_param(nullptr);
    // A P0 of -1 stands for the deck in place of a unit id.
    info::skillinf_t row = row_of(kPack, 41, {-1, 3, 2, 0x7fffffff, 2});
    put_float(row, 5, 1.0f);
    use_skill_rows({row});
    const std::uint64_t engine_before = goblin->ai().pick_engine.state();
    use_skill(kPack, *goblin, {goblin.get()});
    Xorshift::xorshift_t<64> stepped;
    stepped.set_state(engine_before);
    stepped.discard(1);
    EXPECT_EQ(goblin->ai().pick_engine.state(), stepped.state());
    // The first use raised the summon count to 1, so this one takes the second deck.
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
    // The hero is the user here and the goblin merely the target, so the goblin's summon count
    // must stay at 0.
    const auto refused = use_skill(kPack, *hero, {goblin.get()});
    EXPECT_EQ(placing_word(), word_before) << "refused before any draw";
    EXPECT_TRUE(ops_.spawns.empty());
    EXPECT_TRUE(kind4_lines(refused->order).empty());
    EXPECT_EQ(goblin->ai().e_summon_count, 0);

    // Unlike the refusal above, this use is accepted and then finds no record for its id.
    use_skill_rows({row_of(kPack, 41, {0x21777777, 3, 2})});
    const auto empty = use_skill(kPack, *goblin, {goblin.get()});
    EXPECT_TRUE(ops_.spawns.empty());
    EXPECT_TRUE(kind4_lines(empty->order).empty());
    EXPECT_EQ(goblin->ai().e_summon_count, 1) << "counted even when nobody comes";
}

TEST_F(called_units, the_pack_ai_counts_live_hostiles_against_the_limit)
{
    // Two goblins are alive. The answer turns to no only when they outnumber the limit, so a limit
    // of 2 still allows the pack and 1 does not.
    EXPECT_EQ(logic::e_summon_ai_test(*goblin, *hero, row_of(kPack, 41, {kGoblin, 3, 2, 0x7fffffff}), 0), logic::kAiGood);
    EXPECT_EQ(logic::e_summon_ai_test(*goblin, *hero, row_of(kPack, 41, {kGoblin, 3, 2, 1}), 0), logic::kAiNotGood);
    EXPECT_EQ(logic::e_summon_ai_test(*goblin, *hero, row_of(kPack, 41, {kGoblin, 3, 2, 2}), 0), logic::kAiGood);
}

struct ring_case_t {
    std::string name;
    stratum::both_edge_t area;
    std::int32_t facing;
    std::vector<logic::ring_entry_t> ring;
};

TEST_F(called_units, the_ring_runs_from_the_facing_outwards_the_counter_clockwise_side_first)
{
    // The upper corner lies outside the area, so {5, 5} to {6, 6} is a single cell with eight
    // cells around it.
    const stratum::both_edge_t cell{{5, 5}, {6, 6}};
    // The number beside each cell is how many eighths of a turn it lies from the facing: 0 in
    // front, 4 behind. Facing north, {4, 4} comes before {6, 4}, as the counter-clockwise side
    // goes first. Without a facing the number is -1.
    const std::vector<ring_case_t> cases = {
        {"facing north", cell, 0,
         {{{5, 4}, 0}, {{4, 4}, 1}, {{6, 4}, 1}, {{4, 5}, 2}, {{6, 5}, 2}, {{4, 6}, 3}, {{6, 6}, 3}, {{5, 6}, 4}}},
        {"facing east", cell, 2,
         {{{6, 5}, 0}, {{6, 4}, 1}, {{6, 6}, 1}, {{5, 4}, 2}, {{5, 6}, 2}, {{4, 4}, 3}, {{4, 6}, 3}, {{4, 5}, 4}}},
        {"no facing: row by row", cell, 8,
         {{{4, 4}, -1}, {{5, 4}, -1}, {{6, 4}, -1}, {{4, 5}, -1}, {{6, 5}, -1}, {{4, 6}, -1}, {{5, 6}, -1}, {{6, 6}, -1}}},
    };
    for (const ring_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(logic::summon_ring(c.area, c.facing), c.ring);
    }
    // An area of two by two cells has 4 x 4 - 2 x 2 = 12 cells around it. Both cells in front come
    // before the corners, and of the corners the counter-clockwise one is first.
    const std::vector<logic::ring_entry_t> large = logic::summon_ring({{5, 5}, {7, 7}}, 0);
    ASSERT_EQ(large.size(), 12u);
    EXPECT_EQ(large[0].cell, (stratum::horizontal_t{5, 4}));
    EXPECT_EQ(large[1].cell, (stratum::horizontal_t{6, 4}));
    EXPECT_EQ(large[2].cell, (stratum::horizontal_t{4, 4}));
    EXPECT_EQ(large[3].cell, (stratum::horizontal_t{7, 4}));
}

TEST_F(called_units, a_ring_pack_comes_from_the_floor_list_facing_away_from_its_summoner)
{
    // A float near these ids holds multiples of 64 only. 0x21777740 is one, so it survives as an
    // id, but no unit has it.
    use_summon_list({static_cast<float>(kListed), static_cast<float>(0x21777740), static_cast<float>(kGoblin)});
    summoner_in_the_field();
    // The count starts at 0 and the flag as set, so that both changes made by the use can be seen.
    set_summon_count(dungeon_instance().for_update(), 0);
    set_summon_flag(dungeon_instance().for_update(), true);
    // P0 asks for three units and P1 opens the first two entries of the list. The goblin is third
    // and must not appear, so kListed has to come three times.
    use_skill_rows({row_of(kRingPack, 73, {3, 2, 4})});
    const std::uint64_t engine_before = goblin->ai().pick_engine.state();
    const auto run = use_skill(kRingPack, *goblin, {goblin.get()});
    Xorshift::xorshift_t<64> stepped;
    stepped.set_state(engine_before);
    stepped.discard(1);
    EXPECT_EQ(goblin->ai().pick_engine.state(), stepped.state()) << "one step per use";
    EXPECT_EQ(summon_count(dungeon_instance().get()), 1);
    EXPECT_FALSE(summon_flag(dungeon_instance().get()));
    ASSERT_EQ(ops_.spawns.size(), 3u);
    // The goblin stands at {5, 6} facing north. The cell in front is filled first, then the one to
    // its left, then the one to its right.
    const std::vector<stratum::horizontal_t> cells{{5, 5}, {4, 5}, {6, 5}};
    // Each unit looks outwards from the summoner: 0 is north, 7 north-west and 1 north-east.
    const std::vector<std::int32_t> facings{0, 7, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        const unit_spawn_t& spawn = ops_.spawns[i];
        EXPECT_EQ(spawn.record->id, kListed) << "the first two entries of the list, one of them missing";
        EXPECT_EQ(spawn.cell, cells[i]);
        EXPECT_EQ(spawn.facing, facings[i]);
        EXPECT_EQ(spawn.level_mode, 1);
        EXPECT_EQ(spawn.level, goblin->level());
        EXPECT_EQ(run->hit_state_of(i + 1), logic::kHit);
    }
    for (const auto* actor : suborders_of<act::add_actor_t>(run->order))
        EXPECT_EQ(actor->entry, 2);
    for (const unit::npc_unit_t* unit : spawned())
        EXPECT_EQ(unit->ai_if_made()->entry_flags, (std::array<std::uint8_t, 4>{})) << "a ring pack keeps them";
    EXPECT_EQ(kind4_lines(run->order).size(), 1u);
}

TEST_F(called_units, a_ring_pack_larger_than_the_ring_walks_it_again_and_stops_at_the_floor)
{
    use_summon_list({static_cast<float>(kListed)});
    summoner_in_the_field();
    // Ten units for a ring of eight cells, so the ninth and tenth are placed at the first two
    // cells again.
    use_skill_rows({row_of(kRingPack, 73, {10, 1})});
    use_skill(kRingPack, *goblin, {goblin.get()});
    ASSERT_EQ(ops_.spawns.size(), 10u);
    EXPECT_EQ(ops_.spawns[8].cell, ops_.spawns[0].cell);
    EXPECT_EQ(ops_.spawns[9].cell, ops_.spawns[1].cell);

    // Cleared because the list still holds the ten spawns from above.
    ops_.spawns.clear();
    use_skill_rows({row_of(kRingPack, 73, {0x7fffffff, 1})});
    use_skill(kRingPack, *goblin, {goblin.get()});
    // An exact number this time: the ring is walked until 96 units have been asked for.
    EXPECT_EQ(ops_.spawns.size(), static_cast<std::size_t>(kFloorCells));
}

TEST_F(called_units, a_ring_pack_without_a_list_draws_from_the_enemy_pool)
{
    std::int32_t draws = 0;
    // Odd draws give an id without a record and even draws give the goblin, so two units take four
    // draws.
    logic::enemy_pool_pick_link() = [&draws] { return ++draws % 2 == 0 ? kGoblin : 0x21777777; };
    // A list with no values leaves nothing to pick from, which sends the pack to the pool.
    use_summon_list({});
    summoner_in_the_field();
    use_skill_rows({row_of(kRingPack, 73, {2, 1})});
    use_skill(kRingPack, *goblin, {goblin.get()});
    EXPECT_EQ(draws, 4) << "until two records came";
    ASSERT_EQ(ops_.spawns.size(), 2u);
    EXPECT_EQ(ops_.spawns[0].record->id, kGoblin);
}

TEST_F(called_units, summon_list_values_no_id_can_be_bring_nobody)
{
    // None of these fits a 32-bit integer, and C++ leaves such a conversion undefined, so they
    // have to be sorted out before any cast. P1 is 4 below, which opens all four entries.
    use_summon_list({std::numeric_limits<float>::quiet_NaN(), 1.0e20f, -1.0e20f, std::numeric_limits<float>::infinity()});
    summoner_in_the_field();
    use_skill_rows({row_of(kRingPack, 73, {3, 4})});
    set_summon_count(dungeon_instance().for_update(), 0);
    const auto run = use_skill(kRingPack, *goblin, {goblin.get()});
    EXPECT_TRUE(ops_.spawns.empty());
    EXPECT_TRUE(kind4_lines(run->order).empty());
    // The floor counts the pack even though nobody came.
    EXPECT_EQ(summon_count(dungeon_instance().get()), 1);
}

// One use of the ring pack with the count and the flag that must be found afterwards.
struct ring_refusal_t {
    std::string name;
    bool hero_user;
    bool dead_target;
    std::int32_t count_after;
    bool flag_after;
};

TEST_F(called_units, a_ring_pack_refuses_a_user_that_is_no_npc_before_any_change)
{
    const std::vector<ring_refusal_t> cases = {
        {"the player as the user: nothing changes", true, false, 0, true},
        {"a dead target: nothing changes", false, true, 0, true},
        {"nobody to bring: the floor counts the pack all the same", false, false, 1, false},
    };
    use_summon_list({});
    use_skill_rows({row_of(kRingPack, 73, {3, 1})});
    for (const ring_refusal_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since the last one raises the count and clears the flag.
        set_summon_count(dungeon_instance().for_update(), 0);
        set_summon_flag(dungeon_instance().for_update(), true);
        // Also revives the goblin that the dead-target case left at 0 HP.
        second_goblin->set_stored_hp(c.dead_target ? 0.0 : 200.0, false);
        const std::uint64_t engine_before = goblin->ai().pick_engine.state();
        // The cast gives both branches the common type unit_t, which the conditional needs to
        // yield a reference to either.
        const auto run = use_skill(kRingPack, c.hero_user ? static_cast<unit::unit_t&>(*hero) : *goblin,
                                   {second_goblin.get()});
        EXPECT_EQ(summon_count(dungeon_instance().get()), c.count_after);
        EXPECT_EQ(summon_flag(dungeon_instance().get()), c.flag_after);
        EXPECT_EQ(goblin->ai().pick_engine.state(), engine_before);
        EXPECT_TRUE(ops_.spawns.empty());
        EXPECT_TRUE(kind4_lines(run->order).empty());
    }
}

struct ring_level_case_t {
    std::string name;
    std::int32_t level;
    std::uint32_t sides;
    std::int32_t pack_level;
};

TEST_F(called_units, a_ring_pack_level_takes_off_the_difficulty_offset_and_the_summoned_kinds_share)
{
    // Sets btConfig 119 to 3, the amount taken off for the summoned and variant kinds.
    use_config({{119, 3}});
    info::difficultyinf_t difficulty = rothmel::test::blank<info::difficultyinf_t>();
    // Each step pairs the floor it reaches with the levels it takes off; row 0 is the ordinary
    // table and row 1 the bosses'. On floor 3 the step {2, 9} falls short and {5, 2} applies, so
    // 10 becomes 8. The boss loses 4 and gets 6, a summoned kind gets 8 - 3 = 5, and 2 - 2 - 3 is
    // raised to 1.
    difficulty.level_steps[0][0] = {2, 9};
    difficulty.level_steps[0][1] = {5, 2};
    difficulty.level_steps[1][0] = {5, 4};
    system_.difficulty = &difficulty;
    system_.floor_number = 3;
    const std::vector<ring_level_case_t> cases = {
        {"the first step that reaches the floor", 10, 0x0100, 8},
        {"the bosses' table", 10, 0x0200, 6},
        {"a summoned kind gives up btConfig 119 too", 10, 0x0500, 5},
        {"a variant kind too", 10, 0x0900, 5},
        {"never below 1", 2, 0x0500, 1},
    };
    for (const ring_level_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto summoner = make_enemy(kGoblin, c.level, c.sides, {5, 7});
        EXPECT_EQ(logic::y_summon_level(*summoner, system_), c.pack_level);
        system_.remove_unit(summoner->serial);
    }
    // The record is a local of this test, so the system must not keep its address.
    system_.difficulty = nullptr;
}

struct ring_chance_case_t {
    std::string name;
    double hp;
    bool no_valet_floor;
    std::int32_t packs;
    bool companion_summoned;
    float middle;
    float low;
    std::int32_t answer;
};

TEST_F(called_units, the_ring_pack_ai_comes_once_a_floor_and_by_the_hp_left)
{
    const std::int32_t good = logic::kAiGood, no = logic::kAiNotGood;
    // The goblin has 200 HP at most. At two thirds or more the answer is no, from there down to
    // and including one third the middle chance holds, and below that the low one. The chances
    // here are 0 or 1, so no case needs a draw. A summoned companion skips the chances, but not
    // the floor's own refusals.
    const std::vector<ring_chance_case_t> cases = {
        {"a companion was summoned: at once", 200.0, false, 0, true, 0.0f, 0.0f, good},
        {"not on a floor without companions", 10.0, true, 0, true, 1.0f, 1.0f, no},
        {"not once the floor saw a pack", 10.0, false, 1, true, 1.0f, 1.0f, no},
        {"not with two thirds left", 200.0 * 2 / 3, false, 0, false, 1.0f, 1.0f, no},
        {"a third left takes the middle chance", 200.0 / 3, false, 0, false, 1.0f, 0.0f, good},
        {"below a third the low chance", 50.0, false, 0, false, 0.0f, 1.0f, good},
        {"a chance of none", 50.0, false, 0, false, 1.0f, 0.0f, no},
    };
    for (const ring_chance_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        goblin->set_stored_hp(c.hp, false);
        logic::no_valet_floor() = c.no_valet_floor ? 1 : 0;
        set_summon_count(dungeon_instance().for_update(), c.packs);
        set_summon_flag(dungeon_instance().for_update(), c.companion_summoned);
        info::skillinf_t row = row_of(kRingPack, 73, {3, 1});
        put_float(row, 5, c.middle);
        put_float(row, 6, c.low);
        const std::uint64_t engine_before = goblin->ai().action_engine.state();
        EXPECT_EQ(logic::y_summon_ai_test(*goblin, *hero, row, 0), c.answer);
        EXPECT_EQ(goblin->ai().action_engine.state(), engine_before) << "a sure answer draws nothing";
    }
    // Shared by the whole program and not reset by the fixture's TearDown, so it is put back here.
    logic::no_valet_floor() = 0;
    // 100 of 200 HP lies in the middle band. The flag is cleared next, because a summoned
    // companion would give a yes before the chance of 0.5 is drawn.
    goblin->set_stored_hp(100.0, false);
    set_summon_flag(dungeon_instance().for_update(), false);
    info::skillinf_t row = row_of(kRingPack, 73, {3, 1});
    put_float(row, 5, 0.5f);
    Xorshift::xorshift_t<64> expected = goblin->ai().action_engine;
    // Worked out on the copy before the call. The draw moves the copy one step, and the goblin's
    // engine must then stand at the same state.
    const std::int32_t answer = 0.5 > canonical_double(expected) ? good : no;
    EXPECT_EQ(logic::y_summon_ai_test(*goblin, *hero, row, 0), answer);
    EXPECT_EQ(goblin->ai().action_engine.state(), expected.state());
}

}  // namespace called_units_test

}  // namespace rothmel::battle::test
