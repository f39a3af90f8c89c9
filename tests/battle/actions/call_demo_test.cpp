// The demo's calls read back from the built tables (the demo_data target): the caller's call
// for help, the deck summon with its "deliverable" deck, the ring pack with the floor's summon
// list and the bomb drop with its bomb unit.
#include <gtest/gtest.h>

#include "battle/demo_battle_fixture.h"
#include "battle/unit/unit.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::test {

namespace call_demo_test {

// Reads the demo's skill rows by id and checks the words that the calls and summons depend on.
// Each test looks a row up, compares its kind and parameter words, and then follows the ids it
// holds into the unit table, the floor table or the btParam decks. This catches a row that names a
// unit no table has.
constexpr std::int32_t kCallerCall = 0x030000b0;
constexpr std::int32_t kDeckSummon = 0x030000b1;
constexpr std::int32_t kBombDrop = 0x030000b2;
constexpr std::int32_t kRingPack = 0x03000131;
// The id with only the top bit set, the smallest 32-bit integer. The ring pack's words 3 and 4
// hold the same value, where it stands for no condition.
constexpr std::int32_t kSummonList = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kBombUnit = 0x01000170;
constexpr std::int32_t kWalker = 0x01000122;

// Parameter word n starts at byte 32 + 4n, so word 3 is at byte 44. The floats read at bytes 52
// and 56 below are words 5 and 6.
std::int32_t word(const info::skillinf_t& row, std::size_t n) { return fields::read_at<std::int32_t>(row, 32 + 4 * n); }

class demo_calls : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        folder_.write("btParam", demo_file_bytes(demo_stage() / "data" / "btParam.dat"));
        // Drops the parameters held so far, so that the lookups use the file just written;
        // TearDown does the same for the tests that follow.
        set_bt_param(nullptr);
    }
    void TearDown() override
    {
        set_bt_param(nullptr);
        demo_battle_fixture::TearDown();
    }
};

TEST_F(demo_calls, the_caller_calls_two_and_the_boss_summons_from_its_deck)
{
    const info::skillinf_t* call = find_skillinf(kCallerCall);
    // An ASSERT, since the row is dereferenced next and a null pointer would end the whole run.
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->kind, 13);
    EXPECT_EQ(word(*call, 0), 2);

    const info::skillinf_t* summon = find_skillinf(kDeckSummon);
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->kind, 41);
    EXPECT_EQ(word(*summon, 0), -1) << "the deck of the summon count";
    EXPECT_EQ(word(*summon, 2), 2);
    EXPECT_EQ(fields::read_at<float>(*summon, 52), 1.0f);
    // Index 0 takes the first deck. It holds one entry, so the walker is the sole unit that deck
    // can bring.
    const weighted_entries_t deck = deliverable_weights(bt_param_lookup(kDeckSummon), 0, false);
    ASSERT_EQ(deck.entries.size(), 1u);
    EXPECT_EQ(deck.entries.front().second, kWalker);
    EXPECT_NE(find_unitinf(kWalker), nullptr);
}

TEST_F(demo_calls, the_ring_pack_brings_two_of_the_floors_summon_list)
{
    const info::skillinf_t* pack = find_skillinf(kRingPack);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->kind, 73);
    EXPECT_EQ(word(*pack, 0), 2) << "two units";
    EXPECT_EQ(word(*pack, 1), 2) << "from the first two entries of the list";
    EXPECT_EQ(word(*pack, 3), kSummonList) << "no condition";
    EXPECT_EQ(word(*pack, 4), kSummonList);
    EXPECT_EQ(fields::read_at<float>(*pack, 52), 0.5f);
    EXPECT_EQ(fields::read_at<float>(*pack, 56), 1.0f);
    const info::floorinf_t* list = find_floor_record(kSummonList);
    ASSERT_NE(list, nullptr);
    // The list stores ids as floats. Between 2^24 and 2^25 a float holds even integers only; the
    // walker's 0x01000122 is 16777506, which is even, so the cast back gives the same id.
    for (const float value : {list->weights[0], list->weights[1]})
        EXPECT_NE(find_unitinf(static_cast<std::int32_t>(value)), nullptr) << "a float holds the walker's id exactly";
    EXPECT_EQ(static_cast<std::int32_t>(list->weights[0]), kWalker);
}

TEST_F(demo_calls, the_trapper_drops_objects_of_the_bomb_unit)
{
    const info::skillinf_t* drop = find_skillinf(kBombDrop);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->kind, 45);
    EXPECT_EQ(word(*drop, 0), kBombUnit);
    EXPECT_EQ(word(*drop, 1), 1);
    EXPECT_EQ(word(*drop, 2), 2);
    const info::unitinf_t* bomb = find_unitinf(kBombUnit);
    ASSERT_NE(bomb, nullptr);
    EXPECT_NE(fields::unit_flag_word(*bomb) & unit::kFlagObject, 0u) << "a bomb is an object";
}

}  // namespace call_demo_test

}  // namespace rothmel::battle::test
