/*
 * Tests the game store and its save format, from the whole document down to single sections and
 * the item containers. The usual path is to fill the store, write it with WriteGameDataSections,
 * clear it with ResetGameData, load the bytes with ReadGameDataSections and compare. A section
 * holds serialized bytes beside a value built from them, and bytes_valid tells whether the bytes
 * still stand for that value. Many tests therefore go to one section directly with assign_bytes,
 * get and serialized. The store is shared by the whole process, so the fixture resets it around
 * each test.
 */
#include "zentlib/store/save_document.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <type_traits>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/document.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/keyed_streams.h"
#include "zentlib/store/status_record.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel {
namespace {

using test::bytes_t;

// Starts from a blank record and sets just the fields the tests depend on. Flag 0x04 is what
// weapon 200 carries to lock itself when worn.
info::unitinf_t unit_record(std::int32_t id, std::int32_t type, std::int32_t stack_limit, std::uint8_t flags = 0)
{
    auto unit = test::blank<info::unitinf_t>();
    unit.id = id;
    unit.type = type;
    unit.stack_limit = stack_limit;
    unit.flags = flags;
    return unit;
}

// A data folder with a stackable item 100 (limit 3), a weapon 200 that locks itself when worn
// and a wearer 300 that may carry it.
class StoreTest : public ::testing::Test {
protected:
    // The unit records are written before the reset, so the test starts from reset values with its
    // own data folder in place.
    void SetUp() override
    {
        folder_.write("btUnit", test::fld1_of(std::vector{unit_record(100, 6, 3), unit_record(200, 7, 0x1, 0x04),
                                                          unit_record(300, 1, 0x1)}));
        ResetGameData();
    }
    // Runs even when a fatal assertion has ended the test body early, so a battle writer left
    // installed can't add a member to the saves of a later test.
    void TearDown() override
    {
        install_battle_state_writer(nullptr);
        ResetGameData();
    }

    test::data_folder_t folder_;
};

// Uses EXPECT because a function that returns a value can't hold a fatal ASSERT. After a failed
// write the test goes on with whatever bytes were put out.
bytes_t save_now()
{
    bytes_t out;
    EXPECT_TRUE(WriteGameDataSections(out));
    return out;
}

// Puts something into five sections: variables, items, the dungeon record, reserves and
// companions. The round trip test reads these same values back, so a change here must be matched
// there.
void fill_store()
{
    set_ivalue(3, 7);
    item_t stack = make_item_ref(100, 2);
    stack.stack.count = 2;
    items_container().view_for_update().add(stack);
    auto& items = items_container().view_for_update();
    const std::size_t weapon = items.add(make_item_ref(200, 2));
    // A weapon made with 2 as the second argument locks at once, with no confirm callback given.
    // One made with 1 asks first and stays unlocked, as EquipWithLockAsksConfirmOnce shows.
    EXPECT_EQ(equipment_t(items).equip(weapon, 300, true, {}), item_equipped_locked);
    dungeon_instance().get().flag_map.for_update()[5] = {2, true};
    // The flag was written through get(), so the section's bytes are marked stale by hand. Bytes
    // still held as valid would be saved as they are, without flag 5.
    dungeon_instance().bytes_valid = 0;
    auto reserve = data::reserve_t::make(2);
    // A reserve is three numbers, a to c, followed by a list of further ones. In the document they
    // form one flat array, here 4, 5, 6, 7.
    reserve->a = 4, reserve->b = 5, reserve->c = 6, reserve->more = {7};
    dung2_instance().reserves.emplace(2, std::move(reserve));
    auto& companion = dvalet_section_for_update()[300];
    companion.kind_id = 300;
    companion.levels = {4, 5, 60};
}

TEST_F(StoreTest, RoundTripIsByteIdenticalAndSerialisesNothingTheSecondTime)
{
    fill_store();
    const bytes_t first = save_now();

    ResetGameData();
    ASSERT_TRUE(ReadGameDataSections(first.data(), first.data() + first.size()));
    const bytes_t second = save_now();
    EXPECT_EQ(first, second);
    // Nothing was rebuilt: a save copies loaded bytes as they are.
    EXPECT_FALSE(store_sections().ivalue.built);
    EXPECT_FALSE(store_sections().dvalet.built);
    EXPECT_FALSE(items_container().view_built);
    EXPECT_FALSE(dungeon_instance().built);

    // These reads come after the checks above because they need the parsed values: looking at a
    // section builds it, and the built flags would then be true.
    EXPECT_EQ(get_ivalue(3), 7);
    const auto& items = items_container().view().records;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].stack.count, 2);
    EXPECT_EQ(items[1].owner(), 300);
    EXPECT_TRUE(items[1].flags & item_flags::locked);
    EXPECT_EQ(find_companion(300).levels.exp, 60);
    const auto flag = dungeon_instance().get().flag_map.get().at(5);
    EXPECT_EQ(flag.magnitude, 2);
    EXPECT_TRUE(flag.negative);
    ASSERT_EQ(dung2_instance().reserves.size(), 1u);
    EXPECT_EQ(dung2_instance().reserves.begin()->second->more, std::vector<std::int32_t>{7});
}

