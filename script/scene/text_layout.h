// Placing a message page's text in lines: segments with their line-start marks, unbreakable
// brace groups with readings above them, lines that drop whole words when they overflow, and the
// typewriter's timed pieces. Pure: widths come from the caller, the result says what to draw.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/grapheme.h"
#include "platform/gfx/d3d_types.h"

struct TextLayoutRules {
    bool lineStartRule = false;   // characters of noLineStart never begin a line
    std::u16string noLineStart;
    bool wordDivider = true;      // words (letters, a space after them) stay together
};

// Positions in the window's text texture.
struct TextLayoutFrame {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t lineAdvance = 0;
    std::int32_t rightLimit = 0;
    std::int32_t hangLimit = 0;     // limit for a line whose last segment may hang
    std::int32_t rubyOffset = 0;    // y of a reading relative to its line
};

// The frame of a page: x0, y0, the message font size f, the drawing font's height (0 for the
// default), the columns setting and the height in the font's description.
TextLayoutFrame MakeTextLayoutFrame(std::int32_t x0, std::int32_t y0, std::int32_t fontSize, std::int32_t fontHeight,
                                    std::int32_t columns, std::int32_t descriptionHeight);
// The seconds per character for a text speed (0 to 12, larger is clamped), or the override
// when it is not negative.
double TypewriterDelay(std::int32_t textSpeed, double overrideSeconds);

struct TextLayoutInput {
    std::u16string_view text;
    std::uint32_t optionWord = 0;
    bool useRuby = true;
    D3DCOLOR baseColour = 0xFFFFFFFF;
    double delay = 0;          // seconds per character; above 0 the text is queued piece by piece
    double startTime = 0;      // reveal time of the first piece
};

// A run drawn at once (its tags applied by the font).
struct LaidRun {
    std::int32_t x = 0;
    std::int32_t y = 0;
    GRAPHEME::SEGMENT range;
};
// A reading cluster drawn with the ruby font.
struct LaidRuby {
    std::int32_t x = 0;
    std::int32_t y = 0;
    GRAPHEME::SEGMENT range;
};
// A cluster queued for the typewriter, in the colour the tags before it gave.
struct TypedPiece {
    double time = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    GRAPHEME::SEGMENT range;
    D3DCOLOR colour = 0;
    bool ruby = false;
};

struct TextLayoutResult {
    std::vector<LaidRun> runs;
    std::vector<LaidRuby> ruby;
    std::vector<TypedPiece> pieces;
    std::int32_t lines = 0;
    std::int32_t characters = 0;
    double endTime = 0;
};

// Width of a text range with its tags, in the text font or the ruby font.
using text_width_t = std::function<std::int32_t(const GRAPHEME::SEGMENT&)>;

TextLayoutResult LayoutText(const TextLayoutInput& input, const TextLayoutRules& rules, const TextLayoutFrame& frame,
                            const text_width_t& width, const text_width_t& rubyWidth);
