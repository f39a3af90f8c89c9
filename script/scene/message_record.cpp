// Message records and backlog text. The line clean-up scans the text itself rather than using
// std::regex: libstdc++'s matcher recurses once per matched character, so a long line from a
// script would overflow the stack.
#include "script/scene/message_record.h"

#include <algorithm>

#include "base/debug_log.h"
#include "base/message_table.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/host/script_text.h"

namespace {

std::function<FontDescription()>& FontSource()
{
    static std::function<FontDescription()> source;
    return source;
}

FontDescription CurrentWindowFont()
{
    return FontSource() ? FontSource()() : FontDescription{};
}

// The blanks come from system message 13. When it is missing the view is empty and IsBlank matches
// nothing.
std::u16string_view BlankCharacters()
{
    const char16_t* blanks = GetLocalText(SystemMessages(), 13);
    return blanks ? std::u16string_view(blanks) : std::u16string_view();
}

bool IsBlank(char16_t c, std::u16string_view blanks)
{
    return blanks.find(c) != std::u16string_view::npos;
}

bool IsWhiteOrBlank(char16_t c, std::u16string_view blanks)
{
    return IsBlank(c, blanks) || c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsWordCharacter(char16_t c)
{
    return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Every "{" followed by hexadecimal digits only and "}" removed.
std::u16string RemoveBraceTags(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u'{') {
            std::size_t j = i + 1;
            while (j < text.size() && IsHexDigit(text[j]))
                ++j;
            // The digits may be absent, so "{}" goes as well as "{1F}". Otherwise the "{" is
            // copied below like any character and the scan goes on behind it.
            if (j < text.size() && text[j] == u'}') {
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Lines split at CR LF, CR and LF, empty ones dropped; the whole text when it has no break.
std::vector<std::u16string> SplitNonEmptyLines(std::u16string_view text)
{
    if (text.find_first_of(u"\r\n") == std::u16string_view::npos)
        return {std::u16string(text)};
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // i also takes the value text.size(), which flushes a last line without a break. The empty
    // piece inside CR LF is dropped, so the pair acts as one break.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        if (i > start)
            lines.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return lines;
}

// One pass: a leading "&", optional "-" and word character, and every "*", "@", "+", "!".
std::u16string StripMarksOnce(std::u16string_view line)
{
    std::size_t from = 0;
    if (!line.empty() && line[0] == u'&') {
        std::size_t i = 1;
        if (i < line.size() && line[i] == u'-')
            ++i;
        // The prefix counts only when a word character ends it: "&-aHi" gives "Hi", while "& Hi"
        // keeps its "&".
        if (i < line.size() && IsWordCharacter(line[i]))
            from = i + 1;
    }
    std::u16string out;
    for (std::size_t i = from; i < line.size(); ++i)
        if (line[i] != u'*' && line[i] != u'@' && line[i] != u'+' && line[i] != u'!')
            out += line[i];
    return out;
}

// Repeats because taking off a mark can bring a new "&" to the front: "*&aText" becomes "&aText",
// then "Text". Each further pass needs a shorter line, so the loop ends.
std::u16string StripMarks(std::u16string line)
{
    for (;;) {
        std::u16string stripped = StripMarksOnce(line);
        if (stripped.size() >= line.size())
            return line;
        line = std::move(stripped);
    }
}

bool IsBlankLine(std::u16string_view line, std::u16string_view blanks)
{
    return std::all_of(line.begin(), line.end(), [&](char16_t c) { return IsWhiteOrBlank(c, blanks); });
}

// Both views point into the text given to SplitLeadingBracketTag, which must outlive them.
struct BracketSplit {
    std::u16string_view rest;
    std::u16string_view tag;
};

// Skips blanks and bracket groups at the start; the last group's content is the tag.
BracketSplit SplitLeadingBracketTag(std::u16string_view text, char16_t open, char16_t close,
                                    std::u16string_view blanks)
{
    BracketSplit split{text, {}};
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i], blanks)) {
            ++i;
        } else if (text[i] == open) {
            const std::size_t end = text.find(close, i + 1);
            if (end == std::u16string_view::npos)
                break;
            split.tag = text.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            break;
        }
    }
    split.rest = text.substr(i);
    return split;
}

std::u16string JoinLines(std::vector<std::u16string>::const_iterator first,
                         std::vector<std::u16string>::const_iterator last)
{
    std::u16string joined;
    for (auto it = first; it != last; ++it) {
        if (it != first)
            joined += u" []";
        joined += NormaliseBacklogLine(*it);
    }
    return joined;
}

// Four or more lines become two or three around the longest one.
std::vector<std::u16string> CompactLines(const std::vector<std::u16string>& lines)
{
    std::size_t longest = 0;
    for (const std::u16string& line : lines)
        longest = std::max(longest, line.size());
    const auto isLongest = [&](const std::u16string& line) { return line.size() == longest; };
    const auto front = std::find_if(lines.begin(), lines.end(), isLongest);
    // base() - 1 is the position of the last longest line. It needs a non-empty list, which
    // BacklogLines ensures by calling with four lines or more.
    const auto back = std::find_if(lines.rbegin(), lines.rend(), isLongest).base() - 1;
    // Lengths 9, 3, 4, 2 give the first line and a join of the rest; 3, 4, 2, 9 a join and the
    // last line; 3, 9, 4, 2 the first, the second and a join of the last two. The longest line
    // kept on its own is not normalised.
    if (front == lines.begin())
        return {*front, JoinLines(front + 1, lines.end())};
    if (back == lines.end() - 1)
        return {JoinLines(lines.begin(), back), *back};
    return {JoinLines(lines.begin(), front), *front, JoinLines(front + 1, lines.end())};
}

}  // namespace

