/*
 * Lists chosen script variables with their values over the game picture. OpenVariableViewer reads
 * the list file, ParseVariableList turns it into entries, and one row is made for each entry.
 * RefreshVariableViewer then fills in the values, which stay as they are until the next refresh,
 * since drawing does not read the variables. HandleVariableViewerKey moves the first row and
 * DrawVariableViewer paints up to 16 rows from there. The open flag, entries, rows and scroll
 * position are shared by these functions and reset on closing.
 */
#include "script/host/variable_viewer.h"

#include <cstdio>

#include "app/main_window.h"
#include "app/shell_services.h"
#include "base/file_names.h"
#include "base/language_record.h"
#include "base/localized_path.h"
#include "base/message_table.h"
#include "platform/graphemes.h"
#include "platform/input/virtual_keys.h"
#include "script/host/script_files.h"
#include "script/host/script_text.h"
#include "script/host/script_variables.h"

namespace {

constexpr std::size_t kVisibleRows = 16;
constexpr int kLineHeight = 18;
constexpr int kFontHeight = 16;
constexpr int kViewerWidth = 640;
constexpr std::uint32_t kTextColour = 0xFFFFFFFF;
constexpr std::uint32_t kTitleColour = 0xFFFFE080;
constexpr const char16_t* kSectionLineBuiltIn = u"\u30B0\u30ED\u30FC\u30D0\u30EB\u5909\u6570\u30A4\u30F3\u30C7\u30C3\u30AF\u30B9";

bool viewerOpen = false;
std::vector<VariableListEntry> entries;
std::vector<VariableViewerRow> rows;
std::size_t firstRow = 0;

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Code units from 0xD800 up are refused, so half of a surrogate pair is not passed to the ICU
// test. A digit may follow in a name but can't start one.
bool IsNameStart(char16_t c)
{
    return c == u'_' || (c < 0xD800 && rothmel::platform::IcuCharClasses().isalpha(c));
}

bool IsNameChar(char16_t c)
{
    return c == u'_' || (c < 0xD800 && rothmel::platform::IcuCharClasses().isalnum(c));
}

// Where the entries begin: right after the line equal to the section text, or npos.
std::size_t SectionEnd(std::u16string_view text, std::u16string_view sectionLine)
{
    std::size_t start = 0;
    // The last piece ends at the text's size, so start then becomes size + 1 and the loop ends. A
    // tab also ends a piece, which lets the section line carry a note after a tab.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n\t", start);
        if (end == std::u16string_view::npos)
            end = text.size();
        // Clamped for a section line that ends the text. After CR LF the result points at the LF,
        // which the parser passes over as a character that starts no name.
        if (text.substr(start, end - start) == sectionLine)
            return std::min(end + 1, text.size());
        start = end + 1;
    }
    return std::u16string_view::npos;
}

std::size_t SkipToLineEnd(std::u16string_view text, std::size_t i)
{
    while (i < text.size() && !IsLineBreak(text[i]))
        ++i;
    return i;
}

// An unresolved path gives empty text, from which the parser makes no entries, so the viewer then
// opens without rows.
std::u16string LoadVariableFile()
{
    static constexpr CodePageLine codePageLine{"//"};
    ResolvedPath path;
    ResolveLocalizedPath(path, CreateFileName(kScriptFileKind, u"_variable.esc"), nullptr);
    if (path.path.empty())
        return {};
    return LoadTextFile(path, GetLocalizeInfo().codepage, &codePageLine);
}

VariableViewerRow MakeRow(std::int32_t number, const VariableListEntry& entry)
{
    VariableViewerRow row;
    row.number = number;
    row.name = entry.name;
    row.comment = entry.comment;
    return row;
}

// Pads but does not cut, so a longer text pushes the next columns right. The width counts bytes,
// so a two-byte character takes two places.
std::string Column(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

}  // namespace

