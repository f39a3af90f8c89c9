// The inline markup of message text: global words ("#n"), brace groups (a word with its
// reading, or a group kept on one line), colour tags in square brackets and angle tags, walked
// grapheme by grapheme with the tag rules of the font's option word.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/grapheme.h"

// Option bits of a message font that decide which brackets open tags.
inline constexpr std::uint32_t kMessageNoBracketTags = 0x4000000;
inline constexpr std::uint32_t kMessageAngleTags = 0x2000000;

// The tag rule for a font's option word.
Script_QualifySelector MessageTagSelector(std::uint32_t optionWord);

// The text of global word n (0 to 5: "Result" and "Code" as signed, unsigned and real);
// empty, logged, for any other n.
std::u16string GetGlobalWord(long n);
// The text with each "#" and the number after it replaced by that global word.
std::u16string ExpandGlobalWords(std::u16string_view text);

// A brace group split into its text and its reading.
enum class RubyGroupKind { none = 0, dropped = 1, kept = 2 };
struct RubyGroup {
    RubyGroupKind kind = RubyGroupKind::none;
    GRAPHEME::SEGMENT base;
    GRAPHEME::SEGMENT reading;  // empty when the group has none
    bool hasReading = false;
};
// closing is the group's closer; only "}" forms a group. useRuby keeps the reading.
RubyGroup SplitRubyGroup(int closing, const GRAPHEME::SEGMENT& content, std::u16string_view text, bool useRuby);

// One piece of a message text, in the order of the walk.
struct MessagePiece {
    enum class Kind { text, lineBreak, group, colourTag, angleTag };
    Kind kind = Kind::text;
    GRAPHEME::SEGMENT range;    // text: the cluster; group: its text; tags: the whole tag
    GRAPHEME::SEGMENT content;  // tags: the content between the brackets
    GRAPHEME::SEGMENT reading;  // group: the reading (hasReading)
    bool hasReading = false;
};
// Walks the text with the tag rules of the option word; dropped groups are left out.
void WalkMessageText(std::u16string_view text, std::uint32_t optionWord, bool useRuby,
                     const std::function<void(const MessagePiece&)>& piece);

// The text without its tags, "\n" for each line break, the text part of each brace group.
std::u16string GetPlainText(std::u16string_view text, std::uint32_t optionWord, bool useRuby);
// Kind 2: grapheme clusters; kind 1: bytes of the plain text in the thread code page; any other:
// UTF-16 units. Tags count nothing, a line break 1, a brace group its text.
std::int32_t GetMessageLength(std::u16string_view text, std::int32_t kind, std::uint32_t optionWord);
