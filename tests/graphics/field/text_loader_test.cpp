/*
 * Runs texts through small subclasses of CTextLoader and compares the tokens, numbers and error
 * lines that come out. The loader hands the first token to Parse, or null when the text has none,
 * and Parse fetches the rest with GetToken until that returns null. A Parse that fails reports
 * through ErrorF, and captured_loader_t keeps those reports in lines, where the tests compare them
 * whole, line number included. The later tests cover a load nested inside another and loading from
 * a file.
 */
#include "graphics/field/text_loader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "graphics/field/definition_test_support.h"
#include "graphics/graphics_test_support.h"

namespace rothmel::test {
namespace {

// Collects every token (after comments) of a text.
class token_list_loader_t : public CTextLoader {
public:
    token_list_loader_t() : CTextLoader("TokenList") {}
    bool Parse(char* token) override
    {
        // For a text without tokens the first token is already null, so the loop is skipped and
        // the list stays empty.
        for (; token != nullptr; token = GetToken()) {
            tokens.emplace_back(token);
        }
        return true;
    }
    std::vector<std::string> Tokens(std::string_view text)
    {
        // Cleared first so that one loader can serve many texts in a row, as the tests below use
        // it.
        tokens.clear();
        ParseText(text.data(), text.size());
        return tokens;
    }
    std::vector<std::string> tokens;
};

// Fails with the message at the first token that equals "bad", or at the end of the text.
class failing_loader_t : public CTextLoader {
public:
    failing_loader_t() : CTextLoader("Failing") {}
    bool Parse(char* token) override
    {
        for (; token != nullptr; token = GetToken()) {
            // A prefix test, so a token that merely begins with bad also stops the parse; the
            // overlong token further down relies on this.
            if (std::string_view(token).starts_with("bad")) {
                ErrorF(u"message %s", token);
                return false;
            }
        }
        // The null argument is printed as the word null, which is how the expected lines below
        // show that the text ran out.
        ErrorF(u"message %s", nullptr);
        return false;
    }
};

struct token_case_t {
    const char* text;
    std::vector<std::string> tokens;
};

TEST(text_loader_test, CutsTokensAtSeparatorsQuotesAndComments)
{
    // Quotes and slashes count at the start of a token only: x"y and a//b stay whole. A quoted
    // token that begins with // is still taken as a comment, so the rest of its line goes with it
    // and just kept is left.
    const token_case_t cases[] = {
        {"a,b\tc\r\nd  e", {"a", "b", "c", "d", "e"}},
        {"\"two words, one token\" next", {"two words, one token", "next"}},
        {"\"\" x", {"", "x"}},
        {"x \"never closed, rest of text", {"x", "never closed, rest of text"}},
        {"a // comment b c\nd", {"a", "d"}},
        {"a//b c", {"a//b", "c"}},
        {"\"//quoted comment\" gone\nkept", {"kept"}},
        {"a\n// last line without a break", {"a"}},
        {"// only\r// comments\r\n", {}},
        {", \t\r\n", {}},
        {"x\"y z", {"x\"y", "z"}},
    };
    token_list_loader_t loader;
    for (const token_case_t& c : cases) {
        EXPECT_EQ(loader.Tokens(c.text), c.tokens) << c.text;
    }
}

TEST(text_loader_test, DoubleByteTextIsSteppedWholeAndACutCharacterEndsTheText)
{
    token_list_loader_t loader;
    // あ and ソ in the Japanese code page; ソ's trail byte is a backslash.
    EXPECT_EQ(loader.Tokens("\x82\xA0 \"\x83\x5C x\""), (std::vector<std::string>{"\x82\xA0", "\x83\x5C x"}));
    // 0x82 is a lead byte whose second byte is missing. Stepping two bytes would jump over the
    // terminator, so the text ends here and the lone byte stays in the token.
    EXPECT_EQ(loader.Tokens("a \"\x82"), (std::vector<std::string>{"a", "\x82"}));
    EXPECT_EQ(loader.Tokens("a \x82"), (std::vector<std::string>{"a", "\x82"}));
}

TEST(text_loader_test, TokenKindsLookAtTheFirstBytesOnly)
{
    token_list_loader_t loader;
    struct kind_case_t {
        const char* token;
        bool integer, number, keyword, comment;
    };
    // A sign or a digit in front is enough for an integer, so a bare minus and +x both pass, while
    // .5 is a number but no integer. What the rest of the token holds is not looked at.
    const kind_case_t cases[] = {
        {"1.5", true, true, false, false},  {"-", true, true, false, false},  {"+x", true, true, false, false},
        {".5", false, true, false, false},  {"@fog", false, false, true, false}, {"//", false, false, false, true},
        {"abc", false, false, false, false},
    };
    for (const kind_case_t& c : cases) {
        EXPECT_EQ(loader.IsInteger(c.token), c.integer) << c.token;
        EXPECT_EQ(loader.IsNumber(c.token), c.number) << c.token;
        EXPECT_EQ(loader.IsKeyword(c.token), c.keyword) << c.token;
        EXPECT_EQ(loader.IsComment(c.token), c.comment) << c.token;
    }
}

TEST(text_loader_test, NumbersReadFromTheStartAndHugeOnesSaturate)
{
    // Reading stops at the first character that is no digit, so 1.5 gives 1 and a sign without
    // digits gives 0. Twenty nines do not wrap round but stop at the limit of the type.
    const std::pair<const char*, std::int32_t> integers[] = {
        {"1.5", 1}, {"-", 0}, {"+x", 0}, {"12abc", 12}, {"+3", 3}, {"-7", -7},
        {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
    };
    for (const auto& [token, value] : integers) {
        EXPECT_EQ(CTextLoader::ReadInteger(token), value) << token;
    }
    // 1e39 is above the largest float, about 3.4e38, and becomes FLT_MAX instead of infinity; -inf
    // is not read as a word and gives 0.
    const std::pair<const char*, float> reals[] = {
        {".5", 0.5f}, {"-2.25", -2.25f}, {"1e2", 100.0f}, {"1e39", FLT_MAX}, {"-1e999", -FLT_MAX},
        {"1e-999", 0.0f}, {"+", 0.0f}, {"-inf", 0.0f}, {"3x", 3.0f},
    };
    for (const auto& [token, value] : reals) {
        // Exact comparison works because the finite expected values, such as 2.25 and 100, have
        // exact float forms.
        EXPECT_EQ(CTextLoader::ReadReal(token), value) << token;
    }
}

TEST(text_loader_test, ErrorLinesCountLineBreaksOfEveryKind)
{
    struct line_case_t {
        const char* text;
        const char16_t* line;
    };
    const line_case_t cases[] = {
        {"bad", u"Failing: error: file(*): line(1): message bad"},
        {"a\r\nb\rc\nbad\n", u"Failing: error: file(*): line(4): message bad"},
        {"a\n\n\n\nx bad", u"Failing: error: file(*): line(5): message bad"},
        {"a\nb\n", u"Failing: error: file(*): line(3): message null"},
        {"a\nb", u"Failing: error: file(*): line(2): message null"},
        {"", u"Failing: error: file(*): line(1): message null"},
    };
    for (const line_case_t& c : cases) {
        captured_loader_t<failing_loader_t> loader;
        EXPECT_FALSE(loader.ParseString(c.text));
        // Exactly one line: the loader adds no report of its own when Parse returns false.
        ASSERT_EQ(loader.lines.size(), 1u) << c.text;
        EXPECT_EQ(loader.lines[0], c.line) << c.text;
    }
}

TEST(text_loader_test, AnOverlongMessageIsCutToTheBuffers)
{
    const std::string longToken = "bad" + std::string(100000, 'b');
    captured_loader_t<failing_loader_t> endless;
    // The quote is left open, so the token runs to the end of the text, all 100003 characters of
    // it.
    EXPECT_FALSE(endless.ParseString("x \"" + longToken));
    ASSERT_EQ(endless.lines.size(), 1u);
    const std::u16string prefix = u"Failing: error: file(*): line(1): message ";
    // The message holds at most kMessageCapacity - 1 characters beside its terminator. Eight of
    // them are the word message and its space, which the prefix already counts, so they are taken
    // off.
    EXPECT_EQ(endless.lines[0].size(), prefix.size() + CTextLoader::kMessageCapacity - 1 - 8);
    EXPECT_EQ(endless.lines[0].substr(0, prefix.size()), prefix);
}

// A loader whose parse loads another text in the middle of its own.
class nesting_loader_t : public CTextLoader {
public:
    nesting_loader_t() : CTextLoader("Nesting") {}
    bool Parse(char* token) override
    {
        for (; token != nullptr; token = GetToken()) {
            tokens.emplace_back(token);
            // The inner load runs while b and c of the outer text are still unread; a scan
            // position shared between loaders would lose them.
            if (tokens.size() == 1) {
                token_list_loader_t inner;
                innerTokens = inner.Tokens("p q r s t u");
            }
        }
        return true;
    }
    std::vector<std::string> tokens;
    std::vector<std::string> innerTokens;
};

TEST(text_loader_test, EachLoaderKeepsItsOwnScanPosition)
{
    nesting_loader_t loader;
    const std::string text = "a b c";
    EXPECT_TRUE(loader.ParseText(text.data(), text.size()));
    EXPECT_EQ(loader.tokens, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(loader.innerTokens, (std::vector<std::string>{"p", "q", "r", "s", "t", "u"}));
}

TEST(text_loader_test, LoadReadsTheFileAndNamesItInErrors)
{
    captured_loader_t<failing_loader_t> loader;
    EXPECT_FALSE(loader.Load(u"no_such_definition_file.txt"));
    // This loader reports an error whenever its Parse runs, so an empty list shows that Parse was
    // not reached for the missing file.
    EXPECT_TRUE(loader.lines.empty());
    EXPECT_EQ(loader.FileName(), u"*");
    const std::u16string path = WriteScratchFile("failing.txt", {'o', 'k', '\n', 'b', 'a', 'd'});
    EXPECT_FALSE(loader.Load(path));
    ASSERT_EQ(loader.lines.size(), 1u);
    EXPECT_EQ(loader.lines[0], u"Failing: error: file(" + path + u"): line(2): message bad");
}

} // namespace
} // namespace rothmel::test
