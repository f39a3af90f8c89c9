// The controllers' saved records: what a save and a load keep, what a load changes on purpose,
// records of another version or with bad elements, and the unit saver carrying both keys.
#include "battle/logic/controller_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/unit/object_restore.h"
#include "battle/unit/saved_record.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::logic {
namespace {

using bytes_t = std::vector<std::uint8_t>;

// k = 0 leaves no remainder for any modulus, so the engines take zero steps on load and come back
// with the states saved.
double clock_at_zero() { return 0.0; }
double clock_at_k_1234() { return 123.45; }  // k = 1234

// A parsed root array, with the bytes its scalars point into.
struct parsed_t {
    bytes_t bytes;
    document_value_t root;
    // Dereferenced without a check: the root has to be an array, which parsed() ensures by opening
    // a root array before `write` runs.
    const document_value_t::array_t& elements() const { return *root.as_array(); }
};

std::unique_ptr<parsed_t> parsed(const std::function<void(tagged_writer_t&)>& write)
{
    // Built in place on the heap and handed on by pointer. Copying the struct would give the
    // copy's `bytes` a new buffer while the scalars in its `root` could still point into the old
    // one.
    auto out = std::make_unique<parsed_t>();
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    write(root);
    // The buffer is filled here, so its address and size may be taken for the parse only
    // afterwards.
    root.finish(out->bytes);
    const std::uint8_t* cursor = out->bytes.data();
    parse_tagged_document(out->root, cursor, out->bytes.data() + out->bytes.size(), false);
    return out;
}

class ControllerRecord : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // Tests that want the engines advanced replace this clock themselves, after their setup;
        // TearDown clears whichever one is installed.
        install_controller_clock(clock_at_zero);
    }
    void TearDown() override
    {
        install_controller_clock(nullptr);
        unit_fixture::TearDown();
    }

    // Every saved field away from its initial value.
    static void fill(ai_t& ai)
    {
        ai.moved = ai.acted = ai.passed = ai.held = ai.passed_round = ai.updated_once = true;
        ai.party_moved = ai.has_stolen = ai.no_extra_action = ai.arrival_mark = ai.presentation_flag = true;
        ai.slow_phase = -1;
        ai.goal_cell = 77;
        ai.move_engine.set_state(0x1111222233334444ull);
        ai.pick_engine.set_state(0x55);
        // The states use both 32-bit halves. This one has its top bit set and the next has an
        // empty low half, so a state cut to 32 bits, which would turn 0x0000000100000000 into 0,
        // fails the comparison.
        ai.action_engine.set_state(0xFFFFFFFF00000001ull);
        ai.skill_engine.set_state(0x0000000100000000ull);
        ai.attack_engine = std::make_unique<Xorshift::xorshift_t<64>>();
        ai.attack_engine->set_state(0xABCDEF0123456789ull);
        ai.engine = std::make_shared<Xorshift::xorshift_t<64>>();
        ai.engine->set_state(9);
        ai.exit_memory = {30, 31, 32};
        // The -1 sits between two cells on purpose: the history keeps it, whereas the search cells
        // drop it on load.
        ai.history = {5, -1, 6};
        ai.last_skill = 0x22000010;
        ai.wander_steps = 99;
        ai.ai_mode = 2;
        ai.chase_turns = 15;
        ai.drift = -12;
        // The largest 32-bit value. Together with 40000, -32768 and the flags with bit 31 set
        // further down, it shows a field that is narrowed or loses its sign on the way.
        ai.attack_count = 2147483647;
        ai.loot_turns = 10;
        ai.kind79_state = 1;
        ai.listed_id_roll = std::make_unique<listed_id_roll_t>();
        ai.listed_id_roll->state.set_state(0x123456789ull);
        ai.listed_id_roll->id = test::kSpeaker;
        ai.cooldown_turns = 3;
        ai.distinct_count = -1;
        ai.distinct_last = -5;
        ai.turn_stamp_a = -1;
        ai.turn_stamp_b = 40000;
        ai.y_summon_count = 2;
        ai.search_cells = {4, 7};
        ai.history_reset_turn = 12;
        ai.history_reset_at = -32768;
        ai.leader_cell = 33;
        ai.traps_set = 1;
        ai.e_summon_count = 6;
        // The ids are saved only while this is set, so it has to go with the list below.
        ai.seen_ids_enabled = true;
        ai.seen_ids = {-3, 8, 0x21000101};
        ai.result_flags = 0x80000001u;
        ai.last_back_step_turn = 70;
        ai.seen_target.set(12, 3, 40);
        // These are the values of a target that is not set, cell -1 and turn -2; after the load
        // is_set() must still be false.
        ai.seen_enemy.set(-1, -1, -2);
        ai.blind_turn = 41;
    }

    static std::shared_ptr<ai_t> reloaded(const ai_t& ai)
    {
        // The named record keeps the bytes alive through the load. It is gone when the controller
        // is returned, so a loaded controller must not refer to the record's memory.
        const auto record = parsed([&](tagged_writer_t& root) { ai.save(root); });
        return ai_t::load(record->elements());
    }
};

