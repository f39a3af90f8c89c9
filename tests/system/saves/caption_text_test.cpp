/*
 * Checks what a caption shows: {b/c} leaves b, while a closed brace without a slash,
 * square-bracket tags and line breaks vanish, and stray closing marks stay as text.
 */
#include "system/saves/caption_text.h"

#include <gtest/gtest.h>

namespace rothmel::saves {
namespace {

TEST(CaptionDisplayText, ReadingsTagsAndLineBreaks)
{
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"a{b/c}d[e]\nf", u"abdf"},
        {u"x{nobreak}y", u"xy"},
        {u"x{b/c", u"x"},
        {u"x{bc", u"xbc"},
        {u"x[tag", u"x"},
        {u"line\r\none", u"lineone"},
        {u"}]/", u"}]/"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionDisplayText(c.in), c.out);
}

}  // namespace
}  // namespace rothmel::saves