SceneTextState& GetSceneTextState()
{
    static SceneTextState state;
    return state;
}

void SetMessageFontSource(std::function<FontDescription()> source)
{
    FontSource() = std::move(source);
}

// Records move into and out of the backlog by this swap, so a field left out here would stay
// behind in the wrong record.
void SwapMessageRecords(MessageRecord& a, MessageRecord& b)
{
    std::swap(a.name, b.name);
    std::swap(a.face, b.face);
    std::swap(a.voices, b.voices);
    std::swap(a.font, b.font);
    std::swap(a.lines, b.lines);
}

// The font is read anew from the source rather than blanked, so the next message starts with the
// window's font at this moment.
void ClearMessageRecord(MessageRecord& record)
{
    record.lines.clear();
    record.voices.clear();
    record.face.clear();
    record.name.clear();
    record.font = CurrentWindowFont();
}

// Clears the current record whether or not it went into the backlog, so nothing carries over into
// the next message.
void CommitMessageRecord(SceneTextState& state)
{
    const bool recording = !state.backlog_showing && GetSystemFlag(FindSystemFlag("DisableRecord")) == 0 &&
                           !ReplayKeepsRecordsOut();
    MessageRecord& current = state.current;
    const std::u16string_view blanks = BlankCharacters();
    const auto blankLine = [&](const std::u16string& line) {
        return std::all_of(line.begin(), line.end(), [&](char16_t c) { return IsBlank(c, blanks); });
    };
    // A voice alone is enough to keep a record; a name or a face is not. Unlike IsBlankLine, this
    // counts only the table's characters as blank, so a line of tabs is text unless the table
    // lists the tab.
    const bool empty = current.voices.empty() &&
                       (current.lines.empty() || std::all_of(current.lines.begin(), current.lines.end(), blankLine));
    if (recording && !empty) {
        state.backlog.push_back(std::make_unique<MessageRecord>());
        SwapMessageRecords(*state.backlog.back(), current);
    }
    ClearMessageRecord(current);
}

// A null voice is stored as an empty string, and that entry too makes CommitMessageRecord see the
// record as not empty.
void PushMessageVoice(SceneTextState& state, const char16_t* voice)
{
    if (!state.backlog_showing)
        state.current.voices.emplace_back(voice ? voice : u"");
}

