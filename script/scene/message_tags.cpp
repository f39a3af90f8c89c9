// Message markup: global words, brace groups, colour and angle tags.
#include "script/scene/message_tags.h"

#include <algorithm>
#include <sstream>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "script/host/script_text.h"
#include "script/host/script_variables.h"

namespace {

bool IsWideBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A base-10 conversion in the way of wcstol: leading blanks and a sign accepted, saturated at
// the range of long. Returns the index after the number, or `from` when no digit followed.
std::size_t ReadDecimal(std::u16string_view text, std::size_t from, long& value)
{
    std::size_t i = from;
    while (i < text.size() && IsWideBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Marks the first place a digit may stand, after blanks and sign. If the loop stops here again
    // there was no number, so a lone "-" or blanks are handed back unread and stay in the text.
    const std::size_t digits = i;
    long long magnitude = 0;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i)
        magnitude = std::min<long long>(magnitude * 10 + (text[i] - u'0'), 1LL << 40);
    if (i == digits) {
        value = 0;
        return from;
    }
    value = static_cast<long>(negative ? -magnitude : magnitude);
    return i;
}

// Numbers print as plain ASCII, so widening char by char is enough. Reals get the stream's default
// six significant digits: 1234567.0 becomes "1.23457e+06".
template <typename Number>
std::u16string StreamText(Number number)
{
    std::ostringstream stream;
    stream << number;
    const std::string text = stream.str();
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// Angle tags depend on bracket tags: 0x2000000 turns both on and 0 gives brackets alone, while
// 0x6000000 turns both off because the no-bracket bit wins.
Script_QualifySelector MessageTagSelector(std::uint32_t optionWord)
{
    const bool brackets = (optionWord & kMessageNoBracketTags) == 0;
    return Script_QualifySelector{brackets, brackets && (optionWord & kMessageAngleTags) != 0};
}

std::u16string GetGlobalWord(long n)
{
    switch (n) {
    case 0: return StreamText(GetVar("Result"));
    case 1: return StreamText(GetVar("Code"));
    // Cases 2 and 3 read the same variables as 0 and 1; the cast makes a stored -1 print as
    // 4294967295.
    case 2: return StreamText(static_cast<std::uint32_t>(GetVar("Result")));
    case 3: return StreamText(static_cast<std::uint32_t>(GetVar("Code")));
    case 4: return StreamText(GetVarF("Result"));
    case 5: return StreamText(GetVarF("Code"));
    default:
        DebugPrintf("GetGlobalWord: error. no(%ld)", n);
        return {};
    }
}

// The search runs over the source text and not over what was inserted, so a word is not expanded a
// second time. Digits are taken greedily: "#12" asks for word 12, which is logged and leaves
// nothing, not word 1 followed by "2".
std::u16string ExpandGlobalWords(std::u16string_view text)
{
    std::u16string out;
    std::size_t at = 0;
    for (std::size_t hash = text.find(u'#'); hash != std::u16string_view::npos; hash = text.find(u'#', at)) {
        out.append(text.substr(at, hash - at));
        long n = 0;
        // With no digit after the "#", n becomes 0 and the index stays just past the "#". A bare
        // "#" is therefore replaced by word 0, and the text behind it is kept.
        const std::size_t after = ReadDecimal(text, hash + 1, n);
        out += GetGlobalWord(n);
        at = after;
    }
    out.append(text.substr(at));
    return out;
}

// Works on offsets into the whole text and copies nothing. For "{ab/cd}" the content is 1 to 6 and
// the slash is at 3, so base is 1 to 3 and reading 4 to 6. The first slash splits; a later one
// belongs to the reading.
RubyGroup SplitRubyGroup(int closing, const GRAPHEME::SEGMENT& content, std::u16string_view text, bool useRuby)
{
    RubyGroup group;
    if (closing != '}')
        return group;
    group.kind = RubyGroupKind::dropped;
    if (content.start >= content.end)
        return group;
    std::int32_t slash = content.start;
    while (slash < content.end && text[static_cast<std::size_t>(slash)] != u'/')
        ++slash;
    // No text before the slash, as in "{/cd}", leaves the group dropped, just like an empty "{}".
    if (slash == content.start)
        return group;
    group.kind = RubyGroupKind::kept;
    group.base = {content.start, slash};
    // "{ab/}" has nothing behind its slash and counts as having no reading. Without useRuby the
    // reading is left out too, but base still stops at the slash.
    if (slash < content.end && useRuby && slash + 1 < content.end) {
        group.reading = {slash + 1, content.end};
        group.hasReading = true;
    }
    return group;
}

void WalkMessageText(std::u16string_view text, std::uint32_t optionWord, bool useRuby,
                     const std::function<void(const MessagePiece&)>& piece)
{
    if (text.empty())
        return;
    const std::int32_t length = static_cast<std::int32_t>(text.size());
    const auto ordinary = [&](const GRAPHEME::SEGMENT& s) {
        piece(MessagePiece{MessagePiece::Kind::text, s, {}, {}, false});
        return true;
    };
    const auto lineBreak = [&](const GRAPHEME::SEGMENT& s) {
        piece(MessagePiece{MessagePiece::Kind::lineBreak, s, {}, {}, false});
        return true;
    };
    const auto pair = [&](int closing, const GRAPHEME::SEGMENT& content) {
        if (closing == '}') {
            const RubyGroup group = SplitRubyGroup(closing, content, text, useRuby);
            if (group.kind == RubyGroupKind::kept)
                piece(MessagePiece{MessagePiece::Kind::group, group.base, content, group.reading, group.hasReading});
            return true;
        }
        // The whole tag, brackets included; a tag left open at the end has no closer.
        const bool closed = content.end < length && text[static_cast<std::size_t>(content.end)] == closing;
        // content excludes the brackets, so the range grows by one on the left, and on the right
        // when a closer exists: "[ff]" at 0 has content 1 to 3 and gives 0 to 4, while an unclosed
        // "[ff" gives 0 to 3.
        const GRAPHEME::SEGMENT whole{content.start - 1, content.end + (closed ? 1 : 0)};
        const auto kind = closing == ']' ? MessagePiece::Kind::colourTag : MessagePiece::Kind::angleTag;
        piece(MessagePiece{kind, whole, content, {}, false});
        return true;
    };
    GRAPHEME::SegmentGraphemesEx(text.data(), length, ordinary, lineBreak, MessageTagSelector(optionWord), pair);
}

// useRuby does not change the result: a group's range is its base either way, and the reading is
// not appended. "{ab/cd}" yields "ab".
std::u16string GetPlainText(std::u16string_view text, std::uint32_t optionWord, bool useRuby)
{
    std::u16string plain;
    WalkMessageText(text, optionWord, useRuby, [&](const MessagePiece& p) {
        switch (p.kind) {
        case MessagePiece::Kind::text:
        case MessagePiece::Kind::group:
            plain.append(text.substr(static_cast<std::size_t>(p.range.start),
                                     static_cast<std::size_t>(p.range.end - p.range.start)));
            break;
        case MessagePiece::Kind::lineBreak: plain += u'\n'; break;
        default: break;
        }
    });
    return plain;
}

std::int32_t GetMessageLength(std::u16string_view text, std::int32_t kind, std::uint32_t optionWord)
{
    if (text.empty())
        return 0;
    // Bytes depend on the code page, so the plain text is built and converted first, and the size
    // of the result is the answer.
    if (kind == 1)
        return static_cast<std::int32_t>(WideToThread(GetPlainText(text, optionWord, false)).size());
    std::int32_t count = 0;
    WalkMessageText(text, optionWord, false, [&](const MessagePiece& p) {
        switch (p.kind) {
        case MessagePiece::Kind::text:
            // A text piece is one cluster. A character stored as a surrogate pair adds 1 for kind
            // 2 but 2 when units are counted.
            count += kind == 2 ? 1 : p.range.end - p.range.start;
            break;
        // A group arrives as one piece however long its base is, so for kind 2 the base has to be
        // segmented again to count its clusters.
        case MessagePiece::Kind::group:
            if (kind == 2)
                GRAPHEME::SegmentGraphemes(text.data() + p.range.start, p.range.end - p.range.start,
                                           GRAPHEME::CountGraphemes(count));
            else
                count += p.range.end - p.range.start;
            break;
        case MessagePiece::Kind::lineBreak: ++count; break;
        default: break;
        }
    });
    return count;
}