TEST_F(ControllerRecord, AnNpcControllerComesBackWithItsFieldsAndKind79Renewed)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    ai_t& saved = enemy->ai();
    fill(saved);
    const std::shared_ptr<ai_t> ai = reloaded(saved);

    EXPECT_TRUE(ai->moved && ai->acted && ai->passed && ai->held && ai->passed_round && ai->updated_once);
    EXPECT_TRUE(ai->party_moved && ai->has_stolen && ai->no_extra_action && ai->arrival_mark && ai->presentation_flag);
    EXPECT_EQ(-1, ai->slow_phase);
    EXPECT_EQ(77, ai->goal_cell);
    EXPECT_EQ(saved.move_engine.state(), ai->move_engine.state());
    EXPECT_EQ(saved.pick_engine.state(), ai->pick_engine.state());
    EXPECT_EQ(saved.action_engine.state(), ai->action_engine.state());
    EXPECT_EQ(saved.skill_engine.state(), ai->skill_engine.state());
    // An ASSERT rather than an EXPECT, because the next lines dereference both pointers.
    ASSERT_TRUE(ai->attack_engine && ai->engine);
    EXPECT_EQ(saved.attack_engine->state(), ai->attack_engine->state());
    EXPECT_EQ(9u, ai->engine->state());
    EXPECT_EQ(saved.exit_memory, ai->exit_memory);
    EXPECT_EQ(saved.history, ai->history);
    EXPECT_EQ(0x22000010, ai->last_skill);
    EXPECT_EQ(99, ai->wander_steps);
    EXPECT_EQ(2, ai->ai_mode);
    EXPECT_EQ(15, ai->chase_turns);
    EXPECT_EQ(-12, ai->drift);
    EXPECT_EQ(2147483647, ai->attack_count);
    EXPECT_EQ(10, ai->loot_turns);
    EXPECT_EQ(2, ai->kind79_state);  // saved as 1
    ASSERT_TRUE(ai->listed_id_roll);
    EXPECT_EQ(0x123456789ull, ai->listed_id_roll->state.state());
    EXPECT_EQ(test::kSpeaker, ai->listed_id_roll->id);
    EXPECT_EQ(3, ai->cooldown_turns);
    EXPECT_EQ(-1, ai->distinct_count);
    EXPECT_EQ(-5, ai->distinct_last);
    EXPECT_EQ(-1, ai->turn_stamp_a);
    EXPECT_EQ(40000, ai->turn_stamp_b);
    EXPECT_EQ(2, ai->y_summon_count);
    EXPECT_EQ(saved.search_cells, ai->search_cells);
    EXPECT_EQ(12, ai->history_reset_turn);
    EXPECT_EQ(-32768, ai->history_reset_at);
    EXPECT_EQ(33, ai->leader_cell);
    EXPECT_EQ(1, ai->traps_set);
    EXPECT_EQ(6, ai->e_summon_count);
    EXPECT_TRUE(ai->seen_ids_enabled);
    EXPECT_EQ(saved.seen_ids, ai->seen_ids);
    EXPECT_EQ(0x80000001u, ai->result_flags);
    EXPECT_EQ(70, ai->last_back_step_turn);
    EXPECT_EQ(12, ai->seen_target.cell);
    EXPECT_EQ(3, ai->seen_target.target);
    EXPECT_EQ(40, ai->seen_target.turn);
    EXPECT_FALSE(ai->seen_enemy.is_set());
    EXPECT_EQ(-2, ai->seen_enemy.turn);
    EXPECT_EQ(41, ai->blind_turn);
    // The evasive steps set themselves up again at the first act.
    EXPECT_TRUE(ai->side_step.pending_setup && ai->back_step.pending_setup);
    // Neither step's data is in the record; pending_setup stands in for it, so a load leaves the
    // pointers null.
    EXPECT_FALSE(ai->side_step.data || ai->back_step.data);
}