TEST_F(StoreTest, ReservationEntriesWithoutARecordAreLeftOutOfTheSave)
{
    fill_store();
    auto& reserves = dung2_instance().reserves;
    // Kind 2 now has two entries, one with a record and one without. The null entries are dropped
    // one by one, so the real record of kind 2 must survive its empty neighbour.
    reserves.emplace(1, nullptr);
    reserves.emplace(2, nullptr);
    const bytes_t saved = save_now();

    ResetGameData();
    ASSERT_TRUE(ReadGameDataSections(saved.data(), saved.data() + saved.size()));
    ASSERT_EQ(dung2_instance().reserves.size(), 1u);
    EXPECT_EQ(dung2_instance().reserves.begin()->first, 2);
    EXPECT_EQ(dung2_instance().reserves.begin()->second->more, std::vector<std::int32_t>{7});
}

TEST_F(StoreTest, CorruptDocumentLeavesTheRunningGameAlone)
{
    set_ivalue(3, 7);
    const bytes_t not_an_object{0x08, 0x14, 0x01, 0x80};
    const bytes_t garbage{0xFF, 0xFE, 0x00};
    // The last case is an empty range whose two pointers are equal. In all three cases the load
    // must fail before it replaces variable 3, which keeps its 7.
    for (const bytes_t& bad : {not_an_object, garbage, bytes_t{}}) {
        EXPECT_FALSE(ReadGameDataSections(bad.data(), bad.data() + bad.size()));
        EXPECT_EQ(get_ivalue(3), 7);
    }
}

TEST_F(StoreTest, NoBattleMeansNoBattleMember)
{
    // The document is made inside a lambda so that the writer is installed for this one save. The
    // writer puts out a key and a value and returns true, which gives the document its battle
    // member.
    const bytes_t loaded_battle = [] {
        install_battle_state_writer([](tagged_writer_t& w) {
            w.put_string("turn");
            w.put_int(1);
            return true;
        });
        return save_now();
    }();
    // From here on no writer is installed. The store will still hold the battle bytes it loads,
    // yet the next save must leave the member out: it comes from the writer and not from loaded
    // bytes.
    install_battle_state_writer(nullptr);
    const std::optional<document_value_t> with_battle =
        ParseGameDataSections(loaded_battle.data(), loaded_battle.data() + loaded_battle.size());
    ASSERT_TRUE(with_battle.has_value());
    EXPECT_TRUE(DocumentHoldsBattle(*with_battle));
    ASSERT_TRUE(ReadGameDataSections(loaded_battle.data(), loaded_battle.data() + loaded_battle.size()));
    EXPECT_FALSE(battle_bytes().empty());

    const bytes_t saved = save_now();
    // The inf member is looked up as well, to show that the document was read properly and that
    // just the battle is missing from it.
    document_value_t root;
    const std::uint8_t* cursor = saved.data();
    parse_tagged_document(root, cursor, saved.data() + saved.size(), false);
    ASSERT_NE(root.as_object(), nullptr);
    EXPECT_EQ(root.as_object()->find("battle"), nullptr);
    EXPECT_NE(root.as_object()->find("inf"), nullptr);
    EXPECT_FALSE(DocumentHoldsBattle(root));
}

document_value_t parse(const bytes_t& bytes)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    return root;
}

// Builds a document with an object at its root from the members that body writes. The body is a
// plain function pointer, so the lambdas passed in can't capture anything.
bytes_t document_with(void (*body)(tagged_writer_t&))
{
    tagged_writer_t w = tagged_writer_t::begin_root_object();
    body(w);
    bytes_t out;
    w.finish(out);
    return out;
}

// The battle keys its streams (-1, n); any pair of words travels alike.
constexpr std::uint64_t kSideStepKey = 0xFFFFFFFF00000001ull;
// As an unsigned number this key is smaller than the one with 0xFFFFFFFF in its upper half, so it
// comes first in key order although it is entered second.
constexpr std::uint64_t kOtherKey = 0x0000000700000003ull;

TEST_F(StoreTest, TheKeyedStreamsTravelWithTheSaveAndANewSessionDrawsOnFromThem)
{
    // The entry is returned by reference, so assigning to it sets the state of the stream under
    // that key.
    engine_cache_entry(kSideStepKey, 0) = 0x0123456789ABCDEFull;
    engine_cache_entry(kOtherKey, 0) = 42;
    const bytes_t saved = save_now();
    ResetGameData();
    ASSERT_EQ(engine_cache_size(), 0u);
    ASSERT_TRUE(ReadGameDataSections(saved.data(), saved.data() + saved.size()));
    EXPECT_EQ(keyed_streams_in_key_order(),
              (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{kOtherKey, 42}, {kSideStepKey, 0x0123456789ABCDEFull}}));
    // Written again in key order, whatever order the cache keeps them in.
    EXPECT_EQ(save_now(), saved);

    ResetGameData();
    const bytes_t without = save_now();
    EXPECT_EQ(parse(without).as_object()->find("streams"), nullptr) << "no stream drawn, no member";
    ASSERT_TRUE(ReadGameDataSections(without.data(), without.data() + without.size()));
    EXPECT_EQ(engine_cache_size(), 0u);
}

