// Enemies' evasive side and back steps: the once-a-turn chance on the shared stream, the unit
// stepped away from, and the back step's conditions.
#include "battle/logic/evasive_steps.h"

#include <gtest/gtest.h>

#include "battle/logic/controller_record.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/document.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/save_document.h"
#include "unit_fixture.h"

namespace rothmel::battle::test {
namespace {

using logic::back_step_t;
using logic::side_step_t;
using stratum::horizontal_t;

//   x: 0 1 2 3 4 5 6 7 8 9 10 11
//   z=1  # A A A # # # # B B B  #
//   z=2  # A A A - - - - B B B  #
//   z=3  # A A A # # # # B B B  #
class EvasiveSteps : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
        system_.turn.current = 5;
    }

    std::shared_ptr<unit::enemy_unit_t> stepper(std::int32_t passive, horizontal_t at)
    {
        auto enemy = make_enemy(kGoblin, 1, 0x0100, at);
        unit::add_passives_of(*enemy, passive, 1.0);
        return enemy;
    }

    // The side-step stream's state as the store keeps it (made from the seed variables).
    static std::uint64_t stream(std::int32_t id) { return engine_cache_entry(std::uint64_t{0xFFFFFFFFu} << 32 | static_cast<std::uint32_t>(id), 0); }
};

// No seed variables: both seed words of stream n are NOT 0 XOR n.
constexpr std::uint64_t seed_of(std::uint32_t n) { return std::uint64_t{~0u ^ n} << 32 | (~0u ^ n); }

std::uint64_t after_draws(std::uint64_t state, std::uint64_t n)
{
    Xorshift::xorshift_t<64> engine;
    engine.set_state(state);
    return engine.discard(n).state();
}

TEST(DirectionAway, PointsFromTheOtherCentreThroughOwn)
{
    const stratum::both_edge_t a{{5, 5}, {6, 6}};
    EXPECT_EQ(-1, logic::direction_away(a, a));
    EXPECT_EQ(4, logic::direction_away(a, {{5, 4}, {6, 5}}));  // the other to the north: south
    EXPECT_EQ(6, logic::direction_away(a, {{6, 5}, {7, 6}}));  // to the east: west
    EXPECT_EQ(7, logic::direction_away(a, {{6, 6}, {7, 7}}));  // to the south-east: north-west
    EXPECT_EQ(-1, logic::direction_away({{4, 4}, {7, 7}}, a));  // same centre, other size
}

TEST_F(EvasiveSteps, RateDecidesAndOnlyTheFirstCallOfATurnDraws)
{
    struct case_t {
        std::int32_t passive;
        bool steps;
    };
    for (const case_t c : {case_t{kSideStepSure, true}, case_t{kSideStepNever, false}}) {
        clear_engine_cache();
        auto self = stepper(c.passive, {2, 2});
        auto player = make_player({1, 1});
        side_step_t step;
        step.refresh(*self);
        ASSERT_TRUE(step.data);
        step.observe(*self, *player);
        EXPECT_EQ(c.steps, step.take_target() == player) << c.passive;
        // Rates of 0 and 1 decide without drawing.
        EXPECT_EQ(seed_of(1), stream(1));
        system_.units.clear();
    }

    auto self = stepper(kSideStepEven, {2, 2});
    auto player = make_player({1, 1});
    side_step_t step;
    step.refresh(*self);
    step.observe(*self, *player);
    // The chance takes two draws.
    const std::uint64_t seed = seed_of(1);
    EXPECT_EQ(after_draws(seed, 2), stream(1));
    const bool first = step.data->triggered;
    step.observe(*self, *player);
    EXPECT_EQ(after_draws(seed, 2), stream(1));
    EXPECT_EQ(first, step.data->triggered);
    system_.turn.current = 6;
    step.observe(*self, *player);
    EXPECT_EQ(after_draws(seed, 4), stream(1));
}

