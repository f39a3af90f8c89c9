/*
 * Checks how battle parameters are found by id and read as numbers or weighted lists. One document
 * is built in memory, written into a private data folder and loaded by the first lookup that needs
 * it. The loaded root is cached, so set_bt_param(nullptr) has to come before a lookup that should
 * see a new file. Missing or unusable data gives an empty object or the caller's fallback, not an
 * error.
 */
#include "zentlib/data/battle_params.h"

#include <gtest/gtest.h>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel {
namespace {

// {"12": {"hp": [abc, 7, 8], "rate": 0.5, "name": "x", "deliverable": [...]}, "abc": {...},
//  "0": {...}, "13": 5, "12": {duplicate}}
test::bytes_t param_document()
{
    // Each nested writer has to end before its parent writes again, which is what the inner blocks
    // are for.
    auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
    root.put_string("12");
    {
        auto unit = root.begin_object();
        unit.put_string("hp");
        {
            auto hp = unit.begin_array();
            hp.put_string("abc");
            hp.put_int(7);
            hp.put_uint(8);
            hp.put_null();
        }
        unit.put_string("rate");
        unit.put_double(0.5);
        unit.put_string("name");
        unit.put_string("x");
        unit.put_string("deliverable");
        auto deliverable = unit.begin_array();
        {
            auto first = deliverable.begin_object();
            first.put_string("2.5");
            auto ids = first.begin_array();
            ids.put_int(7);
            ids.put_int(9);
            // Closed by hand because ids shares its block with first, which goes on writing at
            // once.
            ids.close();
            first.put_string("-1");
            first.put_int(4);
            first.put_string("1");
            first.put_int(0);
            first.put_string("3");
            first.put_int(11);
        }
        deliverable.put_int(5);
        {
            auto third = deliverable.begin_object();
            third.put_string("10");
            third.put_int(20);
        }
    }
    // Neither key may be found through an id: one is not a decimal number, and id 0 counts as
    // absent even though it has an object.
    for (const char* key : {"abc", "0"}) {
        root.put_string(key);
        auto ignored = root.begin_object();
        ignored.put_string("hp");
        ignored.put_int(1);
    }
    root.put_string("13");
    root.put_int(5);
    test::bytes_t bytes;
    root.finish(bytes);
    return bytes;
}

TEST(BattleParams, LookupByDecimalId)
{
    test::data_folder_t folder;
    EXPECT_TRUE(bt_param_lookup(12).as_object()->empty());  // no file: the empty object
    // Drops the result of the lookup without a file, so that the next one reads the document just
    // written.
    set_bt_param(nullptr);
    folder.write("btParam", param_document());
    const document_value_t& unit = bt_param_lookup(12);
    ASSERT_TRUE(unit.is_object());
    EXPECT_NE(unit.as_object()->find("hp"), nullptr);
    // Three ways to miss: 0 is present but refused, 13 holds a number instead of an object, and 99
    // does not occur.
    for (const std::int32_t id : {0, 13, 99})
        EXPECT_TRUE(bt_param_lookup(id).as_object()->empty()) << id;
    EXPECT_EQ(bt_param_number(bt_param_lookup(99), "hp", -1.0), -1.0);
}

TEST(BattleParams, Numbers)
{
    test::data_folder_t folder;
    folder.write("btParam", param_document());
    const document_value_t& unit = bt_param_lookup(12);
    EXPECT_EQ(bt_param_number(unit, "rate", 0.0), 0.5);
    EXPECT_EQ(bt_param_number(unit, "hp", 0.0), 7.0);  // the first number of the array
    EXPECT_EQ(bt_param_number(unit, "name", -1.0), -1.0);
    EXPECT_EQ(bt_param_number(unit, "missing", -1.0), -1.0);

    // The array is "abc", 7, 8, null. Index 0 meets the string and moves on to 7, index 3 finds no
    // number from there on, and 9 is past the end.
    const std::pair<std::uint32_t, double> at[] = {{0, 7.0}, {1, 7.0}, {2, 8.0}, {3, -1.0}, {9, -1.0}};
    for (const auto& c : at)
        EXPECT_EQ(bt_param_number_at(unit, "hp", [&c] { return c.first; }, -1.0), c.second) << c.first;
    // A plain number needs no index, so the empty function is never called. For the array in the
    // next line it is called, and throws.
    EXPECT_EQ(bt_param_number_at(unit, "rate", {}, 0.0), 0.5);
    EXPECT_THROW(bt_param_number_at(unit, "hp", {}, 0.0), std::bad_function_call);
}

TEST(BattleParams, DeliverableWeights)
{
    test::data_folder_t folder;
    folder.write("btParam", param_document());
    const document_value_t& unit = bt_param_lookup(12);

    // With sharing, the weight 2.5 is split between ids 7 and 9, giving 1.25 each. The entry with
    // the negative weight and the one with id 0 are dropped, so the sum is 1.25 + 1.25 + 3 = 5.5.
    const weighted_entries_t shared = deliverable_weights(unit, 0, true);
    using entry_t = std::pair<double, std::int32_t>;
    EXPECT_EQ(shared.entries, (std::vector<entry_t>{{1.25, 7}, {1.25, 9}, {3.0, 11}}));
    EXPECT_DOUBLE_EQ(shared.sum, 5.5);
    const weighted_entries_t whole = deliverable_weights(unit, 0, false);
    EXPECT_EQ(whole.entries, (std::vector<entry_t>{{2.5, 7}, {2.5, 9}, {3.0, 11}}));

    EXPECT_EQ(deliverable_weights(unit, 1, false).entries, (std::vector<entry_t>{{10.0, 20}}));  // skips the number
    EXPECT_EQ(deliverable_weights(unit, 7, false).entries, (std::vector<entry_t>{{10.0, 20}}));  // past the end
    EXPECT_TRUE(deliverable_weights(bt_param_lookup(99), 0, false).entries.empty());

    auto unit_record = test::blank<info::unitinf_t>();
    // Only id 9 gets a unit record. Ids 7 and 11 are therefore left out of the list and of its
    // sum, which is 2.5.
    unit_record.id = 9;
    folder.write("btUnit", test::fld1_of(std::vector{unit_record}));
    const deliverable_units_t units = deliverable_list(unit, 0);
    ASSERT_EQ(units.entries.size(), 1u);
    EXPECT_EQ(units.entries[0].second->id, 9);
    EXPECT_DOUBLE_EQ(units.sum, 2.5);
}

TEST(BattleParams, BrokenDocumentsGiveEmptyObjects)
{
    test::data_folder_t folder;
    for (const test::bytes_t& bytes : {test::bytes_t{0x08, 0x80}, test::bytes_t{0x09, 0x17, 0x02, 0x31}, test::bytes_t{0x15}}) {
        // Without this the second and third documents would never be read, as the result for the
        // first is still cached.
        set_bt_param(nullptr);
        folder.write("btParam", bytes);
        EXPECT_TRUE(bt_param_lookup(1).as_object()->empty());
    }
}

}  // namespace
}  // namespace rothmel