TEST_F(StoreTest, AStreamsEntryThatIsNoTripleIsPassedOverWithOneLoggedLine)
{
    // One good triple is followed by three bad entries: a bare number, an array with two elements
    // and an array whose state is text. The inner scopes end each nested writer before the next
    // entry is put into the array.
    const bytes_t document = document_with([](tagged_writer_t& w) {
        w.put_string("streams");
        tagged_writer_t streams = w.begin_array();
        {
            tagged_writer_t good = streams.begin_array();
            good.put_int(-1);
            good.put_int(0);
            good.put_uint64(99);
        }
        streams.put_int(5);
        {
            tagged_writer_t short_entry = streams.begin_array();
            short_entry.put_int(-1);
            short_entry.put_int(1);
        }
        {
            tagged_writer_t text_state = streams.begin_array();
            text_state.put_int(-1);
            text_state.put_int(1);
            text_state.put_string("state");
        }
    });
    test::log_capture_t log;
    // Bad entries don't fail the load. The good one is kept under -1 in the upper half and 0 in
    // the lower, and the three others share a single log line.
    ASSERT_TRUE(ReadGameDataSections(document.data(), document.data() + document.size()));
    EXPECT_EQ(keyed_streams_in_key_order(), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0xFFFFFFFF00000000ull, 99}}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("3 entries that are no [key, key, state] triple"), std::string::npos) << log.lines()[0];
}

