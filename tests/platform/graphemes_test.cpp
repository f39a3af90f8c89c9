/*
 * Checks how text is cut into user-perceived characters and how single code points are classified
 * and upper-cased. Walk gathers the ranges that WalkGraphemes hands to its callback, and
 * Boundaries compares them with expected lists. The stopping test calls WalkGraphemes directly,
 * since Walk's callback always asks to go on.
 */
#include "platform/graphemes.h"

#include <gtest/gtest.h>

#include <vector>

namespace rothmel::platform {
namespace {

using segments_t = std::vector<std::pair<int, int>>;

segments_t Walk(std::u16string_view text)
{
    segments_t found;
    const auto result = WalkGraphemes(IcuDefaultLocale(), text.data(),
                                      static_cast<std::int32_t>(text.size()),
                                      [&](std::int32_t start, std::int32_t end) {
                                          found.emplace_back(start, end);
                                          return true;
                                      });
    EXPECT_EQ(break_walk_t::finished, result);
    return found;
}

TEST(Graphemes, Boundaries)
{
    struct case_t {
        std::u16string text;
        segments_t expected;
    };
    // Offsets count UTF-16 units, end exclusive: the first emoji is a surrogate pair, hence {0,
    // 2}, and the thumb with its skin tone is two pairs, hence {0, 4}. Empty text gives no ranges
    // yet still finishes.
    const case_t cases[] = {
        {u"ab", {{0, 1}, {1, 2}}},
        {u"e\u0301x", {{0, 2}, {2, 3}}},
        {u"😀a", {{0, 2}, {2, 3}}},
        {u"\r\n", {{0, 2}}},
        {u"👍🏽", {{0, 4}}},
        {u"", {}},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(c.expected, Walk(c.text));
}

TEST(Graphemes, StopsWhenAsked)
{
    int calls = 0;
    const auto result = WalkGraphemes(IcuDefaultLocale(), u"abc", 3, [&](std::int32_t, std::int32_t) {
        ++calls;
        // False on the first of three characters must end the walk, so calls stays 1.
        return false;
    });
    EXPECT_EQ(break_walk_t::stopped, result);
    EXPECT_EQ(1, calls);
}

TEST(Graphemes, CharacterClassesAndCase)
{
    const icu_char_classes_t& classes = IcuCharClasses();
    EXPECT_TRUE(classes.isprint(U'日'));
    EXPECT_TRUE(classes.isspace(U'\u3000'));
    EXPECT_FALSE(classes.isprint(U'\u0007'));
    EXPECT_TRUE(classes.isupper(U'Ä'));
    EXPECT_EQ(U'Ａ', ToUpperCodePoint(U'ａ'));
    EXPECT_EQ(U'É', ToUpperCodePoint(U'é'));
    EXPECT_EQ(U'1', ToUpperCodePoint(U'1'));
}

}  // namespace
}  // namespace rothmel::platform
