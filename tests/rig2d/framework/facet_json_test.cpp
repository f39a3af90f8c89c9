/*
 * Pins down what the JSON reader accepts, what it refuses and how its values answer lookups. Most
 * tests hand a text to Parsed, which holds the document for the length of a scope, and then walk
 * from the top value with index and key lookups. A failed parse gives a null document and a log
 * line, so the error's own text is read by parsing once more into a local document. The last test
 * counts live blocks to show that finished and abandoned parses both release their memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rig2d/framework/facet_json.h"
#include "rig2d/framework_support.h"

using namespace Rig2D::Facet::Framework;
using namespace Rig2D::Facet::Framework::Utils;
using rig2d_testing::FrameworkLogText;

namespace {

// The first error a parse of the text meets.
const char* JsonErrorOf(const char* text)
{
    FacetJson document;
    document.Parse(text, static_cast<std::int32_t>(std::strlen(text)));
    return document.ErrorText();
}

class FacetJsonTest : public ::testing::Test {
protected:
    void SetUp() override { rig2d_testing::StartFramework(); }
};

// Owns the document and gives it back at the end of the scope, also when an ASSERT leaves the test
// early. Copying is deleted, since two owners would destroy one document twice. After a failed
// parse the pointer is null, and Destroy is called with that.
struct Parsed {
    FacetJson* document = nullptr;
    Parsed(const Parsed&) = delete;
    explicit Parsed(const std::string& text)
    {
        document = FacetJson::FromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    ~Parsed() { FacetJson::Destroy(document); }
};

TEST_F(FacetJsonTest, LeniencyAndFailuresAsATable)
{
    // The reader is looser than the JSON standard: a trailing comma adds no element, a number
    // after a missing comma is not stored, and a number where a key belongs leaves the object
    // empty. A leading comma, a missing colon or an unclosed bracket still fails.
    struct Case {
        const char* text;
        bool parses;
        const char* check;  // for a parse: the root's kind and size, "list:N" or "object:N"
    } cases[] = {
        {"[1, 2,]", true, "list:2"},
        {"[]", true, "list:0"},
        {"{}", true, "object:0"},
        {"{\"a\": 1,}", true, "object:1"},
        {"[1 2]", true, "list:1"},
        {"{1}", true, "object:0"},
        {"[,1]", false, nullptr},
        {"{\"a\" 1}", false, nullptr},
        {"{1", false, nullptr},
        {"[tru", false, nullptr},
        {"[\"\\u0041\"]", false, nullptr},
        {"]", false, nullptr},
        {"[1, {\"a\": [2, 3]}, \"x\"]", true, "list:3"},
    };
    for (const Case& c : cases) {
        Parsed parsed(c.text);
        ASSERT_EQ(parsed.document != nullptr, c.parses) << c.text;
        if (!c.parses)
            continue;
        Value& root = parsed.document->TopValue();
        const std::string kind = root.HoldsList() ? "list:" : root.HoldsObject() ? "object:" : "other:";
        EXPECT_EQ(kind + std::to_string(root.ElementCount()), c.check) << c.text;
    }
}

// The parse error itself is internal; the failing step's text is what distinguishes the cases.
TEST_F(FacetJsonTest, ErrorTextsOfFailingTexts)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"[,1]", "illegal ',' position"},
        {"{\"a\" 1}", "':' not found"},
        {"{1", "key not found"},
        {"[tru", "parse true"},
        {"[\"\\u0041\"]", "parse string/unicode escape not supported"},
        {"[\"abc", "parse string/illegal end"},
        {"{\"a\": }", "illegal end of value"},
        {"[1, 2", "illegal end of parseObject"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FacetJson::FromBytes(reinterpret_cast<const std::uint8_t*>(c.text), std::strlen(c.text)), nullptr)
            << c.text;
        EXPECT_NE(FrameworkLogText().find("Json parse error : @line 1"), std::string::npos) << c.text;
        EXPECT_STREQ(JsonErrorOf(c.text), c.error) << c.text;
    }
}

TEST_F(FacetJsonTest, NestingBeyondTheLimitFailsLikeAnyParseError)
{
    // 300 levels lie beyond the limit, while a text nested exactly kJsonNestingLimit deep must
    // still parse.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    Parsed tooDeep(deep);
    EXPECT_EQ(tooDeep.document, nullptr);
    EXPECT_STREQ(JsonErrorOf(deep.c_str()), "nesting too deep");
    const std::string fits = std::string(kJsonNestingLimit, '[') + std::string(kJsonNestingLimit, ']');
    Parsed deepEnough(fits);
    EXPECT_NE(deepEnough.document, nullptr);
}

TEST_F(FacetJsonTest, ErrorLineCountsLineFeedsBeforeIt)
{
    Parsed parsed("{\n\"a\": 1,\n\"b\" 2}");
    EXPECT_EQ(parsed.document, nullptr);
    EXPECT_EQ(FrameworkLogText(), "[FCT][I]Json parse error : @line 3\n\n");
}

TEST_F(FacetJsonTest, NumbersBeyondTheIntegerRangeSaturate)
{
    // Converting an out-of-range float to int is undefined in C++, so the reader has to clamp
    // first. 1e39 is beyond even the largest float and must end at the same limit as 3e9.
    Parsed parsed("{\"big\": 3e9, \"small\": -3e9, \"beyond a float\": 1e39}");
    ASSERT_NE(parsed.document, nullptr);
    Value& root = parsed.document->TopValue();
    EXPECT_EQ(root["big"].AsInt(), 2147483647);
    EXPECT_EQ(root["small"].AsInt(), -2147483647 - 1);
    EXPECT_EQ(root["beyond a float"].AsInt(), 2147483647);
}

TEST_F(FacetJsonTest, ValuesAndLookups)
{
    // The text has six pairs but "t" comes twice, leaving five elements. The unknown escape \q
    // vanishes with its letter, so "a\qb\n" reads as a, b and a line feed. Taking -1.7 as an int
    // cuts toward zero and gives -1.
    Parsed parsed("{\"n\": 0.1, \"neg\": -1.7, \"t\": true, \"s\": \"a\\qb\\n\", \"l\": [1, 2], \"t\": false}");
    ASSERT_NE(parsed.document, nullptr);
    Value& root = parsed.document->TopValue();
    EXPECT_EQ(root["n"].AsFloat(), 0.1f);
    EXPECT_EQ(root["neg"].AsInt(), -1);
    EXPECT_FALSE(root["t"].AsBool(true));  // a repeated key takes the later value
    EXPECT_EQ(root.ElementCount(), 5);
    EXPECT_TRUE(root["s"].SameAs("ab\n"));
    // A missing key gives a null value that hands back the caller's default, whereas a bad index,
    // a key on a list or an index on a number gives an error value.
    EXPECT_TRUE(root["missing"].HoldsNull());
    EXPECT_EQ(root["missing"].AsFloat(2.5f), 2.5f);
    Value& outOfBounds = root["l"][3];
    EXPECT_TRUE(outOfBounds.HoldsError());
    // An error value also counts as text, so code that tells them apart has to ask HoldsError.
    EXPECT_TRUE(outOfBounds.HoldsText());
    EXPECT_STREQ(outOfBounds.CharData(), "Error:index out of bounds");
    EXPECT_TRUE(root["l"]["key"].HoldsError());
    EXPECT_TRUE(root["n"][0].HoldsError());
    EXPECT_STREQ(root["n"].CharData(), "0.100000");
}

TEST_F(FacetJsonTest, DocumentsReleaseEveryBlock)
{
    const long before = rig2d_testing::LiveBlocks();
    {
        Parsed parsed("{\"a\": [1, {\"b\": \"" + std::string(100, 'x') + "\"}], \"c\": null}");
        ASSERT_NE(parsed.document, nullptr);
        // This parse breaks off at "c", after the nested list and object were read, so the values
        // built up to there have to be released too.
        Parsed failed("{\"a\": [1, {\"b\": 2}], \"c\" }");
        EXPECT_EQ(failed.document, nullptr);
    }
    EXPECT_EQ(rig2d_testing::LiveBlocks(), before);
}

}  // namespace