TEST_F(ControllerRecord, Kind79StatesComeBackDoubledInSign)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    // The load keeps the sign and sets the size to 2; it does not multiply. 1 becomes 2 and -1
    // becomes -2, but a saved 2 stays 2, so saving and loading again changes nothing more.
    for (const auto& [saved, loaded] : {std::pair{1, 2}, std::pair{-1, -2}, std::pair{0, 0}, std::pair{2, 2}}) {
        enemy->ai().kind79_state = saved;
        EXPECT_EQ(loaded, reloaded(enemy->ai())->kind79_state) << saved;
    }
}

TEST_F(ControllerRecord, AbsentPartsLoadAbsent)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    ai_t& saved = enemy->ai();
    saved.search_cells.clear();
    saved.seen_ids = {5};  // not enabled: not saved
    const std::shared_ptr<ai_t> ai = reloaded(saved);
    // The optional engines and the listed roll are null in a new controller, and the load must
    // keep them null instead of making ones with a default state.
    EXPECT_FALSE(ai->attack_engine);
    EXPECT_FALSE(ai->engine);
    EXPECT_FALSE(ai->listed_id_roll);
    EXPECT_TRUE(ai->search_cells.empty());
    EXPECT_TRUE(ai->seen_ids.empty());
    EXPECT_FALSE(ai->seen_target.is_set());
    EXPECT_EQ(-1, ai->seen_target.cell);
    EXPECT_EQ(-2, ai->seen_target.turn);
}

// A record of the saved form with some elements replaced by what the case writes.
struct element_case_t {
    const char* name;
    // Position in the NPC record, counted from the version at 0. The indexes in the cases below
    // follow the order in which save() writes.
    std::size_t index;
    // Has to write at least one value: the first one written takes the element's place and further
    // ones are ignored.
    std::function<void(tagged_writer_t&)> write;
    std::function<void(const ai_t&)> check;
};