// With "/ note", "route // Current route" and "end" on the lines after the section line, the first
// is skipped, the second gives the name "route" with the comment "Current route", and "end" stops
// the parse.
std::vector<VariableListEntry> ParseVariableList(std::u16string_view text, std::u16string_view sectionLine)
{
    std::vector<VariableListEntry> list;
    std::size_t i = SectionEnd(text, sectionLine);
    if (i == std::u16string_view::npos)
        return list;
    while (i < text.size()) {
        const char16_t c = text[i];
        // A slash where a name could start makes the rest of the line a remark.
        if (c == u'/') {
            i = SkipToLineEnd(text, i);
            continue;
        }
        if (!IsNameStart(c)) {
            ++i;
            continue;
        }
        std::size_t nameEnd = i;
        while (nameEnd < text.size() && IsNameChar(text[nameEnd]))
            ++nameEnd;
        const std::u16string_view name = text.substr(i, nameEnd - i);
        // Compares the whole name, so "ending" is still an ordinary variable.
        if (name == u"end")
            break;
        VariableListEntry entry{WideToAnsi(name), {}};
        // The character after the name ends it, as the line was cut there.
        i = std::min(nameEnd + 1, text.size());
        const std::size_t slash = text.find(u'/', i);
        // With no slash left in the text, this is the last entry, kept with an empty comment.
        if (slash == std::u16string_view::npos) {
            list.push_back(std::move(entry));
            break;
        }
        i = slash;
        // Drops the whole run of slashes and blanks, so "// x" and "///x" give the same comment.
        while (i < text.size() && (text[i] == u'/' || text[i] == u' ' || text[i] == u'\t'))
            ++i;
        const std::size_t commentEnd = SkipToLineEnd(text, i);
        entry.comment.assign(text.substr(i, commentEnd - i));
        list.push_back(std::move(entry));
        i = std::min(commentEnd + 1, text.size());
    }
    return list;
}

// Opening again reads the file afresh and scrolls back to the top. The rows must exist before the
// refresh, which only fills in values.
void OpenVariableViewer()
{
    const char16_t* stored = GetLocalText(SystemMessages(), 224);
    const std::u16string section = stored ? stored : kSectionLineBuiltIn;
    entries = ParseVariableList(LoadVariableFile(), section);
    rows.clear();
    for (std::size_t n = 0; n < entries.size(); ++n)
        rows.push_back(MakeRow(static_cast<std::int32_t>(n), entries[n]));
    firstRow = 0;
    viewerOpen = true;
    RefreshVariableViewer();
}

void CloseVariableViewer()
{
    viewerOpen = false;
    entries.clear();
    rows.clear();
    firstRow = 0;
}

bool IsVariableViewerOpen() { return viewerOpen; }

void RefreshVariableViewer()
{
    // The longest text is "-2147483648", 11 characters and the terminator.
    char text[16];
    for (VariableViewerRow& row : rows) {
        const std::int32_t value = GetVar(row.name.c_str());
        std::snprintf(text, sizeof text, "%d", value);
        row.dec = text;
        // The same 32 bits as the decimal column: -1 shows as ffffffff.
        std::snprintf(text, sizeof text, "%08x", static_cast<std::uint32_t>(value));
        row.hex = text;
    }
}

const std::vector<VariableViewerRow>& VariableViewerRows() { return rows; }
std::size_t VariableViewerFirstRow() { return firstRow; }

// Returns true when the key was used, even if the list could not scroll further; a closed viewer
// leaves its keys to others.
bool HandleVariableViewerKey(UINT virtualKey)
{
    if (!viewerOpen)
        return false;
    // First row of the last full page. With 40 rows it is 24, so Page Down goes 0, 16, 24 and Page
    // Up goes 24, 8, 0. The test keeps the unsigned subtraction from wrapping on short lists.
    const std::size_t last = rows.size() > kVisibleRows ? rows.size() - kVisibleRows : 0;
    if (virtualKey == vk::PRIOR)
        firstRow = firstRow > kVisibleRows ? firstRow - kVisibleRows : 0;
    else if (virtualKey == vk::NEXT)
        firstRow = std::min(firstRow + kVisibleRows, last);
    else
        return false;
    return true;
}

void DrawVariableViewer()
{
    const auto& draw = rothmel::app::ShellServices().graphics.draw_overlay_text;
    if (!viewerOpen || !draw)
        return;
    // The inner minimum keeps the unsigned subtraction from wrapping if the first row lies past
    // the end.
    const std::size_t shown = std::min(kVisibleRows, rows.size() - std::min(firstRow, rows.size()));
    const int x = screenWidth - kViewerWidth;
    // Two more lines for the title and the headings: 16 rows start 324 pixels above the bottom
    // edge.
    int y = screenHeight - static_cast<int>(shown + 2) * kLineHeight;
    draw(u"Value List", kFontHeight, x, y, kTitleColour);
    y += kLineHeight;
    draw(u"Name                Dec         Hex       Comment", kFontHeight, x, y, kTitleColour);
    for (std::size_t n = firstRow; n < firstRow + shown; ++n) {
        y += kLineHeight;
        const VariableViewerRow& row = rows[n];
        // The widths 20, 12 and 10 match the heading line. The comment is added after the
        // conversion because it is already UTF-16.
        std::u16string line =
            AnsiToWide(Column(row.name, 20) + Column(row.dec, 12) + Column(row.hex, 10));
        line += row.comment;
        draw(line, kFontHeight, x, y, kTextColour);
    }
}