TEST_F(StoreTest, ByteCases)
{
    struct case_t {
        const char* name;
        bytes_t (*produce)();
        bytes_t expected;
    };
    const case_t cases[] = {
        {"nested array absorbs its end mark",
         [] {
             // The writer returned by begin_array is a temporary that ends with its statement. The
             // nested array is thus closed while still empty, and the 5 goes into the root array.
             tagged_writer_t w = tagged_writer_t::begin_root_array();
             w.begin_array();
             w.put_int(5);
             bytes_t out;
             w.finish(out);
             // Just the first four bytes are compared, which leaves out what finish adds behind
             // the 5.
             return bytes_t(out.begin(), out.begin() + 4);
         },
         {0x08, 0x08, 0x94, 0x05}},
        {"put_real(0.1) takes 8 bytes",
         [] {
             tagged_writer_t w = tagged_writer_t::begin_root_array();
             w.put_real(0.1);
             bytes_t out;
             w.finish(out);
             // Skips the tag of the root array and takes nine bytes: the tag of the number and the
             // eight bytes of the double, lowest byte first.
             return bytes_t(out.begin() + 1, out.begin() + 10);
         },
         {0x46, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {"mark_cell none is an unsigned 4-byte value",
         [] {
             dung2_instance();
             const bytes_t saved = save_now();
             const document_value_t root = parse(saved);
             const auto& e = *root.as_object()->find("dung2")->as_array();
             // Element 4 of the dung2 array is taken in its encoded form: one tag byte and four
             // value bytes. Comparing the raw bytes catches a change of type that a parsed number
             // would hide.
             return bytes_t(e[4].tag(), e[4].tag() + 5);
         },
         {0x35, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the one store, so each starts from reset values. The last one saves it
        // and would otherwise see what earlier cases left.
        ResetGameData();
        EXPECT_EQ(c.produce(), c.expected);
    }
}

TEST_F(StoreTest, DocumentReadingCases)
{
    struct case_t {
        const char* name;
        void (*body)(tagged_writer_t&);
        void (*check)();
    };
    // Each case pairs a function that writes a document with one that checks the store after the
    // load. The store isn't reset between cases, so a check should look at what its own document
    // sets.
    const case_t cases[] = {
        {"inf [true] gives rank 1",
         [](tagged_writer_t& w) {
             w.put_string("inf");
             w.begin_array().put_bool(true);
         },
         [] {
             // A true is read as the number 1, and the elements missing from the short array read
             // as 0 and false.
             EXPECT_EQ(floor_mode_values().maze_rank, 1);
             EXPECT_EQ(floor_mode_values().floor_value, 0);
             EXPECT_FALSE(floor_mode_values().floor_flag);
         }},
        {"kotodama [2,5,7,0,9] keeps (5,7)",
         [](tagged_writer_t& w) {
             w.put_string("dung2");
             tagged_writer_t a = w.begin_array();
             a.put_int(1);
             tagged_writer_t q = a.begin_array();
             for (int x : {2, 5, 7, 0, 9})
                 q.put_int(x);
         },
         [] {
             using entry_t = std::pair<std::int32_t, std::uint32_t>;
             // The leading 2 belongs to no pair. Behind it stand (5,7) and (0,9), and the pair
             // that starts with 0 is left out.
             EXPECT_EQ(dung2_instance().kotodama_queue, std::vector<entry_t>{entry_t(5, 7)});
         }},
        {"reserves select kinds by the scalars between",
         [](tagged_writer_t& w) {
             w.put_string("dung2");
             tagged_writer_t a = w.begin_array();
             // Nine nulls fill positions 0 to 8, which puts the reserves array at position 9 of
             // dung2.
             for (int i = 0; i < 9; ++i)
                 a.put_null();
             tagged_writer_t r = a.begin_array();
             r.begin_array().put_int(1);
             r.put_int(2);
             {
                 tagged_writer_t x = r.begin_array();
                 for (int v : {4, 5, 6, 7})
                     x.put_int(v);
             }
             r.put_int(9);
             tagged_writer_t y = r.begin_array();
             for (int v : {8, 9, 10, 11})
                 y.put_int(v);
         },
         [] {
             // The array [1] in front of the first scalar gives no entry. The 2 selects kind 2 for
             // the array behind it; the 9 doesn't change the kind, so the last array is filed
             // under 2 as well. Of 8, 9, 10, 11 the first three fill a to c and 11 goes into the
             // list.
             const auto& reserves = dung2_instance().reserves;
             ASSERT_EQ(reserves.size(), 2u);
             EXPECT_EQ(reserves.count(2), 2u);
             EXPECT_EQ(reserves.begin()->second->a, 4);
             EXPECT_EQ(std::next(reserves.begin())->second->more, std::vector<std::int32_t>{11});
         }},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const bytes_t document = document_with(c.body);
        ASSERT_TRUE(ReadGameDataSections(document.data(), document.data() + document.size()));
        c.check();
    }
}

// A section as the store keeps it: the bytes of a document of its own under its key.
void put_section(tagged_writer_t& w, const char* key, void (*fill)(tagged_writer_t&))
{
    tagged_writer_t section = tagged_writer_t::begin_root_array();
    fill(section);
    // The section must be finished first: it goes into the outer document as one binary value,
    // complete with its own root.
    bytes_t bytes;
    section.finish(bytes);
    w.put_string(key);
    w.put_binary(bytes.data(), bytes.data() + bytes.size());
}

TEST_F(StoreTest, SavedLevelsOutsideTheirCapsAreClampedWithALine)
{
    // A level a file made up would make the stats grow step by step to it: it is clamped as a
    // saved enemy's is, the player's to its cap (100 without tuning values), a companion's to
    // the companions' (99).
    const bytes_t document = document_with([](tagged_writer_t& w) {
        put_section(w, "pc", [](tagged_writer_t& pc) {
            pc.put_int(INT_MAX);
            pc.put_int(INT_MAX);
            pc.put_int(0);
        });
        put_section(w, "dvalet", [](tagged_writer_t& columns) {
            // The companions are stored by column: ids, levels, best levels and one more number.
            // Elements at the same place belong together, so companion 300 has level INT_MIN and
            // best level INT_MAX, while companion 100 has 40 for both.
            const std::array<std::array<std::int32_t, 2>, 4> values{{{300, 100}, {INT_MIN, 40}, {INT_MAX, 40}, {0, 0}}};
            for (const auto& column : values) {
                tagged_writer_t c = columns.begin_array();
                for (const std::int32_t v : column)
                    c.put_int(v);
            }
        });
    });
    test::log_capture_t log;
    ASSERT_TRUE(ReadGameDataSections(document.data(), document.data() + document.size()));
    EXPECT_EQ(store_sections().pc.get().level, 100);
    EXPECT_EQ(store_sections().pc.get().best_level, 100);
    // INT_MIN goes up to 1 and INT_MAX down to 99. Both come from companion 300, which makes the
    // count of 2 in the log line: it counts values, not companions.
    EXPECT_EQ(dvalet_section().at(300).levels.level, 1);
    EXPECT_EQ(dvalet_section().at(300).levels.best_level, 99);
    EXPECT_EQ(dvalet_section().at(100).levels.level, 40) << "a level in range stays";
    // One line a section, with its count.
    std::vector<std::string> clamped;
    // Other messages may be logged during the load, so lines are picked by their text. The 7 is
    // the length of "error: ", which cuts the prefix off.
    for (const std::string& line : log.lines())
        if (line.find("out of range, clamped") != std::string::npos)
            clamped.push_back(line.substr(line.find("error: ") + 7));
    EXPECT_EQ(clamped, (std::vector<std::string>{"2 saved player levels out of range, clamped to 1..100",
                                                 "2 saved companion levels out of range, clamped to 1..99"}));
}

TEST_F(StoreTest, VariableIndexesAboveTheCapAreRefusedAndLogged)
{
    test::log_capture_t log;
    // The variables are kept in a list addressed by index, so accepting this one would mean
    // growing it to more than four billion elements. The setter returns false and leaves the list
    // as it was.
    EXPECT_FALSE(set_ivalue(0xFFFFFFF0u, 1));
    EXPECT_FALSE(set_svalue(2'000'000, basic_string_t<char>("x")));
    // The highest reset value sits at index 14, hence a size of 15.
    EXPECT_EQ(ivalue_section().size(), 15u);  // only the reset values 5, 13 and 14
    EXPECT_TRUE(svalue_section().empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "game data: error: ivalue index 4294967280 is above 1000000, refused");
}

TEST_F(StoreTest, SetIvalueTrimsTrailingZerosAndKeepsBytesWhenUnchanged)
{
    set_ivalue(3, 7);
    // Produces the bytes first, so that the check below can tell whether setting the same value
    // again throws them away.
    store_sections().ivalue.serialized();
    set_ivalue(3, 7);
    EXPECT_TRUE(store_sections().ivalue.bytes_valid);
    set_ivalue(3, 0);
    // Variable 3 is back at 0 but the list keeps its length of 15, because index 14 at its end
    // isn't zero.
    EXPECT_EQ(ivalue_section(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    const std::int32_t before = state_revision();
    // Index 15 lies one past the end, so this write both grows the list and must move the revision
    // that cached results depend on.
    set_ivalue(15, 4);
    EXPECT_NE(state_revision(), before);
}

TEST_F(StoreTest, StringVariablesTrimTrailingEmptyTexts)
{
    set_svalue(2, basic_string_t<char>("b"));
    set_svalue(0, basic_string_t<char>("a"));
    EXPECT_EQ(svalue_section().size(), 3u);
    // Clearing index 2 leaves index 1 at the end, which was never set and is empty too. Both go,
    // and the size falls from 3 to 1.
    set_svalue(2, {});
    EXPECT_EQ(svalue_section().size(), 1u);
    // Setting an empty text past the end must not grow the list.
    set_svalue(5, {});
    EXPECT_EQ(svalue_section().size(), 1u);
    EXPECT_EQ(svalue_slot(0).view(), "a");
}

TEST_F(StoreTest, SharedEmptyObjectsAreConst)
{
    // Looking up a missing slot or companion gives a reference to a shared empty object. If that
    // reference were not const, a caller could write into it and change what later failed lookups
    // see. Both checks are made at compile time.
    static_assert(std::is_const_v<std::remove_reference_t<decltype(svalue_slot(0))>>);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(find_companion(0))>>);
    EXPECT_TRUE(svalue_slot(5).empty());
    EXPECT_EQ(find_companion(9).levels.level, 1);
}

TEST_F(StoreTest, FlagMapMagnitudeOfTheMostNegativeValue)
{
    auto& flags = dungeon_instance().get().flag_map;
    const bytes_t bytes = [] {
        tagged_writer_t w = tagged_writer_t::begin_root_array();
        // The map is a flat array of key and value in turn. A value is reduced to a sign and one
        // byte of magnitude: 300 gives 300 - 256 = 44, and the most negative integers give 0, as
        // their low byte is zero.
        w.put_int(5), w.put_int(INT_MIN), w.put_int(6), w.put_int(300), w.put_int(7), w.put_bool(true);
        w.put_int(8), w.put_int64(INT64_MIN);
        bytes_t out;
        w.finish(out);
        return out;
    }();
    flags.assign_bytes(bytes.data(), bytes.data() + bytes.size());
    const auto& map = flags.get();
    EXPECT_EQ(map.at(5).magnitude, 0);
    EXPECT_TRUE(map.at(5).negative);
    EXPECT_EQ(map.at(6).magnitude, 44);
    // A stored true reads as magnitude 2 with the negative mark, the same entry that
    // mark_item_identified writes.
    EXPECT_EQ(map.at(7).magnitude, 2);
    EXPECT_TRUE(map.at(7).negative);
    EXPECT_EQ(map.at(8).magnitude, 0);
}

TEST_F(StoreTest, StatusPassivesAreFiledUnderTheirRowsKind)
{
    auto row = test::blank<info::passiveinf_t>();
    row.id = 50;
    const std::int32_t rank = 2, kind = 7;
    // The rank and the kind are set by byte offset, 4 and 12. Copying with memcpy avoids writing
    // through a pointer of the wrong type.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&row) + 4, &rank, 4);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&row) + 12, &kind, 4);
    folder_.write("btPassive", test::fld1_of(std::vector{row}));

    const bytes_t bytes = [] {
        tagged_writer_t w = tagged_writer_t::begin_root_array();
        tagged_writer_t head = w.begin_array();
        head.put_real(3.0);
        head.put_int(20);
        head.put_int(4);
        head.put_real(0.5);
        // The columns hold ids, ranks and remaining times. Passive 50 has rank 2 and matches the
        // row above, so it is filed under kind 7; 60 has no row and goes under kind 0.
        for (const auto& column : {std::vector<double>{50, 60, 0}, {2, 1, 9}, {1.5, 0, 0}}) {
            tagged_writer_t c = head.begin_array();
            for (double x : column)
                c.put_real(x);
        }
        bytes_t out;
        // The writer of the inner array is still in scope here, so it is closed by hand before the
        // root is finished. The column writers end with their loop pass.
        head.close();
        w.finish(out);
        return out;
    }();
    status_instance().assign_bytes(bytes.data(), bytes.data() + bytes.size());
    const status_t& status = status_instance().get();
    EXPECT_EQ(status.hp, 3.0);
    EXPECT_EQ(status.tp, 4);
    ASSERT_EQ(status.passives.size(), 2u);  // the zero id is skipped
    const auto matched = status.passives.find(7);
    ASSERT_NE(matched, status.passives.end());
    EXPECT_EQ(matched->second.id, 50);
    EXPECT_EQ(matched->second.remaining, 1.5);
    EXPECT_EQ(status.passives.find(0)->second.id, 60);

    // Marking the bytes stale forces the section to be written from its parsed value. The result
    // is loaded and written once more, and the two outputs are compared with each other. The first
    // input is no measure, as it still holds the entry with id 0.
    status_instance().bytes_valid = 0;
    status_section_t again;
    const bytes_t written = status_instance().serialized();
    again.assign_bytes(written.data(), written.data() + written.size());
    EXPECT_EQ(again.get().passives.size(), 2u);
    again.bytes_valid = 0;
    EXPECT_EQ(again.serialized(), written);
}

// The saved HP of the player and of a companion: a number above 0 is kept (one above the
// maximum too, the battle holds it there), anything else reads as full with a line.
TEST_F(StoreTest, SavedStatusHpIsANumberAboveZeroOrReadsAsFull)
{
    // DBL_MAX stands for full HP. Infinity is above 0 but is refused too, while 1e300 passes
    // because there is no check against a maximum here.
    const struct {
        double saved;
        double read;
    } cases[] = {
        {3.0, 3.0},        {0.5, 0.5},          {DBL_MIN, DBL_MIN}, {1e300, 1e300},   {0.0, DBL_MAX},
        {-5.0, DBL_MAX},   {-1e300, DBL_MAX},   {NAN, DBL_MAX},     {INFINITY, DBL_MAX}, {-INFINITY, DBL_MAX},
    };
    constexpr std::int32_t companion = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        const bytes_t bytes = [&] {
            // The same value goes in twice: as the first element of the player's array, and as the
            // first element of a small document of its own that stands as a binary value behind
            // the companion's id.
            tagged_writer_t unit_record = tagged_writer_t::begin_root_array();
            unit_record.put_double(c.saved);
            bytes_t unit_bytes;
            unit_record.finish(unit_bytes);
            tagged_writer_t w = tagged_writer_t::begin_root_array();
            {
                tagged_writer_t head = w.begin_array();
                head.put_double(c.saved);
            }
            {
                tagged_writer_t unit = w.begin_array();
                unit.put_int(companion);
                unit.put_binary(unit_bytes.data(), unit_bytes.data() + unit_bytes.size());
            }
            bytes_t out;
            w.finish(out);
            return out;
        }();
        test::log_capture_t log;
        status_instance().assign_bytes(bytes.data(), bytes.data() + bytes.size());
        EXPECT_EQ(status_instance().get().hp, c.read);
        EXPECT_EQ(stored_unit_hp(companion), c.read);
        const std::vector<std::string> lines = log.lines();
        // This holds for NaN too, which compares unequal to everything, so that case expects both
        // log lines like the other refused ones.
        const bool refused = c.read != c.saved;
        // Must be fatal, since the lines are read by index below.
        ASSERT_EQ(lines.size(), refused ? 2u : 0u);
        if (refused) {
            EXPECT_EQ(lines[0], "game data: error: saved HP of the player is no number above 0; read as full");
            EXPECT_EQ(lines[1], "game data: error: saved HP of a companion is no number above 0; read as full");
        }
    }
}

TEST_F(StoreTest, MarkingAnItemKindIdentifiedChangesTheFlagMapOnce)
{
    // Returns whether the map was changed: id 0 is turned down, and a second call for 200 finds
    // the mark already there.
    EXPECT_FALSE(mark_item_identified(0));
    EXPECT_TRUE(mark_item_identified(200));
    EXPECT_FALSE(mark_item_identified(200));
    EXPECT_EQ(dungeon_flag_entry(200).magnitude, 2);
    EXPECT_TRUE(dungeon_flag_entry(200).negative);
    // The first call changed the record, so its bytes must no longer count as valid, or a save
    // would miss the mark.
    EXPECT_FALSE(dungeon_instance().bytes_valid);
    EXPECT_EQ(dungeon_flag_entry(7).magnitude, 0);
}

double clock_a() { return 1.0; }  // t = 10: 3 and 10 steps
double clock_b() { return 1.1; }  // t = 11: 4 and 11 steps

// Draws the dungeon words from variables 8 to 11: equal seeds give equal words, and changing
// variable 8 alone changes them. The second half shows that the time on the clock at load moves
// some words on and leaves others alone.
TEST_F(StoreTest, DungeonStreamsFollowTheSeedVariables)
{
    for (std::uint32_t i = 8; i <= 11; ++i)
        set_ivalue(i, static_cast<std::int32_t>(i * 1000));
    // A copy and not a reference, because install_dungeon replaces the words it is compared with.
    const dungeon_t first = dungeon_instance().get();
    install_dungeon(nullptr);
    EXPECT_EQ(dungeon_instance().get().words, first.words);
    set_ivalue(8, 1);
    install_dungeon(nullptr);
    EXPECT_NE(dungeon_instance().get().words, first.words);

    const bytes_t saved = dungeon_instance().serialized();
    auto load_at = [&](elapsed_seconds_source_t clock) {
        // The clock has to be in place before the bytes are read, as its time decides how far the
        // words are drawn on. A separate section object keeps the shared dungeon out of it.
        install_elapsed_seconds_source(clock);
        dungeon_section_t object;
        object.assign_bytes(saved.data(), saved.data() + saved.size());
        return object.get().words;
    };
    const auto a = load_at(clock_a);
    const auto b = load_at(clock_b);
    // The fixture's TearDown doesn't remove the clock, so it is taken out here, before the checks.
    install_elapsed_seconds_source(nullptr);
    EXPECT_EQ(a[2], b[2]);
    EXPECT_EQ(a[50], b[50]);
    EXPECT_NE(a[4], b[4]);
    EXPECT_NE(a[5], b[5]);
}

TEST_F(StoreTest, DungeonFellingRecordsAndNextSummonSurviveASave)
{
    dungeon_t& record = dungeon_instance().for_update();
    set_felling_record(record, 0, {0x21000101, 0x00, 0x04});
    // A negative id and a byte of 0xFF show that the sign and the full byte range survive being
    // packed into unsigned words.
    set_felling_record(record, 1, {-7, 0x03, 0xFF});
    set_next_summon_turn(record, 41);
    // Past the last slot: nothing is written, so the words after the records keep their values.
    const std::array<std::uint32_t, dungeon_t::positions> before = record.words;
    set_felling_record(record, felling_slots, {99, 1, 1});
    EXPECT_EQ(before, record.words);

    const bytes_t saved = dungeon_instance().serialized();
    dungeon_section_t loaded;
    loaded.assign_bytes(saved.data(), saved.data() + saved.size());
    EXPECT_EQ(felling_record(loaded.get(), 0), (felling_record_t{0x21000101, 0x00, 0x04}));
    EXPECT_EQ(felling_record(loaded.get(), 1), (felling_record_t{-7, 0x03, 0xFF}));
    // Reading past the last slot is allowed as well and gives an empty record.
    EXPECT_EQ(felling_record(loaded.get(), felling_slots), felling_record_t{});
    EXPECT_EQ(next_summon_turn(loaded.get()), 41);
}

TEST_F(StoreTest, TheRememberedFormationAndTheRepositionedFlagSurviveASave)
{
    dungeon_t& record = dungeon_instance().for_update();
    // The second entry uses the extreme values 0xFFFFFFFF and -1, which would show a field saved
    // too narrow or with the wrong sign.
    const remembered_formation_t formation{{0x21000002, {61, 4}}, {0x21000003, {0xFFFFFFFFu, -1}}};
    remembered_formation(record) = formation;
    set_repositioned_flag(record, true);

    const bytes_t saved = dungeon_instance().serialized();
    dungeon_section_t loaded;
    loaded.assign_bytes(saved.data(), saved.data() + saved.size());
    EXPECT_EQ(remembered_formation(loaded.get()), formation);
    EXPECT_TRUE(repositioned_flag(loaded.get()));
}

TEST_F(StoreTest, ADungeonRecordSavedBeforeTheFellingRecordsLoadsWithNobody)
{
    // The record as it was saved with 52 positions: the later fields read their reset values.
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    root.put_uint(7);
    // Starts at 1 because the 7 already fills position 0, which makes 52 elements in all.
    for (std::size_t position = 1; position < 52; ++position)
        root.put_null();
    bytes_t old_bytes;
    root.finish(old_bytes);

    dungeon_section_t loaded;
    loaded.assign_bytes(old_bytes.data(), old_bytes.data() + old_bytes.size());
    EXPECT_EQ(loaded.get().words[0], 7u);
    for (std::size_t slot = 0; slot < felling_slots; ++slot)
        EXPECT_EQ(felling_record(loaded.get(), slot), felling_record_t{}) << slot;
    EXPECT_EQ(next_summon_turn(loaded.get()), 0);
}

TEST_F(StoreTest, AppendedDungeonWordsAreSavedAndOlderSavesKeepTheirSeeds)
{
    // The first 52 words are those an older save holds. From 57 on the appended words are seeds,
    // which must not be 0 after a reset; the ones from 52 to 56 may be.
    constexpr std::size_t first_layout = 52;
    constexpr std::size_t first_appended_seed = 57;
    for (std::uint32_t i = 8; i <= 11; ++i)
        set_ivalue(i, static_cast<std::int32_t>(i * 77));
    install_dungeon(nullptr);
    // Copied before the words are overwritten below, to keep the reset values for the comparison
    // with the older save.
    const dungeon_t reset = dungeon_instance().get();
    auto load = [](const bytes_t& bytes) {
        dungeon_section_t object;
        object.assign_bytes(bytes.data(), bytes.data() + bytes.size());
        return object.get().words;
    };

    // Every appended word gets a value made from its own position, so a word saved in the wrong
    // place is noticed and not just a lost one.
    for (std::size_t pos = first_layout; pos < dungeon_t::positions; ++pos)
        dungeon_instance().for_update().words[pos] = static_cast<std::uint32_t>(0xA0000000u + pos);
    const auto saved = load(dungeon_instance().serialized());
    for (std::size_t pos = first_layout; pos < dungeon_t::positions; ++pos)
        EXPECT_EQ(saved[pos], 0xA0000000u + pos) << pos;

    tagged_writer_t older = tagged_writer_t::begin_root_array();
    for (std::size_t pos = 0; pos < first_layout; ++pos)
        older.put_null();
    bytes_t older_bytes;
    older.finish(older_bytes);
    const auto loaded = load(older_bytes);
    // The shared record holds the 0xA0000000 values by now, yet the older save must load with the
    // reset words. They are drawn again from variables 8 to 11 and not taken over from the running
    // dungeon.
    for (std::size_t pos = first_layout; pos < dungeon_t::positions; ++pos) {
        EXPECT_EQ(loaded[pos], reset.words[pos]) << pos;
        if (pos >= first_appended_seed) {
            EXPECT_NE(loaded[pos], 0u) << pos << ": drawn at reset";
        }
    }
}

TEST_F(StoreTest, StackLimitAndCompaction)
{
    auto& items = items_container().view_for_update();
    item_t two = make_item_ref(100, 2);
    two.stack.count = 2;
    items.add(two);
    item_t five = two;
    five.stack.count = 5;
    items.add(five);
    ASSERT_EQ(items.records.size(), 2u);
    // One of the 5 new pieces fills the first stack from 2 to its limit of 3. The other 4 go into
    // one new record, which add doesn't split although it exceeds the limit.
    EXPECT_EQ(items.records[0].stack.count, 3);
    EXPECT_EQ(items.records[1].stack.count, 4);

    item_container_t box(item_container_t::section_t::delivery);
    box.view();
    auto info = unit_record(101, 6, 2);
    item_t one;
    // Item 101 isn't in the data folder; its limit of 2 comes from the local record that info
    // points to, which must outlive the use of these items.
    one.id = 101, one.info = &info, one.flags = item_flags::identified, one.stack.count = 1;
    for (int i = 0; i < 3; ++i)
        box.records.push_back(one);
    box.compact_stacks();
    ASSERT_EQ(box.records.size(), 2u);
    EXPECT_EQ(box.records[0].stack.count, 2);
    EXPECT_EQ(box.records[1].stack.count, 1);
}

TEST_F(StoreTest, EquipWithLockAsksConfirmOnce)
{
    auto& items = items_container().view_for_update();
    const std::size_t weapon = items.add(make_item_ref(200, 1));
    int asked = 0;
    const std::int32_t before = state_revision();
    // The callback counts its calls and agrees. The weapon is then worn and identified but not
    // locked, in contrast to the second one below.
    EXPECT_EQ(equipment_t(items).equip(weapon, 300, true, [&] { return ++asked, true; }), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(items.records[weapon].owner(), 300);
    EXPECT_FALSE(items.records[weapon].flags & item_flags::locked);
    EXPECT_TRUE(items.records[weapon].is_identified());
    EXPECT_EQ(state_revision() - before, 2);

    // The second weapon takes the place of the first and locks. From then on the first can't be
    // put on again, and the second can't be erased either.
    const std::size_t second = items.add(make_item_ref(200, 2));
    EXPECT_EQ(equipment_t(items).equip(second, 300, true, {}), item_equipped_locked);
    EXPECT_EQ(items.records[weapon].owner(), 0);  // the unlocked one came off
    EXPECT_EQ(equipment_t(items).can_equip(weapon, 300), item_locked);
    EXPECT_EQ(items.can_erase(second), item_locked);
    EXPECT_EQ(equipment_t(items).find_equipped(300, 0), second);
    EXPECT_EQ(equipment_t(items).find_equipped(300, 1), item_container_t::npos);
    EXPECT_EQ(items.find_item(200), weapon);  // the identified one of the fewest pieces, first on ties
}

TEST_F(StoreTest, TakingEquipmentOff)
{
    auto& items = items_container().view_for_update();
    equipment_t equipment(items);
    const std::size_t stack = items.add(make_item_ref(100, 2));
    const std::size_t weapon = items.add(make_item_ref(200, 2));
    // Three reasons are told apart: a stackable item can't be worn, index 99 holds no item, and a
    // locked weapon stays on. An unlocked one is allowed even while nobody wears it.
    EXPECT_EQ(equipment.can_unequip(stack), item_cannot_wear);
    EXPECT_EQ(equipment.can_unequip(99), item_not_here);
    EXPECT_EQ(equipment.can_unequip(weapon), item_allowed);
    EXPECT_EQ(equipment.equip(weapon, 300, true, {}), item_equipped_locked);
    EXPECT_EQ(equipment.can_unequip(weapon), item_locked);

    const std::int32_t before = state_revision();
    // The lock is no obstacle to unequip itself: the weapon reported as locked just above comes
    // off. Whoever has to respect locks must ask can_unequip first.
    equipment.unequip(weapon);
    EXPECT_EQ(items.records[weapon].owner(), 0);
    EXPECT_EQ(equipment.find_equipped(300, 0), item_container_t::npos);
    EXPECT_EQ(state_revision() - before, 1);
    equipment.unequip(weapon);  // nobody wears it: nothing changes
    EXPECT_EQ(state_revision() - before, 1);
}

TEST_F(StoreTest, TransfersBetweenContainers)
{
    auto& items = items_container().view_for_update();
    auto& box = strage_container().view_for_update();
    item_t three = make_item_ref(100, 2);
    three.stack.count = 3;
    items.add(three);
    const std::size_t weapon = items.add(make_item_ref(200, 2));
    equipment_t(items).equip(weapon, 300, true, {});

    // The container that is asked is the target; the source and the index in it are the arguments.
    EXPECT_EQ(items.can_transfer(items, 0), item_same_container);
    EXPECT_EQ(box.can_transfer(items, weapon), item_locked);
    // The whole stack moves, so its record leaves the source and the weapon is the one record left
    // there. The index kept in weapon is no longer valid after this.
    const auto moved = box.insert(items, 0, true);
    EXPECT_FALSE(moved.source_left);
    ASSERT_EQ(box.records.size(), 1u);
    EXPECT_EQ(box.records[0].stack.count, 3);

    std::int32_t count = 0;
    // A single item that can't go makes the answer false, and the count stays 0.
    EXPECT_FALSE(box.can_move_all(items, count));  // the locked weapon stays
    EXPECT_EQ(count, 0);
    EXPECT_EQ(items.records.size(), 1u);
    EXPECT_TRUE(items.can_move_all(box, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(box.records.size(), 1u);  // only copies moved

    select_item(&box, 0);
    ASSERT_NE(selected_item(), nullptr);
    EXPECT_EQ(selected_item()->id, 100);
    // The reset must clear the selection too, otherwise it would go on naming an item in a
    // container that has been emptied.
    ResetGameData();
    EXPECT_EQ(selected_item(), nullptr);
}

TEST(TaggedValueUtilities, HashSamplesAndCaches)
{
    EXPECT_EQ(ref_string_hash(basic_string_t<char>()), 2166136261u);
    const basic_string_t<char> key("abcdefghijklmnopqrstuvwxy");  // 25 characters: step 3
    std::uint32_t h = 2166136261u;
    // Long texts are sampled and not hashed in full: with 25 characters and a step of 3, the nine
    // at 0, 3, up to 24 count. The multiplication comes before the xor and wraps round in unsigned
    // arithmetic, so swapping the two steps would change the hash.
    for (int i = 0; i < 25; i += 3)
        h = (h * 16777619u) ^ static_cast<std::uint32_t>(key.c_str()[i]);
    EXPECT_EQ(ref_string_hash(key), h);
    EXPECT_EQ(key.cached_hash(), h);
    EXPECT_TRUE(widen_cstring(nullptr).empty());
    EXPECT_EQ(widen_cstring("dat"), u"dat");
}

}  // namespace
}  // namespace rothmel