TEST_F(ControllerRecord, ElementsAreReadByTheirRulesAndListsKeptWithinTheirLimits)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    // The inner lambda holds its own copy of `values`, since it runs in the loop further down,
    // long after this call has returned.
    const auto ints = [](std::vector<std::int32_t> values) {
        return [values](tagged_writer_t& w) {
            tagged_writer_t list = w.begin_array();
            for (const std::int32_t v : values)
                list.put_int(v);
        };
    };
    // Lists over their limit keep their first entries, not their latest: the history values 1 to
    // 10 load as 1 to 8. An unreadable state is treated by the engine it belongs to: the move
    // engine, which is always there, takes the default state, while the optional attack engine
    // stays absent.
    const element_case_t cases[] = {
        {"search cells skip -1", 36, ints({4, -1, 7}),
         [](const ai_t& ai) { EXPECT_EQ((cell_list_t{4, 7}), ai.search_cells); }},
        {"search cells keep 4", 36, ints({1, 2, 3, 4, 5, 6}),
         [](const ai_t& ai) { EXPECT_EQ((cell_list_t{1, 2, 3, 4}), ai.search_cells); }},
        {"history keeps 8", 9, ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         [](const ai_t& ai) { EXPECT_EQ((cell_list_t{1, 2, 3, 4, 5, 6, 7, 8}), ai.history); }},
        {"history -1 stays", 9, ints({-1}), [](const ai_t& ai) { EXPECT_EQ((cell_list_t{-1}), ai.history); }},
        {"exit memory keeps 5", 8, ints({9, 8, 7, 6, 5, 4, 3}),
         [](const ai_t& ai) { EXPECT_EQ((cell_list_t{9, 8, 7, 6, 5}), ai.exit_memory); }},
        {"a list that is no array", 8, [](tagged_writer_t& w) { w.put_int(3); },
         [](const ai_t& ai) { EXPECT_TRUE(ai.exit_memory.empty()); }},
        {"an unreadable state takes the default", 6, [](tagged_writer_t& w) { w.put_string("x"); },
         [](const ai_t& ai) { EXPECT_EQ(kLoadedEngineState, ai.move_engine.state()); }},
        {"an unreadable optional state is absent", 11, [](tagged_writer_t& w) { w.put_string("x"); },
         [](const ai_t& ai) { EXPECT_FALSE(ai.attack_engine); }},
        {"a short listed roll", 26, [](tagged_writer_t& w) { w.begin_array().put_uint64(77); },
         [](const ai_t& ai) {
             // The roll is an array of state, then id. With the state alone, the roll still exists
             // and its id is 0.
             ASSERT_TRUE(ai.listed_id_roll);
             EXPECT_EQ(77u, ai.listed_id_roll->state.state());
             EXPECT_EQ(0, ai.listed_id_roll->id);
         }},
        {"seen ids drop 0 and unreadable ones", 44,
         [](tagged_writer_t& w) {
             // Of the three entries, the 0 and the null are dropped one by one; the 6 behind them
             // still loads.
             tagged_writer_t ids = w.begin_array();
             ids.put_int(0);
             ids.put_null();
             ids.put_int(6);
         },
         [](const ai_t& ai) { EXPECT_EQ((std::set<std::int32_t>{6}), ai.seen_ids); }},
        {"short remembered targets", 47, ints({5, 9}),
         [](const ai_t& ai) {
             // Both targets share one flat list that starts with target and turn, unlike set(),
             // which takes the cell first. So {5, 9} fills target 5 and turn 9, and what the list
             // doesn't reach keeps the values of an unset target.
             EXPECT_EQ(5, ai.seen_target.target);
             EXPECT_EQ(9, ai.seen_target.turn);
             EXPECT_EQ(-1, ai.seen_target.cell);
             EXPECT_EQ(-1, ai.seen_enemy.target);
             EXPECT_EQ(-2, ai.seen_enemy.turn);
         }},
        {"a bool of another kind", 1, [](tagged_writer_t& w) { w.begin_array(); },
         [](const ai_t& ai) { EXPECT_FALSE(ai.moved); }},
    };
    const auto original = parsed([&](tagged_writer_t& root) { enemy->ai().save(root); });
    // This goblin has no attack engine, shared engine or listed roll, yet the count is the full
    // 49: an absent part still takes its element, which keeps the indexes above valid for any
    // controller. A newly saved field changes this number.
    ASSERT_EQ(49u, original->elements().size());
    for (const element_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept in a named variable until the check is done, since the element put in may point
        // into its bytes.
        const auto replacement = parsed(c.write);
        document_value_t::array_t elements;
        for (std::size_t i = 0; i < original->elements().size(); ++i)
            elements.push_back(i == c.index ? replacement->elements().front().copy() : original->elements()[i].copy());
        c.check(*ai_t::load(elements));
    }
}

