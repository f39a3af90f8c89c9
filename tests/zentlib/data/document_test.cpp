/*
 * Checks the reader that turns a tagged byte stream into a document tree, and the conversions that
 * read one tagged value straight from its bytes. Tree tests go through parse, which reports both
 * the root and how far the cursor moved, then compare a text dump or look up members. Conversion
 * tests pass a tag pointer and an end pointer and get back a value with a converted flag. In both
 * halves malformed or cut input has a defined result rather than a failure.
 */
#include "zentlib/data/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <limits>
#include <string>

#include "zentlib/data/data_fixture.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel {
namespace {

using bytes_t = std::vector<std::uint8_t>;

struct parsed_t {
    document_value_t root;
    // Bytes between the start of the input and the place where the reader left its cursor.
    std::size_t consumed = 0;
};

parsed_t parse(const bytes_t& bytes, bool lowercase_keys = false)
{
    parsed_t parsed;
    const std::uint8_t* cursor = bytes.data();
    // The cursor is advanced by the call, so the distance from the start is the number of bytes
    // read.
    parse_tagged_document(parsed.root, cursor, bytes.data() + bytes.size(), lowercase_keys);
    parsed.consumed = static_cast<std::size_t>(cursor - bytes.data());
    return parsed;
}

struct parse_case {
    const char* name;
    bytes_t bytes;
    const char* dump;
    std::size_t consumed;
};

TEST(ParseTaggedDocument, StructureAndStopPoints)
{
    // The low four bits of a tag give the type, the next three the width of what follows, and the
    // top bit closes the open container. A closing bit may share a byte with the next element: in
    // the fifth case 0x95 0x02 ends the inner array and then adds 2 to the outer one. On a
    // container tag that closes the root, the tag is consumed but opens nothing. A document that
    // does not start with a container leaves the root empty and the cursor unmoved.
    const parse_case cases[] = {
        {"empty array", {0x08, 0x80}, "[]", 2},
        {"empty object", {0x09, 0x80}, "{}", 2},
        {"scalar at the root", {0x15, 0x05}, "(empty)", 0},
        {"close at the root", {0x80, 0x08}, "(empty)", 0},
        {"close merged into an element", {0x08, 0x15, 0x01, 0x08, 0x03, 0x95, 0x02, 0x80}, "[1,[true],2]", 8},
        {"root closed by a container tag", {0x08, 0x15, 0x01, 0x88, 0x03, 0x80}, "[1]", 4},
        {"repeated key keeps the first", {0x09, 0x17, 0x01, 0x61, 0x15, 0x01, 0x17, 0x01, 0x61, 0x15, 0x02, 0x80},
         R"({"a":1})", 12},
        {"close bit on a member value is ignored", {0x09, 0x17, 0x01, 0x61, 0x95, 0x07, 0x80}, R"({"a":7})", 7},
        {"missing close reads to the end", {0x08, 0x14, 0x01, 0x08, 0x03}, "[1,[true]]", 5},
        {"bytes after the root are not read", {0x08, 0x80, 0x08, 0x80}, "[]", 2},
        {"non-string key uses its text", {0x09, 0x15, 0x0C, 0x03, 0x80}, R"({"12":true})", 5},
        {"unknown types are stepped over by width", {0x08, 0x1C, 0xFF, 0x5F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                                     12, 13, 14, 15, 16, 0x03, 0x80},
         "[(error),(error),true]", 22},
        {"nested objects", {0x09, 0x17, 0x01, 0x6F, 0x09, 0x17, 0x01, 0x70, 0x01, 0x80, 0x80}, R"({"o":{"p":null}})",
         11},
        {"string table", {0x00, 0x02, 0x68, 0x69, 0x00, 0x08, 0x0B, 0x80}, R"(["hi"])", 8},
    };
    for (const parse_case& c : cases) {
        const parsed_t parsed = parse(c.bytes);
        EXPECT_EQ(dump_document_value(parsed.root), c.dump) << c.name;
        // The stop point matters as much as the tree, because a caller may go on reading after the
        // root.
        EXPECT_EQ(parsed.consumed, c.consumed) << c.name;
    }
}

TEST(ParseTaggedDocument, TruncatedInputStaysInsideTheBuffer)
{
    // Each document is cut after every byte; the reader must neither fail nor read past
    // the cut (the sanitizers watch the copy's end).
    const bytes_t documents[] = {
        {0x00, 0x03, 0x61, 0x62, 0x63, 0x00, 0x09, 0x0B, 0x27, 0x10, 0x00, 0x41, 0x80},
        {0x08, 0x4A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x80},
        {0x09, 0x17, 0x05, 0x61, 0x80},
        {0x08, 0x46, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F, 0x36, 0x00, 0x00, 0x80, 0x80},
    };
    // The second document gives a binary block the length 0x7FFFFFFFFFFFFFFF, so an end computed
    // as cursor plus length could overflow. The third announces a five-byte key with two bytes
    // left, so it is short even when uncut.
    for (const bytes_t& document : documents) {
        // Starts at 0 to cover empty input and ends at the full size to cover the uncut document.
        for (std::size_t n = 0; n <= document.size(); ++n) {
            const bytes_t cut(document.begin(), document.begin() + static_cast<std::ptrdiff_t>(n));
            const parsed_t parsed = parse(cut);
            EXPECT_LE(parsed.consumed, n);
            std::string dump;
            // Dumping visits the partial tree, which shows that values cut off midway are still
            // fit to be walked.
            dump_document_value(parsed.root, dump);
        }
    }
}

TEST(ParseTaggedDocument, DeepNestingEndsTheReading)
{
    // Each byte opens one more array inside the last. The reader gives up before the end of the
    // input, yet the root stays a valid array.
    const bytes_t deep(100000, 0x08);
    const parsed_t parsed = parse(deep);
    ASSERT_TRUE(parsed.root.is_array());
    EXPECT_LT(parsed.consumed, deep.size());
}

TEST(ParseTaggedDocument, ANodeLimitStopsTheReadingAndSaysSo)
{
    // An array and four numbers: five nodes.
    tagged_writer_t writer = tagged_writer_t::begin_root_array();
    for (int i = 0; i < 4; ++i)
        writer.put_int(i);
    bytes_t bytes;
    writer.finish(bytes);
    // The root counts towards the limit. With 4 the array and three numbers are kept and the
    // result is false; with 0 not even the root is made.
    for (const auto& [limit, whole] : {std::pair{5u, true}, std::pair{4u, false}, std::pair{0u, false}}) {
        SCOPED_TRACE(limit);
        document_value_t root;
        const std::uint8_t* cursor = bytes.data();
        EXPECT_EQ(parse_tagged_document_within(root, cursor, bytes.data() + bytes.size(), false, limit), whole);
        // Adds one for the array itself; a root that is no array means that nothing was read.
        const std::size_t read = root.as_array() != nullptr ? root.as_array()->size() + 1 : 0;
        EXPECT_EQ(read, std::min<std::size_t>(limit, 5));
    }
}

TEST(ParseTaggedDocument, LowercaseKeysAreCaseInsensitive)
{
    auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
    // A key is written as an ordinary string, directly followed by its value.
    root.put_string("HitRate");
    root.put_int(3);
    bytes_t bytes;
    root.finish(bytes);
    const parsed_t parsed = parse(bytes, true);
    ASSERT_TRUE(parsed.root.is_object());
    EXPECT_NE(parsed.root.as_object()->find("hitrate"), nullptr);
    // Keys are lowered while parsing, but find compares exactly. Code that parses with this flag
    // has to look names up in lower case.
    EXPECT_EQ(parsed.root.as_object()->find("HitRate"), nullptr);
    const parsed_t kept = parse(bytes, false);
    EXPECT_NE(kept.root.as_object()->find("HitRate"), nullptr);
}

TEST(ParseTaggedDocument, LargeObjectsFindEveryKeyAndKeepTheFirstOfARepeat)
{
    // Past a few members an object finds its keys through an index that grows with it; the keys
    // come from the string table, which the document reads in place.
    constexpr int kMembers = 300;
    auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
    for (int i = 0; i < kMembers; ++i) {
        root.put_string("key" + std::to_string(i));
        root.put_int(i);
    }
    // The value -1 marks a repeat. If one replaced the first value, the comparison with the
    // position below would fail.
    for (const int repeated : {0, 8, 9, kMembers - 1}) {
        root.put_string("key" + std::to_string(repeated));
        root.put_int(-1);
    }
    bytes_t bytes;
    root.finish(bytes);
    // The keys refer to the string table inside bytes, so that buffer must outlive the parsed
    // document.
    const parsed_t parsed = parse(bytes);
    const document_object_t* members = parsed.root.as_object();
    ASSERT_NE(members, nullptr);
    // The four repeats add no members: the size stays 300, not 304.
    ASSERT_EQ(members->size(), static_cast<std::size_t>(kMembers));
    int position = 0;
    for (const auto& [key, value] : *members) {
        EXPECT_EQ(key, "key" + std::to_string(position)) << "document order";
        const document_value_t* found = members->find(key);
        ASSERT_NE(found, nullptr) << key;
        // Compares addresses: find must lead to the very member that iteration visits, not to an
        // equal one elsewhere.
        EXPECT_EQ(found, &value) << key;
        EXPECT_EQ(tagged_value_to_uint(*found, 0xFFFF), static_cast<std::uint32_t>(position)) << key;
        ++position;
    }
    // Near misses: a prefix shared by the keys, the number one past the last, an empty name and a
    // key in the wrong case.
    for (const char* absent : {"key", "key300", "key-1", "", "KEY1"})
        EXPECT_EQ(members->find(absent), nullptr) << absent;
}

TEST(DocumentValue, CopyIsDeep)
{
    const bytes_t bytes{0x09, 0x17, 0x01, 0x61, 0x08, 0x15, 0x01, 0x80, 0x80};
    parsed_t parsed = parse(bytes);
    // Taken before the original changes. Clearing the nested array afterwards must leave the 1 in
    // the copy, which shows that inner containers are duplicated and not shared.
    const document_value_t copy = parsed.root.copy();
    parsed.root.as_object()->find("a")->as_array()->clear();
    EXPECT_EQ(dump_document_value(copy), R"({"a":[1]})");
    EXPECT_EQ(dump_document_value(parsed.root), R"({"a":[]})");
}

TEST(TaggedConversions, TextForm)
{
    // The order sets the index: 0x0B carries no index byte and means entry 0, 0x1B 0x02 means
    // entry 2, and index 5 lies past the end and fails.
    const tagged_string_table_t table{"zero", "one", "two"};
    const struct {
        // Width codes 1 to 4 stand for 1, 2, 4 and 8 bytes, stored low byte first. Code 0 has no
        // payload and means zero or an empty string, so 0x04 reads as 0 and 0x07 as an empty text.
        bytes_t bytes;
        const char* text;
        // Has to be checked apart from the text, since a failed conversion may still yield some:
        // the cut number 0x25 0x01 gives "0" and an array gives a placeholder.
        bool converted;
    } cases[] = {
        {{0x01}, "null", true},
        {{0x02}, "false", true},
        {{0x03}, "true", true},
        {{0x04}, "0", true},
        {{0x14, 0xFF}, "-1", true},
        {{0x34, 0x00, 0x00, 0x00, 0x80}, "-2147483648", true},
        {{0x44, 0, 0, 0, 0, 0, 0, 0, 0x80}, "-9223372036854775808", true},
        {{0x35, 0xFF, 0xFF, 0xFF, 0xFF}, "4294967295", true},
        {{0x45, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615", true},
        {{0x36, 0x00, 0x00, 0xC0, 0x3F}, "1.5", true},
        {{0x46, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}, "0.1", true},
        {{0x06}, "0", true},
        {{0x16, 0x00}, "", false},
        {{0x07}, "", true},
        {{0x17, 0x02, 0x78, 0x79}, "xy", true},
        {{0x17, 0x05, 0x78}, "", false},
        {{0x25, 0x01}, "0", false},
        {{0x08}, "(array?)", false},
        {{0x09}, "(object?)", false},
        {{0x1A, 0x03, 1, 2, 3}, "binary(size:3)", false},
        {{0x0B}, "zero", true},
        {{0x1B, 0x02}, "two", true},
        {{0x1B, 0x05}, "", false},
        {{0x00}, "unknown", false},
        {{0x0F}, "unknown", false},
        {{0x54}, "", false},
    };
    for (const auto& c : cases) {
        const auto text = tagged_value_to_text(c.bytes.data(), c.bytes.data() + c.bytes.size(), &table);
        EXPECT_EQ(text.value, c.text);
        EXPECT_EQ(text.converted, c.converted) << c.text;
    }
}

TEST(TaggedConversions, Numbers)
{
    constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
    // Reals past a field's range saturate there, one log line per field read.
    const struct {
        bytes_t bytes;
        // Integers too wide for the field keep their low bits and log nothing: 1 << 32 becomes 0,
        // and unsigned 0x80000000 becomes INT32_MIN. Reals are cut towards zero, so -1.5 becomes
        // -1.
        std::int32_t as_int;
        // A negative real is first brought into the signed 32-bit range and then seen as unsigned:
        // -1.5 gives 0xFFFFFFFF, and -1e308 gives 0x80000000 instead of 0.
        std::uint32_t as_uint;
        std::int64_t as_int64;
        double as_double;
        // False for strings, booleans, cut payloads and widths that the type does not have, such
        // as a two-byte real. The value is then 0 and no line is logged; the string "7" is not
        // parsed as a number.
        bool converted;
        // Total over the four reads of one case. The double read adds none, so 3 means that the
        // three integer reads all had to adjust the value. For 2147483648.0 the count is 1, as it
        // overflows only the signed 32-bit field. NaN becomes 0 and is logged as well.
        std::size_t lines;
    } cases[] = {
        {{0x04}, 0, 0, 0, 0.0, true, 0},
        {{0x14, 0xFF}, -1, 0xFFFFFFFFu, -1, -1.0, true, 0},
        {{0x15, 0xFF}, 255, 255, 255, 255.0, true, 0},
        {{0x35, 0x00, 0x00, 0x00, 0x80}, INT32_MIN, 0x80000000u, 0x80000000ll, 2147483648.0, true, 0},
        {{0x45, 0, 0, 0, 0, 1, 0, 0, 0}, 0, 0, 1ll << 32, 4294967296.0, true, 0},
        {{0x36, 0x00, 0x00, 0xC0, 0xBF}, -1, 0xFFFFFFFFu, -1, -1.5, true, 0},
        {{0x46, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, 0, 0, 0, NAN, true, 3},
        {{0x46, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, INT32_MAX, 0xFFFFFFFFu, kInt64Max, INFINITY, true, 3},
        {{0x46, 160, 200, 235, 133, 243, 204, 225, 127}, INT32_MAX, 0xFFFFFFFFu, kInt64Max, 1e308, true, 3},
        {{0x46, 160, 200, 235, 133, 243, 204, 225, 255}, INT32_MIN, 0x80000000u, kInt64Min, -1e308, true, 3},
        {{0x46, 0, 0, 0, 0, 0, 0, 0xE0, 0x41}, INT32_MAX, 0x80000000u, 2147483648ll, 2147483648.0, true, 1},
        {{0x26, 0, 0}, 0, 0, 0, 0.0, false, 0},
        {{0x24, 0x01}, 0, 0, 0, 0.0, false, 0},
        {{0x17, 0x01, 0x37}, 0, 0, 0, 0.0, false, 0},
        {{0x03}, 0, 0, 0, 0.0, false, 0},
        {{0x64, 1, 2, 3}, 0, 0, 0, 0.0, false, 0},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case counts its own lines.
        test::log_capture_t log;
        const std::uint8_t* tag = c.bytes.data();
        const std::uint8_t* end = tag + c.bytes.size();
        const auto i = read_tagged_int(tag, end, nullptr);
        const auto u = read_tagged_uint(tag, end, nullptr);
        const auto l = read_tagged_int64(tag, end, nullptr);
        const auto d = read_tagged_double(tag, end, nullptr);
        EXPECT_EQ(i.converted, c.converted);
        EXPECT_EQ(i.value, c.as_int) << c.as_double;
        EXPECT_EQ(u.value, c.as_uint) << c.as_double;
        EXPECT_EQ(l.value, c.as_int64) << c.as_double;
        // NaN is not equal to itself, so an equality check would fail even on a correct result.
        if (std::isnan(c.as_double))
            EXPECT_TRUE(std::isnan(d.value));
        else
            EXPECT_EQ(d.value, c.as_double);
        EXPECT_EQ(d.converted, c.converted);
        EXPECT_EQ(c.lines, log.lines().size()) << c.as_double;
    }
}

TEST(TaggedConversions, RawLengthsAndBinaryRanges)
{
    const bytes_t text{0x17, 0x03, 0x61, 0x62, 0x63};
    // With the last argument true a string yields its length, 3 here; with false the same bytes
    // are not convertible.
    EXPECT_EQ(read_tagged_uint(text.data(), text.data() + text.size(), nullptr, true).value, 3u);
    EXPECT_FALSE(read_tagged_uint(text.data(), text.data() + text.size(), nullptr, false).converted);

    const bytes_t block{0x1A, 0x02, 0xAB, 0xCD};
    const auto range = tagged_value_binary_range(block.data(), block.data() + block.size(), nullptr);
    ASSERT_TRUE(range.converted);
    // The range points into the caller's buffer, past the tag and the length byte, and ends one
    // past the last data byte. It is valid only as long as that buffer.
    EXPECT_EQ(range.value.first, block.data() + 2);
    EXPECT_EQ(range.value.second, block.data() + 4);
    // The end is moved one byte forward, so the announced two bytes no longer fit and the range is
    // refused.
    EXPECT_FALSE(tagged_value_binary_range(block.data(), block.data() + 3, nullptr).converted);
}

TEST(TaggedConversions, Booleans)
{
    const struct {
        bytes_t bytes;
        // Numbers are true when they differ from zero, so -0.0 is false and NaN is true. Strings
        // never count as converted, yet their value still tells an empty one (false) from a
        // non-empty one (true).
        bool value;
        bool converted;
    } cases[] = {
        {{0x02}, false, true},
        {{0x03}, true, true},
        {{0x36, 0x00, 0x00, 0x00, 0x80}, false, true},
        {{0x46, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, true, true},
        {{0x14, 0x02}, true, true},
        {{0x05}, false, true},
        {{0x17, 0x01, 0x78}, true, false},
        {{0x07}, false, false},
        {{0x0B}, true, false},
        {{0x01}, false, false},
        {{0x08}, false, false},
    };
    for (const auto& c : cases) {
        const auto result = tagged_value_to_bool(c.bytes.data(), c.bytes.data() + c.bytes.size(), nullptr);
        EXPECT_EQ(result.value, c.value);
        EXPECT_EQ(result.converted, c.converted);
    }
}

}  // namespace
}  // namespace rothmel
