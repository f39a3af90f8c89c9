// Saved controller records cut short: the elements before the cut load as saved, the fields after
// it keep their initial values, and nothing is read past the end.
#include <gtest/gtest.h>

#include <functional>

#include "battle/logic/controller_record.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::logic {
namespace {

// At clock zero a load advances no engine, so a state that survives the cut can be compared with
// exactly the value saved.
double cut_record_clock() { return 0.0; }

// The first `count` elements of the controller's saved record.
template <class Controller>
document_value_t::array_t first_elements(const Controller& controller, std::size_t count,
                                         std::vector<std::uint8_t>& bytes)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    controller.save(root);
    root.finish(bytes);
    // The parsed scalars point into `bytes`, so the caller owns that buffer and keeps it alive
    // until the load has read the elements.
    document_value_t parsed;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(parsed, cursor, bytes.data() + bytes.size(), false);
    document_value_t::array_t elements;
    // A count past the end of the record yields the whole record rather than an access out of
    // range.
    for (std::size_t i = 0; i < count && i < parsed.as_array()->size(); ++i)
        elements.push_back((*parsed.as_array())[i].copy());
    return elements;
}

struct npc_cut_t {
    std::size_t count;
    // The last element kept comes back as saved; the first one cut keeps its initial value.
    std::function<void(const ai_t&)> check;
};

class ControllerRecordCut : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        install_controller_clock(cut_record_clock);
    }
    void TearDown() override
    {
        // The clock is installed through a free function, not held by the fixture, so it is
        // cleared here or later tests would load with it.
        install_controller_clock(nullptr);
        unit_fixture::TearDown();
    }
};

TEST_F(ControllerRecordCut, AnNpcRecordCutShortLoadsWhatItHolds)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    ai_t& saved = enemy->ai();
    saved.goal_cell = 77;
    saved.move_engine.set_state(0x1111222233334444ull);
    saved.pick_engine.set_state(0x55);
    saved.listed_id_roll = std::make_unique<listed_id_roll_t>();
    saved.listed_id_roll->state.set_state(0x99);
    saved.cooldown_turns = 3;
    saved.seen_target.set(12, 3, 40);
    saved.blind_turn = 41;
    // Each count is the index of the last element kept plus one. Element 0 is the version, so a
    // count of 1 holds no field at all; the move engine's state is element 6, so 7 keeps it and
    // cuts the pick engine's. Likewise 27 ends with the listed roll (26), 48 with the remembered
    // targets (47), and 49 is the full record. Adding or moving a saved element shifts these
    // counts.
    const npc_cut_t cuts[] = {
        {1,
         [](const ai_t& ai) {
             EXPECT_EQ(-1, ai.goal_cell);
             EXPECT_EQ(kLoadedEngineState, ai.move_engine.state());
         }},
        {7,
         [](const ai_t& ai) {
             EXPECT_EQ(0x1111222233334444ull, ai.move_engine.state());
             EXPECT_EQ(kLoadedEngineState, ai.pick_engine.state());
         }},
        {27,
         [](const ai_t& ai) {
             ASSERT_TRUE(ai.listed_id_roll);
             EXPECT_EQ(0x99u, ai.listed_id_roll->state.state());
             EXPECT_EQ(0, ai.cooldown_turns);
         }},
        {48,
         [](const ai_t& ai) {
             EXPECT_EQ(12, ai.seen_target.cell);
             EXPECT_EQ(0, ai.blind_turn);
         }},
        {49, [](const ai_t& ai) { EXPECT_EQ(41, ai.blind_turn); }},
    };
    for (const npc_cut_t& cut : cuts) {
        SCOPED_TRACE(cut.count);
        std::vector<std::uint8_t> bytes;
        cut.check(*ai_t::load(first_elements(saved, cut.count, bytes)));
    }
}

TEST_F(ControllerRecordCut, APlayerRecordCutShortLoadsWhatItHolds)
{
    pc_t saved;
    saved.history = {3, 2};
    saved.updated_once = true;
    saved.room_exit_cell = 28;
    std::vector<std::uint8_t> bytes;
    // Five of the player record's twelve elements: the history lies within them, the other two
    // fields set above lie behind the cut.
    const std::shared_ptr<pc_t> pc = pc_t::load(first_elements(saved, 5, bytes));
    EXPECT_EQ(saved.history, pc->history);
    EXPECT_FALSE(pc->updated_once);
    EXPECT_EQ(-1, pc->room_exit_cell);
}

}  // namespace
}  // namespace rothmel::battle::logic