TEST_F(ControllerRecord, AReloadAdvancesTheEnginesByTheClock)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    ai_t& saved = enemy->ai();
    saved.attack_engine = std::make_unique<Xorshift::xorshift_t<64>>();
    saved.attack_engine->set_state(0xABCDEF0123456789ull);
    saved.engine = std::make_shared<Xorshift::xorshift_t<64>>();
    saved.engine->set_state(9);
    // Installed after the engines have their states and before the reload, whose load reads it.
    install_controller_clock(clock_at_k_1234);
    const std::shared_ptr<ai_t> ai = reloaded(saved);
    // Takes the engine by value, so the saved one stays where it was. Each engine steps by k
    // modulo a number of its own: 1234 = 13 * 94 + 12 gives the move engine 12 steps, and 1234 =
    // 11 * 112 + 2 gives the attack engine 2.
    const auto advanced = [](Xorshift::xorshift_t<64> engine, std::uint64_t steps) { return engine.discard(steps).state(); };
    // 1234 mod 13, 19, 23, 29 and 11.
    EXPECT_EQ(advanced(saved.move_engine, 12), ai->move_engine.state());
    EXPECT_EQ(advanced(saved.pick_engine, 18), ai->pick_engine.state());
    EXPECT_EQ(advanced(saved.action_engine, 15), ai->action_engine.state());
    EXPECT_EQ(advanced(saved.skill_engine, 16), ai->skill_engine.state());
    EXPECT_EQ(advanced(*saved.attack_engine, 2), ai->attack_engine->state());
    EXPECT_EQ(9u, ai->engine->state());  // the shared engine is not advanced
}

TEST_F(ControllerRecord, ARecordOfAnotherVersionLoadsTheDefaults)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    fill(enemy->ai());
    const auto record = parsed([&](tagged_writer_t& root) { enemy->ai().save(root); });
    document_value_t::array_t elements;
    // The version 2 replaces element 0 while the other elements stay as filled, so any field that
    // differs from its default below would have been read despite the version.
    const auto two = parsed([](tagged_writer_t& root) { root.put_int(2); });
    elements.push_back(two->elements().front().copy());
    for (std::size_t i = 1; i < record->elements().size(); ++i)
        elements.push_back(record->elements()[i].copy());
    // With a clock that is not zero, the checks also show that the default states are not
    // advanced: the engines must hold exactly kLoadedEngineState.
    install_controller_clock(clock_at_k_1234);
    // One record with its fields behind the version and one that is nothing but the version; both
    // have to end the same way.
    const document_value_t::array_t* candidates[] = {&elements, &two->elements()};
    for (const document_value_t::array_t* candidate : candidates) {
        const std::shared_ptr<ai_t> ai = ai_t::load(*candidate);
        for (const Xorshift::xorshift_t<64>* engine : {&ai->move_engine, &ai->pick_engine, &ai->action_engine, &ai->skill_engine})
            EXPECT_EQ(kLoadedEngineState, engine->state());
        EXPECT_EQ(-1, ai->goal_cell);
        EXPECT_TRUE(ai->history.empty());
        EXPECT_FALSE(ai->attack_engine || ai->listed_id_roll);
        EXPECT_EQ(0, ai->turn_stamp_a);
    }
    // An empty array has no version to read and gives a player controller with its initial values.
    const std::shared_ptr<pc_t> pc = pc_t::load(document_value_t::array_t{});
    EXPECT_EQ(-1, pc->room_exit_cell);
}