TEST_F(EvasiveSteps, AHolderWithoutThePassiveKeepsNoStateAndFindsNothing)
{
    auto self = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    auto player = make_player({1, 1});
    side_step_t step;
    EXPECT_TRUE(step.pending_setup);
    step.refresh(*self);
    EXPECT_FALSE(step.pending_setup);
    EXPECT_FALSE(step.data);
    step.observe(*self, *player);
    step.expire();
    EXPECT_EQ(nullptr, step.take_target());
    EXPECT_EQ(0u, engine_cache_size());
}

TEST_F(EvasiveSteps, ASideStepFindsTheLowestSerialNextToItWithinTheRoom)
{
    // Made first, the stepping unit has the lowest serial: it must not count as its own threat.
    auto self = stepper(kSideStepSure, {1, 1});
    auto watched = make_player({3, 3});
    auto left = make_enemy(kGoblin, 1, 0x0100, {1, 2});
    auto right = make_enemy(kGoblin, 1, 0x0100, {2, 1});
    auto away = make_enemy(kGoblin, 1, 0x0100, {9, 2});
    side_step_t step;
    step.refresh(*self);

    step.observe(*self, *watched);
    EXPECT_EQ(left, step.take_target());
    EXPECT_EQ(nullptr, step.take_target());  // taken once

    system_.turn.current = 6;
    step.observe(*self, *away);  // in the other room
    EXPECT_EQ(nullptr, step.take_target());

    system_.turn.current = 7;
    step.observe(*self, *right);  // the one it looks at comes first
    EXPECT_EQ(right, step.take_target());

    system_.turn.current = 8;
    left->move_to({3, 1});
    right->move_to({1, 3});
    step.observe(*self, *watched);
    EXPECT_EQ(nullptr, step.take_target());
}

TEST_F(EvasiveSteps, ASuccessWithNobodyToStepFromCostsNoDraw)
{
    auto self = stepper(kSideStepAlmost, {1, 1});
    auto watched = make_player({3, 3});
    side_step_t step;
    step.refresh(*self);
    step.observe(*self, *watched);
    const std::uint64_t seed = seed_of(1);
    EXPECT_EQ(seed, stream(1));

    system_.turn.current = 6;
    watched->move_to({2, 2});
    step.observe(*self, *watched);
    EXPECT_EQ(after_draws(seed, 2), stream(1));
    EXPECT_TRUE(step.data->triggered);
    // An act that did something keeps a target found this turn for one turn more.
    step.expire();
    EXPECT_FALSE(step.data->triggered);
    EXPECT_EQ(watched, step.data->target.lock());
    step.expire();
    EXPECT_EQ(nullptr, step.take_target());
}

TEST_F(EvasiveSteps, ABackStepNeedsAFreeCellAndNoStrikerAlongside)
{
    auto self = stepper(kBackStepSure, {2, 2});
    auto player = make_player({9, 2});
    auto pusher = make_enemy(kGoblin, 1, 0x0100, {2, 1});
    back_step_t step;
    step.refresh(*self);
    ASSERT_TRUE(step.data);

    // The pusher is north: the step goes south onto (2, 3), which is free.
    step.observe(*self, *pusher);
    EXPECT_EQ(pusher, step.take_target());
    EXPECT_EQ(0xFFFFFFFFFFFFFFFFull, stream(0));

    // The player's unit next to it stops any back step this turn.
    system_.turn.current = 6;
    player->move_to({1, 1});
    step.observe(*self, *pusher);
    EXPECT_EQ(nullptr, step.take_target());

    // Out of play, it stops nothing.
    system_.turn.current = 7;
    player->out_of_play = 1;
    step.observe(*self, *pusher);
    EXPECT_EQ(pusher, step.take_target());
    player->out_of_play = 0;

    // A unit on the cell behind.
    system_.turn.current = 8;
    player->move_to({9, 2});
    auto behind = make_enemy(kGoblin, 1, 0x0100, {2, 3});
    step.observe(*self, *pusher);
    EXPECT_EQ(nullptr, step.take_target());

    // Behind is the wall: the pusher at the south edge of the room pushes north... from the
    // north edge, the cell behind is closed.
    system_.turn.current = 9;
    system_.units.erase(behind->serial);
    self->move_to({2, 1});
    pusher->move_to({2, 2});
    step.observe(*self, *pusher);
    EXPECT_EQ(nullptr, step.take_target());

    // Barred while the stepping unit carries the bar.
    system_.turn.current = 10;
    self->move_to({2, 2});
    pusher->move_to({2, 1});
    unit::add_passives_of(*self, kBackStepBar, 1.0);
    step.observe(*self, *pusher);
    EXPECT_EQ(nullptr, step.take_target());
}

