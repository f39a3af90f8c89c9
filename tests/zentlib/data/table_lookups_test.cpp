/*
 * Checks how records are found in the data tables and how single records are classified. The
 * lookup tests write a few hand-made records into a data folder, mostly out of key order, and
 * compare what the search functions return, including for keys that no record has. The record
 * tests build units and skills in memory and call their predicates directly; the skill test also
 * needs a condition table. The name tests install a fake text reader and take it out again at the
 * end.
 */
#include "zentlib/data/table_lookups.h"

#include <gtest/gtest.h>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/id_names.h"
#include "zentlib/data/record_tests.h"

namespace rothmel {
namespace {

// Sets the id alone, so a test that needs more fills in further fields on the returned copy.
template <class Record>
Record with_id(std::int32_t id)
{
    auto record = test::blank<Record>();
    record.id = id;
    return record;
}

TEST(TableLookups, ExactSearchesFindOnlyEqualIds)
{
    test::data_folder_t folder;
    // The ids are out of order and one is negative, so a search that relied on file order or
    // compared ids as unsigned would miss some of them.
    folder.write("btCapture", test::fld1_of(std::vector{with_id<info::captureinf_t>(7), with_id<info::captureinf_t>(3),
                                                        with_id<info::captureinf_t>(-2)}));
    for (const std::int32_t id : {7, 3, -2})
        ASSERT_NE(find_captureinf(id), nullptr) << id;
    // 0 and 4 fall in gaps between the stored ids, 8 lies above the highest and -3 below the
    // lowest.
    for (const std::int32_t id : {0, 4, 8, -3})
        EXPECT_EQ(find_captureinf(id), nullptr) << id;
    EXPECT_EQ(find_skillinf(1), nullptr);  // no table at all
}

TEST(TableLookups, PassiveRangesKeepFileOrder)
{
    test::data_folder_t folder;
    // The rank serves as a tag that tells records with the same id apart.
    auto passive = [](std::int32_t id, std::uint8_t tag) {
        auto record = with_id<info::passiveinf_t>(id);
        record.rank = tag;
        return record;
    };
    // The three records with id 5 are split by one with id 2. They must come back side by side and
    // still in file order, with tags 1, 3, 4, so any sorting by id has to be stable.
    folder.write("btPassive", test::fld1_of(std::vector{passive(5, 1), passive(2, 2), passive(5, 3), passive(5, 4)}));
    const auto [first, last] = find_passiveinf_range(5);
    ASSERT_EQ(last - first, 3);
    EXPECT_EQ(first[0].rank, 1);
    EXPECT_EQ(first[2].rank, 4);
    // An id without records gives an empty range, so a caller can loop over the result without a
    // separate check.
    const auto none = find_passiveinf_range(3);
    EXPECT_EQ(none.first, none.second);
}

TEST(TableLookups, RaceNumbersCompareTheHighHalfFirst)
{
    test::data_folder_t folder;
    // Each record holds the low half of its key, the high half and the number. As 64-bit keys, (5,
    // 1) is 0x100000005 and exceeds both (9, 0) and (0xFFFFFFFF, 0), so it sorts last although its
    // low half is the smallest.
    folder.write("btRaceNo", test::fld1_of(std::vector<info::racenoinf_t>{{5, 1, 51}, {9, 0, 90}, {0xFFFFFFFF, 0, 77}}));
    ASSERT_EQ(tables::btRaceNo.size(), 3u);
    EXPECT_EQ(tables::btRaceNo.begin()[2].number, 51);  // (low 5, high 1) after (low 9, high 0)
    // The last two keys match a stored low half but with the wrong high half, so both must give 0,
    // the answer for a key that is not found.
    const std::uint32_t keys[][2] = {{5, 1}, {9, 0}, {0xFFFFFFFF, 0}, {5, 0}, {9, 1}};
    const std::int32_t numbers[] = {51, 90, 77, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(find_raceno(keys[i]), numbers[i]);
}

TEST(TableLookups, DifficultyByNearestRecord)
{
    test::data_folder_t folder;
    // The addresses are compared: the fallback is the shared default record itself and not a copy
    // of it.
    EXPECT_EQ(find_difficultyinf(3), &default_difficultyinf());  // empty table
    EXPECT_EQ(default_difficultyinf().factor_12[3], 1.0f);
    EXPECT_EQ(default_difficultyinf().factor_188, 1.0f);

    tables::btDifficulty.invalidate();
    folder.write("btDifficulty", test::fld1_of(std::vector{with_id<info::difficultyinf_t>(-2),
                                                           with_id<info::difficultyinf_t>(0),
                                                           with_id<info::difficultyinf_t>(1),
                                                           with_id<info::difficultyinf_t>(2)}));
    // With ids -2, 0, 1 and 2, an exact match wins. Otherwise -3 and -1 move up to the next id, -2
    // and 0, while 5 drops to the highest one, 2.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{-3, -2}, {-1, 0}, {-2, -2}, {5, 2}, {1, 1}, {0, 0}};
    for (const auto& [wanted, found] : cases)
        EXPECT_EQ(find_difficultyinf(wanted)->id, found) << wanted;

    tables::btDifficulty.invalidate();
    folder.write("btDifficulty", test::fld1_of(std::vector{with_id<info::difficultyinf_t>(-1),
                                                           with_id<info::difficultyinf_t>(3)}));
    // A wanted 0 without its own record gives the default, although ids -1 and 3 exist. A wanted 1
    // goes down to -1, not up to 3.
    EXPECT_EQ(find_difficultyinf(0), &default_difficultyinf());
    EXPECT_EQ(find_difficultyinf(-9)->id, -1);
    EXPECT_EQ(find_difficultyinf(1)->id, -1);
    EXPECT_EQ(find_difficultyinf(-5)->id, -1);
    tables::btDifficulty.invalidate();
    folder.write("btDifficulty", test::fld1_of(std::vector{with_id<info::difficultyinf_t>(4)}));
    EXPECT_EQ(find_difficultyinf(2)->id, 4);   // every id above: the last record
    EXPECT_EQ(find_difficultyinf(-7)->id, 4);  // the first record not below
}

TEST(TableLookups, FloorsByStageScanAndById)
{
    test::data_folder_t folder;
    auto floor = [](std::int32_t id, std::int32_t stage) {
        auto record = with_id<info::floorinf_t>(id);
        record.stage_id = stage;
        return record;
    };
    // Two floors share stage 0x25000001, and the search by stage must give the first of them,
    // 0x24000001. The last check passes a floor id instead of a stage id to the same function,
    // which then matches the record's own id.
    folder.write("btFloorBrenmora",
                 test::fld1_of(std::vector{floor(0x24000003, 0x25000002), floor(0x24000001, 0x25000001),
                                           floor(0x24000002, 0x25000001)}));
    EXPECT_EQ(find_floor_record(0x25000001)->id, 0x24000001);
    EXPECT_EQ(find_floor_record(0x25000002)->id, 0x24000003);
    EXPECT_EQ(find_floor_record(0x25000009), nullptr);
    EXPECT_EQ(find_floor_record(0x24000002)->id, 0x24000002);
}

TEST(TableLookups, MasterEntriesByBandOrRank)
{
    test::data_folder_t folder;
    auto master = with_id<info::masterinf_t>(0x05000001);
    // An entry holds an id, the two ends of its band and a factor. A first end of 32767 turns the
    // second number into a lowest rank, which is compared with the second argument of the search.
    master.entries[0] = {11, 1, 10, 1.0f};
    master.entries[1] = {0, 0, 100, 1.0f};  // unused
    master.entries[2] = {12, 10, 20, 1.0f};
    master.entries[3] = {7, 32767, 20, 1.0f};  // rank entry from rank 20
    folder.write("btMaster", test::fld1_of(std::vector{master}));

    auto ids = [](std::int32_t a, std::int32_t b) {
        std::vector<std::int32_t> out;
        // Each element points at its entry and must be marked active; the slot with id 0 is never
        // among them.
        for (const entry_element_t& e : masterinf_entries_in_range(0x05000001, a, b)) {
            EXPECT_TRUE(e.active);
            out.push_back(e.entry->id);
        }
        return out;
    };
    EXPECT_EQ(ids(5, 0), (std::vector<std::int32_t>{11}));
    // The upper end of a band is exclusive: 10 falls in 10 to 20 and no longer in 1 to 10.
    EXPECT_EQ(ids(10, 0), (std::vector<std::int32_t>{12}));
    EXPECT_EQ(ids(10, 20), (std::vector<std::int32_t>{12, 7}));
    // -50 is in no band and 19 is below rank 20, so nothing matches. With 32767 as the second
    // argument, the next check gets all three entries in spite of the -50.
    EXPECT_EQ(ids(-50, 19), (std::vector<std::int32_t>{}));
    EXPECT_EQ(ids(-50, 32767), (std::vector<std::int32_t>{11, 12, 7}));
    EXPECT_TRUE(masterinf_entries_in_range(0, 5, 5).empty());
    EXPECT_TRUE(masterinf_entries_in_range(0x05000009, 5, 5).empty());
}

TEST(RecordTests, UnitRecordsByTypeFlagsAndRace)
{
    auto unit = [](std::int32_t type, std::int32_t flags, std::int32_t race) {
        auto record = test::blank<info::unitinf_t>();
        record.type = type;
        // The flags go into stack_limit, because that is the field whose bits the unit predicates
        // look at.
        record.stack_limit = flags;
        record.race_id = race;
        return record;
    };
    // Type 6 passes whatever bit 4 holds. Type 7 passes only with that bit clear: 0x11 has it set,
    // 0x0F does not.
    EXPECT_FALSE(unit(7, 0x11, 0).is_type6_or_type7_bit4_clear());
    EXPECT_TRUE(unit(7, 0x0F, 0).is_type6_or_type7_bit4_clear());
    EXPECT_TRUE(unit(6, 0x10, 0).is_type6_or_type7_bit4_clear());
    EXPECT_FALSE(unit(8, 0, 0).is_type6_or_type7_bit4_clear());

    // The race alone is not enough: the same race passes with type 10 and fails with type 11.
    EXPECT_TRUE(unit(10, 0, 0x21000061).is_race_0x21000061());
    EXPECT_FALSE(unit(11, 0, 0x21000061).is_race_0x21000061());
    EXPECT_FALSE(unit(6, 0, 0x21000061).is_race_0x21000060());
    EXPECT_TRUE(unit(6, 0, 0x21000063).is_race_0x21000063());

    // Types 6, 8 and 9 have classes of their own. Type 7 depends on its flags: 0x14 gives 3 and
    // 0x10 gives 5, while 0x20 leaves bit 4 clear and the race gives 10. Types 0 and 1 go by race
    // here, and 0x21000099, which no other row has, gives 13.
    const struct {
        std::int32_t type, flags, race, expected;
    } classes[] = {
        {6, 0, 0, 6},   {8, 0, 0, 7},          {9, 0, 0, 8},          {7, 0x14, 0, 3},
        {7, 0x10, 0, 5}, {7, 0x20, 0x21000061, 10}, {0, 0, 0x21000020, 1}, {1, 0, 0x21000081, 8},
        {0, 0, 0x21000050, 6}, {0, 0, 0x21000063, 12}, {0, 0, 0x21000099, 13},
    };
    for (const auto& c : classes)
        EXPECT_EQ(unitinf_class(unit(c.type, c.flags, c.race)), c.expected) << c.type << " " << c.race;
}

TEST(RecordTests, SkillKinds)
{
    test::data_folder_t folder;
    auto condition = [](std::int32_t id, std::uint8_t flags) {
        auto record = with_id<info::conditioninf_t>(id);
        record.flags = flags;
        return record;
    };
    folder.write("btCondition", test::fld1_of(std::vector{condition(40, 1), condition(41, 2)}));
    auto skill = [](std::int32_t kind, std::int32_t p0, std::int32_t p1 = 0, std::int32_t p2 = 0) {
        auto record = test::blank<info::skillinf_t>();
        record.kind = kind;
        record.params[0] = p0;
        record.params[1] = p1;
        record.params[2] = p2;
        return record;
    };
    // These kinds pass on the kind alone, with all params at 0.
    for (const std::int32_t kind : {2, 9, 11, 18, 34})
        EXPECT_TRUE(skill(kind, 0).kind_test()) << kind;
    for (const std::int32_t kind : {0, 1, 3, 5, 35})
        EXPECT_FALSE(skill(kind, 0).kind_test()) << kind;
    // Kind 4 takes params[0] as a condition id and passes on bit 0 of that condition's flags: 40
    // has it, 41 has only bit 1, and 42 has no record, which counts as a failure.
    EXPECT_TRUE(skill(4, 40).kind_test());
    EXPECT_FALSE(skill(4, 41).kind_test());
    EXPECT_FALSE(skill(4, 42).kind_test());  // no such condition
    EXPECT_TRUE(skill(8, 0, 0, -1).kind_test());
    EXPECT_FALSE(skill(8, 0, 5, 0).kind_test());
}

TEST(RecordTests, StatusFlagFilter)
{
    // Bit 0 of the mask reverses the answer when other bits are set: with s0 at 0x02, mask 0x02
    // passes and 0x03 fails. Without other bits there is nothing to test, so 0x00 and 0x01 both
    // pass.
    const struct {
        std::uint32_t mask;
        std::uint8_t s0, s1;
        bool expected;
    } cases[] = {
        {0x00, 0xFF, 0xFF, true},  {0x01, 0, 0, true},       {0x03, 0x01, 0, true},  {0x03, 0x02, 0, false},
        {0x02, 0x01, 0, false},    {0x02, 0x02, 0, true},    {0x05, 0x02, 0, true},  {0x09, 0, 0x01, true},
        {0x11, 0, 0x02, true},     {0x21, 0x08, 0, true},    {0x21, 0, 0x04, true},  {0x20, 0x04, 0, false},
        {0x41, 0xFF, 0xFF, false}, {0x40, 0xFF, 0xFF, true}, {0x7F, 0, 0, false},    {0x7E, 0, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(status_flag_filter(c.mask, c.s0, c.s1), c.expected) << std::hex << c.mask;

    // The second byte decides; the 0xFF in the first one has no influence.
    const std::uint8_t flags[][2] = {{0xFF, 0x02}, {0, 0x01}, {0xFF, 0}};
    EXPECT_EQ(flag_tristate(flags[0]), 2);
    EXPECT_EQ(flag_tristate(flags[1]), 1);
    EXPECT_EQ(flag_tristate(flags[2]), 0);
}

TEST(RecordTests, FirstThresholdValue)
{
    // The first pair whose threshold is not below the value wins, so 10 still takes the first pair
    // and 11 the second. For 50 the search stops at the 0 before it gets to 99, and the fallback
    // pointer itself comes back.
    const threshold_pair_t pairs[] = {{10, 1}, {20, 2}, {0, 9}, {99, 3}};
    const std::int16_t fallback = -1;
    EXPECT_EQ(*first_threshold_value(5, pairs, &fallback), 1);
    EXPECT_EQ(*first_threshold_value(10, pairs, &fallback), 1);
    EXPECT_EQ(*first_threshold_value(11, pairs, &fallback), 2);
    EXPECT_EQ(first_threshold_value(50, pairs, &fallback), &fallback);  // the 0 ends the list
}

const char16_t* fake_text(std::int32_t group, std::int32_t id)
{
    return group == 1 && id == 0x000101 ? u"Herb" : nullptr;
}

// Holds two texts, each under one exact id and index. Restriction codes 3 and 26 have to be turned
// into these pairs to get their names.
const char16_t* fake_indexed(std::int32_t group, std::int32_t id, std::int32_t index)
{
    if (group != 0)
        return nullptr;
    if (id == 267 && index == 5)
        return u"sword_not_use";
    if (id == 270 && index == 10)
        return u"shield_not_use";
    return nullptr;
}

TEST(IdNames, BattleTextsWithHexadecimalFallback)
{
    EXPECT_EQ(id_hex_text(0x2A000101), u"0x2a000101");
    EXPECT_EQ(id_hex_text(-1), u"0xffffffff");
    // Without a reader an id falls back to eight hexadecimal digits. Code 22 has a name that needs
    // no reader, while code 3 does need one.
    EXPECT_EQ(id_name_text(0x101), u"0x00000101");  // no texts installed
    EXPECT_EQ(restriction_name_text(22), u"protect_not_use");
    EXPECT_EQ(restriction_name_text(3), u"0x00000003");

    const battle_text_reader_t reader{fake_text, fake_indexed};
    install_battle_text_reader(&reader);
    EXPECT_EQ(id_name_text(0x101), u"Herb");
    EXPECT_EQ(id_name_text(0x29000101), u"Herb");  // class 0x29 by its low 24 bits
    // The low 24 bits are the same as in 0x29000101, but class 0x27 has no such text, so the whole
    // id is printed.
    EXPECT_EQ(id_name_text(0x27000101), u"0x27000101");
    const std::pair<std::int32_t, std::u16string> restrictions[] = {
        {-1, u"seal"}, {0, u"none"}, {2, u"weapon_not_use"}, {3, u"sword_not_use"}, {26, u"shield_not_use"},
        {10, u"0x0000000a"}, {42, u"0x0000002a"}, {-2, u"0xfffffffe"}, {41, u"0x00000029"},
    };
    for (const auto& [code, text] : restrictions)
        EXPECT_EQ(restriction_name_text(code), text) << code;
    // The installed reader is a local object, so its pointer must be withdrawn before the test
    // returns.
    install_battle_text_reader(nullptr);
}

}  // namespace
}  // namespace rothmel