std::vector<std::u16string> BacklogLines(std::u16string_view text)
{
    if (text.empty())
        return {std::u16string()};
    // Brace tags go first, since one could hide a leading "&" from StripMarks, and the split comes
    // before the marks because that prefix counts only at a line's start.
    std::vector<std::u16string> lines = SplitNonEmptyLines(RemoveBraceTags(text));
    for (std::u16string& line : lines)
        line = StripMarks(std::move(line));
    // Blank lines stay in messages of up to three lines. Four lines with one blank end as three;
    // five with one blank still count four and are compacted.
    if (lines.size() > 3) {
        const std::u16string_view blanks = BlankCharacters();
        std::erase_if(lines, [&](const std::u16string& line) { return IsBlankLine(line, blanks); });
    }
    if (lines.size() >= 4)
        lines = CompactLines(lines);
    return lines;
}

// Cleans the end by running the same scan over the reversed text with the brackets exchanged.
// "[a]Hi[b]" gives tag "a" and rest "Hi[b]"; reversed, "]b[iH" loses its group and leaves "Hi".
// The result is "[a]Hi", as trailing tags are not put back.
std::u16string NormaliseBacklogLine(std::u16string_view line)
{
    const std::u16string_view blanks = BlankCharacters();
    const BracketSplit leading = SplitLeadingBracketTag(line, u'[', u']', blanks);
    std::u16string reversed(leading.rest.rbegin(), leading.rest.rend());
    const BracketSplit trailing = SplitLeadingBracketTag(reversed, u']', u'[', blanks);
    const std::u16string rest(trailing.rest.rbegin(), trailing.rest.rend());
    if (leading.tag.empty())
        return rest;
    return u"[" + std::u16string(leading.tag) + u"]" + rest;
}

// The message in progress waits in saved while the entry is built in state.current, so that
// CommitMessageRecord applies its usual rules; the last swap brings it back. While the backlog
// shows, nothing is filled in or recorded.
void AddBacklogEntry(SceneTextState& state, const char16_t* text, const char16_t* name, const char16_t* voice,
                     const char16_t* face)
{
    MessageRecord saved;
    SwapMessageRecords(saved, state.current);
    if (!state.backlog_showing) {
        state.current.name = name ? name : u"";
        state.current.face = face ? face : u"";
        PushMessageVoice(state, voice);
        state.current.font = CurrentWindowFont();
        state.current.lines = BacklogLines(text ? std::u16string_view(text) : std::u16string_view());
    }
    CommitMessageRecord(state);
    SwapMessageRecords(saved, state.current);
}

std::u16string MessageBoxLogText(std::u16string_view text)
{
    std::u16string joined;
    std::size_t start = 0;
    // Each piece, even an empty or the last one, ends with a line feed, so "*Save?/{1}Yes" becomes
    // the lines "Save?" and "{1}Yes", and CR LF yields two line feeds.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n' && text[i] != u'/')
            continue;
        std::u16string_view piece = text.substr(start, i - start);
        if (!piece.empty() && (piece[0] == u'*' || piece[0] == u'+'))
            piece.remove_prefix(1);
        joined.append(piece);
        joined += u'\n';
        start = i + 1;
    }
    std::u16string out;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] != u'{') {
            out += joined[i];
            continue;
        }
        // Unlike RemoveBraceTags this drops whatever the braces hold, and an unclosed "{" drops
        // the rest of the text.
        const std::size_t close = joined.find(u'}', i + 1);
        if (close == std::u16string::npos)
            break;
        i = close;
    }
    return out;
}

namespace {

void DumpMessageRecord(const MessageRecord& record)
{
    DebugPrintf(" name  : %s", WideToThread(record.name).c_str());
    if (!record.face.empty())
        DebugPrintf(" face  : %s", WideToThread(record.face).c_str());
    for (const std::u16string& voice : record.voices)
        DebugPrintf(" voice : %s", WideToThread(voice).c_str());
    for (std::size_t i = 0; i < record.lines.size(); ++i)
        DebugPrintf(i == 0 ? " msg   : %s" : "         %s", WideToThread(record.lines[i]).c_str());
}

}  // namespace

// Prints the newest backlog record; the message still in state.current is not shown.
void DumpSceneTextState(const SceneTextState& state)
{
    if (state.backlog.empty()) {
        LogLineIfEnabled("<none>");
        return;
    }
    DumpMessageRecord(*state.backlog.back());
}

// Leaves backlog_showing as it is.
void ResetSceneTextState(SceneTextState& state)
{
    state.backlog.clear();
    ClearMessageRecord(state.current);
}