document_value_t parsed(const std::vector<std::uint8_t>& bytes)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    return root;
}

// Each turn's answer and the two streams after it.
struct step_turn_t {
    bool side_stepped;
    std::uint64_t side_stream;
    std::uint64_t back_stream;
    bool operator==(const step_turn_t&) const = default;
};

TEST_F(EvasiveSteps, ABattleLoadedFromASaveStepsOnAsTheUnsavedOneWould)
{
    auto self = stepper(kSideStepEven, {2, 2});
    auto player = make_player({1, 1});
    const auto play_turns = [&](std::int32_t first, std::int32_t count) {
        std::vector<step_turn_t> turns;
        side_step_t step;
        step.refresh(*self);
        for (std::int32_t turn = first; turn < first + count; ++turn) {
            system_.turn.current = turn;
            step.observe(*self, *player);
            turns.push_back({step.take_target() == player, logic::step_stream_state(logic::kSideStepStream),
                             logic::step_stream_state(logic::kBackStepStream)});
        }
        return turns;
    };
    play_turns(5, 6);
    std::vector<std::uint8_t> save;
    ASSERT_TRUE(WriteGameDataSections(save));
    const std::vector<step_turn_t> unsaved = play_turns(11, 8);
    ASSERT_NE(unsaved.front().side_stream, unsaved.back().side_stream) << "the turns draw";

    // A new session: the store, the streams with it, is what the save holds, and the tables are
    // read again; the units come back, but no enemy's record is needed for the streams.
    system_.remove_unit(self->serial);
    system_.remove_unit(player->serial);
    ASSERT_TRUE(ReadGameDataSections(save.data(), save.data() + save.size()));
    self = stepper(kSideStepEven, {2, 2});
    player = make_player({1, 1});
    EXPECT_EQ(play_turns(11, 8), unsaved);
}

TEST_F(EvasiveSteps, AControllerRecordOfTheOlderFormSetsTheStreamsItCarries)
{
    auto self = stepper(kSideStepEven, {2, 2});
    self->ai().goal_cell = 31;
    const std::uint64_t side = 0x1111222233334444ull, back = 0x5555666677778888ull;
    // The older form: the game's side-step and back-step streams after the record's last element.
    const auto record = [&](bool older) {
        std::vector<std::uint8_t> bytes;
        tagged_writer_t root = tagged_writer_t::begin_root_array();
        self->ai().save(root);
        if (older) {
            root.put_uint64(side);
            root.put_uint64(back);
        }
        root.finish(bytes);
        return bytes;
    };
    const std::vector<std::uint8_t> present_bytes = record(false), older_bytes = record(true);
    const document_value_t present = parsed(present_bytes), older = parsed(older_bytes);

    logic::set_step_stream_state(logic::kSideStepStream, 0x1234u);
    logic::set_step_stream_state(logic::kBackStepStream, 0x5678u);
    ASSERT_TRUE(logic::ai_t::load(*present.as_array()));
    EXPECT_EQ(logic::step_stream_state(logic::kSideStepStream), 0x1234u) << "the present form leaves them to the store";
    EXPECT_EQ(logic::step_stream_state(logic::kBackStepStream), 0x5678u);

    const std::shared_ptr<logic::ai_t> loaded = logic::ai_t::load(*older.as_array());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->goal_cell, 31);
    EXPECT_EQ(logic::step_stream_state(logic::kSideStepStream), side);
    EXPECT_EQ(logic::step_stream_state(logic::kBackStepStream), back);
}

}  // namespace
}  // namespace rothmel::battle::test
