/*
 * Checks the small helpers of the store on their own: text filling and cutting, and reading typed
 * values from tagged documents. The document tests write a document in memory, parse it back and
 * hand its values to the readers. The byte vector stays alive as long as the parsed document is in
 * use. Most checks go to the edges: missing keys, wrong types, text that is too long and format
 * signs found in data.
 */
#include "zentlib/store/store_values.h"

#include <gtest/gtest.h>

#include "zentlib/data/tagged_writer.h"

namespace rothmel {
namespace {

// The first conversion takes the text whatever its letter, so %d gives Sword as well. %% becomes
// one percent sign, and a percent sign at the very end stays.
TEST(StoreValues, DataTextTakesExactlyItsOneArgument)
{
    struct case_t {
        std::u16string_view text;
        std::u16string expected;
    };
    const case_t cases[] = {
        {u"%s was found.", u"Sword was found."},
        {u"100%% %s", u"100% Sword"},
        {u"%n%s%s%x", u"%nSword%s%x"},  // no write through %n, no second argument read
        {u"No. %d", u"No. Sword"},
        {u"ends with %", u"ends with %"},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(fill_data_text(c.text, u"Sword"), c.expected);
}

TEST(StoreValues, FixedBuffersAreCutSafely)
{
    // Room for 127 units and the terminator. Text that does not fit is cut to 127 and reported as
    // -1, while text that fits returns its length without the terminator, 2 for "+3".
    char16_t name[128];
    const std::u16string long_text(300, u'a');
    EXPECT_EQ(format_wide_short(name, u"%s!", long_text.c_str()), -1);
    EXPECT_EQ(std::u16string(name), std::u16string(127, u'a'));
    EXPECT_EQ(format_wide_short(name, u"+%d", 3), 2);
    EXPECT_EQ(std::u16string(name), u"+3");
}

TEST(StoreValues, UnsignedConversionsAndKeyedReads)
{
    tagged_writer_t writer = tagged_writer_t::begin_root_object();
    // The value needs more than 32 bits and has eight different bytes, so a lost half or swapped
    // bytes would show.
    put_key_uint64(writer, "state", 0x1122334455667788ull);
    writer.put_string("seeds");
    const std::uint8_t seeds[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    writer.put_binary(seeds, seeds + 16);
    writer.put_string("text");
    // 4000000000 is too large for a signed 32-bit number but fits an unsigned one, so a conversion
    // by way of int would fail here.
    writer.put_string("4000000000");
    std::vector<std::uint8_t> bytes;
    writer.finish(bytes);
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    const document_object_t& object = *root.as_object();

    std::uint64_t state = 0;
    EXPECT_TRUE(read_key_uint64(state, object, "state"));
    EXPECT_EQ(state, 0x1122334455667788ull);
    EXPECT_FALSE(read_key_uint64(state, object, "missing"));
    std::uint8_t out[16] = {};
    EXPECT_TRUE(read_key_seeds(out, object));
    EXPECT_EQ(out[15], 16);
    EXPECT_EQ(DataValueToUInt(stored_view(*object.find("text")), 7), 4000000000u);
    // An empty view holds no value, so the caller's default comes back.
    EXPECT_EQ(DataValueToUInt(StoredValueView{}, 7), 7u);
}

TEST(StoreValues, OptionalEngineSlot)
{
    tagged_writer_t writer = tagged_writer_t::begin_root_array();
    writer.put_uint64(99);
    writer.put_null();
    writer.put_string("x");
    std::vector<std::uint8_t> bytes;
    writer.finish(bytes);
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    const auto& e = *root.as_array();
    const document_value_t* next = e.data();
    std::shared_ptr<Xorshift::xorshift_t<64>> slot;
    // A number fills the slot with an engine of that state, and null empties it. Both count as
    // success and move next to the following element, which is why the calls must come in this
    // order. The string is neither, so the remaining calls return false.
    EXPECT_TRUE(read_optional_engine(next, e.data() + e.size(), slot));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->state(), 99u);
    EXPECT_TRUE(read_optional_engine(next, e.data() + e.size(), slot));
    EXPECT_FALSE(slot);
    EXPECT_FALSE(read_optional_engine(next, e.data() + e.size(), slot));
    EXPECT_FALSE(read_optional_engine(next, e.data() + e.size(), slot));
}

}  // namespace
}  // namespace rothmel