TEST_F(ControllerRecord, APlayerControllerComesBackWithoutItsKind79State)
{
    pc_t saved;
    saved.moved = saved.kind27_mark = saved.updated_once = true;
    saved.slow_phase = 1;
    saved.history = {3, -1, 2};
    saved.room_exit_cell = 28;
    saved.engine = std::make_shared<Xorshift::xorshift_t<64>>();
    saved.engine->set_state(0x99);
    saved.history_reset_turn = 4;
    saved.history_reset_at = -32768;
    // Differs from the NPC's rule: a player's state loads as 0, where an NPC's -1 would come back
    // as -2.
    saved.kind79_state = -1;
    saved.command_id = 0x10000082;
    saved.turn_ended = true;
    const auto record = parsed([&](tagged_writer_t& root) { saved.save(root); });
    ASSERT_EQ(12u, record->elements().size());
    const std::shared_ptr<pc_t> pc = pc_t::load(record->elements());
    EXPECT_TRUE(pc->moved && pc->kind27_mark && pc->updated_once);
    EXPECT_EQ(1, pc->slow_phase);
    EXPECT_EQ(saved.history, pc->history);
    EXPECT_EQ(28, pc->room_exit_cell);
    ASSERT_TRUE(pc->engine);
    EXPECT_EQ(0x99u, pc->engine->state());
    EXPECT_EQ(4, pc->history_reset_turn);
    EXPECT_EQ(-32768, pc->history_reset_at);
    EXPECT_EQ(0, pc->kind79_state);
    EXPECT_EQ(0, pc->command_id);  // not saved
    EXPECT_TRUE(pc->turn_ended) << "its next turn end regenerates, as the unsaved one's would";
    EXPECT_EQ(kNotBlind, pc->shown.blind) << "what a new presentation shows";
    // A record of an older save, without the flag, starts the turn ends over.
    std::vector<document_value_t> older;
    // The flag is the last element, so leaving it off copies 11 of the 12. Writing the bound as i
    // + 1 < size() avoids the wrap that size() - 1 has on an empty record.
    for (std::size_t i = 0; i + 1 < record->elements().size(); ++i)
        older.push_back(record->elements()[i].copy());
    EXPECT_FALSE(pc_t::load(older)->turn_ended);
}

TEST_F(ControllerRecord, TheUnitSaverCarriesTheControllersThatExist)
{
    lay_two_rooms();
    auto player = make_player({2, 2});
    player->pc().room_exit_cell = 28;
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {9, 2});
    enemy->ai().goal_cell = 31;
    // Not yet in its loaded form, so that the -2 expected below shows the unit saver going through
    // the controller's own load.
    enemy->ai().kind79_state = -1;
    make_enemy(test::kGoblin, 1, 0x0100, {9, 3});  // never asked for its controller
    std::vector<std::uint8_t> bytes;
    {
        tagged_writer_t root = tagged_writer_t::begin_root_array();
        unit::save_objects(system_, root);
        root.finish(bytes);
    }
    document_value_t saved;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(saved, cursor, bytes.data() + bytes.size(), false);
    // A second system, so nothing found in it can come from the units still standing in the
    // fixture's.
    system_t restored;
    unit::restore_objects(restored, saved);
    ASSERT_EQ(3u, restored.units.size());
    // The checks go by position: they count on the serials running in the order the units were
    // made, the player first, then the goblin with a controller, then the one without.
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [serial, unit] : restored.units)
        units.push_back(unit);
    // Asked through the _if_made calls, which report a controller without creating it. ai() makes
    // one on demand and would hide that the record had none.
    ASSERT_TRUE(units[0]->pc_if_made());
    EXPECT_EQ(28, units[0]->pc_if_made()->room_exit_cell);
    EXPECT_FALSE(units[0]->ai_if_made());
    ASSERT_TRUE(units[1]->ai_if_made());
    EXPECT_EQ(31, units[1]->ai_if_made()->goal_cell);
    EXPECT_EQ(-2, units[1]->ai_if_made()->kind79_state);
    EXPECT_FALSE(units[2]->ai_if_made());
}

}  // namespace
}  // namespace rothmel::battle::logic
