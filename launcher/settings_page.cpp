/*
 * Builds the texts and stores the values that the pages share. A text takes its values one after
 * another: ReplaceNext fills one directive and hands FormatSystemValues the position where the
 * search for the next one begins. Storing goes through StoreDword, which keeps an untouched
 * default out of the registry, and DeleteMainValues brings that state back. ParseNumber and
 * NumberText turn numbers from and into text.
 */
#include "launcher/settings_page.h"

#include <climits>

#include "base/message_box_captions.h"
#include "base/registry_settings.h"
#include "platform/win/message_box.h"

namespace rothmel::launcher {

namespace {

constexpr std::uint32_t kRestoreQuestion = 146;

// A directive's value at its width: "%02d" pads with zeros on the left, "%2d" with spaces.
std::u16string Padded(std::u16string_view value, bool zeros, std::size_t width)
{
    std::u16string out(value);
    // A zero pad goes in behind a minus sign: "-5" at width 4 becomes "-005", while spaces go in
    // front of it. A value already as long as `width` stays whole.
    if (out.size() < width) out.insert(out.begin() + (zeros && !out.empty() && out[0] == u'-' ? 1 : 0),
                                       width - out.size(), zeros ? u'0' : u' ');
    return out;
}

// Replaces the first "%s", "%d" or "%c" (with an optional zero flag and width) from `from` on,
// turning "%%" into "%" on the way; returns where to go on.
std::size_t ReplaceNext(std::u16string& text, std::size_t from, std::u16string_view value)
{
    for (std::size_t i = text.find(u'%', from); i != std::u16string::npos && i + 1 < text.size();
         i = text.find(u'%', i + 1)) {
        if (text[i + 1] == u'%') {
            // The kept "%" now stands at `i` and the search goes on at i + 1, so it is not taken
            // for the start of a directive.
            text.erase(i, 1);
            continue;
        }
        std::size_t end = i + 1;
        const bool zeros = text[end] == u'0';
        std::size_t width = 0;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') width = width * 10 + (text[end++] - u'0');
        if (end < text.size() && (text[end] == u's' || text[end] == u'd' || text[end] == u'c')) {
            const std::u16string filled = Padded(value, zeros, width);
            text.replace(i, end + 1 - i, filled);
            // Goes on behind the inserted value, so a "%" inside the value is not read as a
            // directive.
            return i + filled.size();
        }
    }
    return std::u16string::npos;
}

}  // namespace

std::u16string FormatSystemValues(std::uint32_t n, std::initializer_list<std::u16string_view> values)
{
    std::u16string out = SystemText(n);
    std::size_t next = 0;
    for (std::u16string_view value : values) {
        if (next == std::u16string::npos) break;
        next = ReplaceNext(out, next, value);
    }
    return out;
}

std::u16string FormatSystemText(std::uint32_t n, std::u16string_view text) { return FormatSystemValues(n, {text}); }

std::u16string FormatSystemNumbers(std::uint32_t n, int first, int second)
{
    // The two number strings live until the end of this statement, so the views into them hold
    // while the text is built.
    return FormatSystemValues(n, {NumberText(first), NumberText(second)});
}

void AttachHelpTexts(HWND page, std::span<const help_pair_t> pairs)
{
    for (const help_pair_t& pair : pairs) {
        if (HWND control = win::GetDlgItem(page, pair.control))
            win::SetControlHelpText(control, SystemText(pair.text));
    }
}

void FitGroupTitleChecks(HWND page, std::span<const int> checks)
{
    for (int id : checks)
        win::FitControlToText(win::GetDlgItem(page, id));
}

void StoreDword(const char16_t* section, const char16_t* name, std::int32_t value, std::int32_t defaultValue)
{
    // Once a value is stored, the default is written over it too; otherwise the old value would
    // stay in the registry.
    if (value == defaultValue && !RegistryValueExists(section, name))
        return;
    WriteRegistryDword(static_cast<std::uint32_t>(value), section, name);
}

void StoreMainDword(const char16_t* name, std::int32_t value, std::int32_t defaultValue)
{
    StoreDword(u"main", name, value, defaultValue);
}

void DeleteMainValues(std::span<const char16_t* const> names)
{
    for (const char16_t* name : names)
        DeleteRegistryValue(u"main", name);
}

bool AskRestoreDefaults(HWND page)
{
    return win::MessageBox(page, SystemText(kRestoreQuestion), SystemText(kQuestionCaption),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool ParseNumber(std::u16string_view text, int& value)
{
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow. On
    // failure `value` keeps what it had.
    if (text.empty() || text.size() > 9)
        return false;
    int number = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
    }
    value = number;
    return true;
}

std::u16string NumberText(int value)
{
    const std::string narrow = std::to_string(value);
    return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace rothmel::launcher
