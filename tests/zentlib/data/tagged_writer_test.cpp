/*
 * Checks the exact bytes the tagged writer produces and that the parser reads them back. A root
 * array or object is begun, values are put into it or into nested containers, and finish hands
 * over the bytes. In a tag byte the low four bits give the kind of value, the bits above them the
 * width of the number or length that follows, and the top bit closes the container before it. With
 * interning, strings go into a table ahead of the root and values refer to them by index.
 */
#include "zentlib/data/tagged_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "zentlib/data/document.h"

namespace rothmel {
namespace {

using bytes_t = std::vector<std::uint8_t>;
using strings_t = tagged_writer_t::strings_t;

// The object {"a": 5u, "b": [true, null], "c": "xy"} written member by member.
bytes_t write_example(strings_t strings)
{
    auto root = tagged_writer_t::begin_root_object(strings);
    root.put_string("a");
    root.put_uint(5);
    root.put_string("b");
    {
        // Nothing calls close() on this array: the end of its block closes it, which has to happen
        // before root writes the next member.
        auto array = root.begin_array();
        array.put_bool(true);
        array.put_null();
    }
    root.put_string("c");
    root.put_string("xy");
    bytes_t out;
    root.finish(out);
    return out;
}

TEST(TaggedWriter, WorkedExampleWithoutInterning)
{
    // 09 opens the object, 17 01 61 is the key "a" with its length, and 15 05 is the unsigned 5.
    // After the key "b", 08 opens the array with 03 for true and 01 for null. 97 is the string tag
    // 17 plus the closing bit 80, so it ends the array and starts the key "c". The final 80 closes
    // the root.
    const bytes_t expected{0x09, 0x17, 0x01, 0x61, 0x15, 0x05, 0x17, 0x01, 0x62, 0x08, 0x03,
                           0x01, 0x97, 0x01, 0x63, 0x17, 0x02, 0x78, 0x79, 0x80};
    EXPECT_EQ(write_example(strings_t::inline_text), expected);
}

TEST(TaggedWriter, WorkedExampleWithInterning)
{
    // The string table stands between two 00 bytes, each text after its length. Index 0 needs only
    // the tag 0B, and later ones take a byte: 1B 01 is "b". 9B 02 closes the array and names "c"
    // in one step.
    const bytes_t expected{0x00, 0x01, 0x61, 0x01, 0x62, 0x01, 0x63, 0x02, 0x78, 0x79, 0x00, 0x09, 0x0B,
                           0x15, 0x05, 0x1B, 0x01, 0x08, 0x03, 0x01, 0x9B, 0x02, 0x1B, 0x03, 0x80};
    EXPECT_EQ(write_example(strings_t::interned), expected);
}

TEST(TaggedWriter, WorkedExampleReadsBackToTheSameMembers)
{
    for (const strings_t strings : {strings_t::inline_text, strings_t::interned}) {
        const bytes_t bytes = write_example(strings);
        document_value_t root;
        const std::uint8_t* cursor = bytes.data();
        parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
        // The parser moves the cursor, so this shows that it used up every byte, the string table
        // and the final close included.
        EXPECT_EQ(cursor, bytes.data() + bytes.size());
        ASSERT_TRUE(root.is_object());
        const document_object_t& object = *root.as_object();
        ASSERT_EQ(object.size(), 3u);
        EXPECT_EQ(tagged_value_to_uint(*object.find("a"), 0), 5u);
        // The number must come back as unsigned and not merely with the same value.
        EXPECT_EQ(object.find("a")->scalar_type(), tagged_uint);
        const auto* b = object.find("b")->as_array();
        // The pointer is null when the member is not an array, so the test stops here before it is
        // dereferenced.
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->size(), 2u);
        EXPECT_EQ((*b)[0].scalar_type(), tagged_true);
        EXPECT_EQ((*b)[1].scalar_type(), tagged_null);
        EXPECT_EQ(DataValueToString(stored_view(*object.find("c"))), "xy");
        EXPECT_EQ(dump_document_value(root), R"({"a":5,"b":[true,null],"c":"xy"})");
    }
}

struct encoding_case {
    const char* name;
    std::function<void(tagged_writer_t&)> put;
    bytes_t payload;  // the bytes between the root's 08 and its closing 80
};

TEST(TaggedWriter, ValuesTakeTheirSmallestEncoding)
{
    const std::string text256(256, 'q');
    // 256 no longer fits a one-byte length, so the tag is 27 and the length follows as 00 01, low
    // byte first.
    bytes_t long_string{0x27, 0x00, 0x01};
    long_string.insert(long_string.end(), text256.begin(), text256.end());

    // Kind 4 is signed, 5 unsigned and 6 real; widths 1 to 4 stand for 1, 2, 4 and 8 bytes, low
    // byte first, and a zero is the tag alone. Whole reals are stored as integers where they fit:
    // 2.0 becomes 14 02, but 3e9 exceeds the signed 32-bit range and stays a float. A double
    // shrinks to a float only if nothing is lost, as with 0.25 but not 0.1.
    const encoding_case cases[] = {
        {"int 0", [](auto& w) { w.put_int(0); }, {0x04}},
        {"uint 0", [](auto& w) { w.put_uint(0); }, {0x05}},
        {"int -1", [](auto& w) { w.put_int(-1); }, {0x14, 0xFF}},
        {"int -129", [](auto& w) { w.put_int(-129); }, {0x24, 0x7F, 0xFF}},
        {"int 40000", [](auto& w) { w.put_int(40000); }, {0x34, 0x40, 0x9C, 0x00, 0x00}},
        {"uint 255", [](auto& w) { w.put_uint(255); }, {0x15, 0xFF}},
        {"uint 256", [](auto& w) { w.put_uint(256); }, {0x25, 0x00, 0x01}},
        {"uint 65536", [](auto& w) { w.put_uint(65536); }, {0x35, 0x00, 0x00, 0x01, 0x00}},
        {"uint64 2^32", [](auto& w) { w.put_uint64(1ull << 32); }, {0x45, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"uint64 small", [](auto& w) { w.put_uint64(7); }, {0x15, 0x07}},
        {"int64 small", [](auto& w) { w.put_int64(-2); }, {0x14, 0xFE}},
        {"int64 -2^40", [](auto& w) { w.put_int64(-(1ll << 40)); }, {0x44, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}},
        {"float 2.0", [](auto& w) { w.put_float(2.0f); }, {0x14, 0x02}},
        {"float 0.0", [](auto& w) { w.put_float(0.0f); }, {0x04}},
        {"float 0.5", [](auto& w) { w.put_float(0.5f); }, {0x36, 0x00, 0x00, 0x00, 0x3F}},
        {"float 3e9", [](auto& w) { w.put_float(3e9f); }, {0x36, 0x5E, 0xD0, 0x32, 0x4F}},
        {"double 0.1", [](auto& w) { w.put_double(0.1); },
         {0x46, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {"double 0.25", [](auto& w) { w.put_double(0.25); }, {0x36, 0x00, 0x00, 0x80, 0x3E}},
        {"double 2^40", [](auto& w) { w.put_double(1099511627776.0); }, {0x44, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"double inf", [](auto& w) { w.put_double(std::numeric_limits<double>::infinity()); },
         {0x36, 0x00, 0x00, 0x80, 0x7F}},
        {"empty string", [](auto& w) { w.put_string(""); }, {0x07}},
        {"null text", [](auto& w) { w.put_string(nullptr); }, {0x07}},
        {"counted text", [](auto& w) { w.put_string("abc", 2); }, {0x17, 0x02, 0x61, 0x62}},
        {"string of 256", [&](auto& w) { w.put_string(text256); }, long_string},
        {"binary", [](auto& w) {
             const std::uint8_t data[] = {1, 2, 3};
             w.put_binary(data, data + 3);
         },
         {0x1A, 0x03, 1, 2, 3}},
        {"empty binary", [](auto& w) { w.put_binary(nullptr, nullptr); }, {0x0A}},
    };
    for (const encoding_case& c : cases) {
        auto root = tagged_writer_t::begin_root_array();
        c.put(root);
        bytes_t out;
        root.finish(out);
        bytes_t expected{0x08};
        expected.insert(expected.end(), c.payload.begin(), c.payload.end());
        expected.push_back(0x80);
        EXPECT_EQ(out, expected) << c.name;
    }
}

TEST(TaggedWriter, RealsBeyondTheFloatRangeKeepTheirDoubleForm)
{
    // The last value lies just above the largest float. Plain rounding would bring it back to that
    // float, so a check for infinity alone would not notice the loss.
    for (const double value : {1e300, -3.5e38, 3.4028235e38}) {
        SCOPED_TRACE(value);
        auto root = tagged_writer_t::begin_root_array();
        root.put_double(value);
        bytes_t out;
        root.finish(out);
        // The root's 08, the tag, eight bytes of data and the closing 80 make 11. The reads below
        // skip the 08 by starting at the second byte.
        ASSERT_EQ(out.size(), 11u) << "a tag and eight bytes";
        EXPECT_EQ(read_tagged_double(out.data() + 1, out.data() + out.size(), nullptr).value, value);
        const auto single = read_tagged_float(out.data() + 1, out.data() + out.size(), nullptr);
        EXPECT_FALSE(single.converted) << "no float holds it, not even as an infinity: " << single.value;
    }
}

TEST(TaggedWriter, InterningSkipsEmptyAndLongStrings)
{
    auto root = tagged_writer_t::begin_root_array(strings_t::interned);
    root.put_string("");
    root.put_string(std::string(256, 'z'));
    bytes_t out;
    root.finish(out);
    // In order: the root tag, the empty string's tag, the long string's tag with its two-byte
    // length, the 256 characters and the close.
    ASSERT_EQ(out.size(), 1u + 1 + 3 + 256 + 1);
    EXPECT_EQ(out[0], 0x08);  // no table: nothing was interned
    EXPECT_EQ(out[1], 0x07);
    EXPECT_EQ(out[2], 0x27);
}

TEST(TaggedWriter, SameTextKeepsItsIndex)
{
    auto root = tagged_writer_t::begin_root_array(strings_t::interned);
    root.put_string("k");
    root.put_string("m");
    root.put_string("k");
    bytes_t out;
    root.finish(out);
    // "k" gets index 0 and "m" index 1. The second "k" adds nothing to the table and is written as
    // 0B again.
    const bytes_t expected{0x00, 0x01, 0x6B, 0x01, 0x6D, 0x00, 0x08, 0x0B, 0x1B, 0x01, 0x0B, 0x80};
    EXPECT_EQ(out, expected);
}

TEST(TaggedWriter, ClosesMergeIntoTheNextTag)
{
    auto root = tagged_writer_t::begin_root_array();
    {
        auto outer = root.begin_array();
        auto inner = outer.begin_array();
        inner.put_int(1);
        // The inner array is closed before the outer one, since a container has to end before the
        // one around it.
        inner.close();
        outer.close();
    }
    root.put_int(2);
    bytes_t out;
    root.finish(out);
    // A tag can carry just one close. The inner array therefore gets an 80 of its own, and the
    // outer one is merged into the next tag: 14 plus 80 gives 94.
    const bytes_t expected{0x08, 0x08, 0x08, 0x14, 0x01, 0x80, 0x94, 0x02, 0x80};
    EXPECT_EQ(out, expected);
}

TEST(TaggedWriter, EmptyRootsAndAppending)
{
    bytes_t out{0xAA};
    // finish_append keeps what the buffer already holds, here the AA, while finish further down
    // replaces it.
    tagged_writer_t::begin_root_object().finish_append(out);
    tagged_writer_t::begin_root_array().finish_append(out);
    EXPECT_EQ(out, (bytes_t{0xAA, 0x09, 0x80, 0x08, 0x80}));
    tagged_writer_t::begin_root_array().finish(out);
    EXPECT_EQ(out, (bytes_t{0x08, 0x80}));
}

}  // namespace
}  // namespace rothmel
