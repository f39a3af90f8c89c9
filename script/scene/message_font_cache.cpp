/*
 * Keeps the fonts that backlog records are drawn in, looked up by description in a small list that
 * owns them. CacheFont first asks FindCachedFont, which also renews an entry's time of use, and
 * makes a font only when neither the list nor the current window has it. TrimFontCache goes by
 * those times. Pointers handed out are borrowed from the list, so they must not be kept across a
 * trim or a clear.
 */
#include "script/scene/message_font_cache.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "platform/clock.h"
#include "platform/fonts/font_families.h"
#include "platform/win/utf16.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_page.h"

namespace {

// A limit for TrimFontCache alone: CacheFont adds without looking at it, so the list may be longer
// between trims.
constexpr std::size_t kTrimmedCacheSize = 4;

struct cached_font_t {
    font_holder_t font;
    FontDescription description{};
    double used = 0;
};

// Never destroyed: owners emptying it may themselves be statics that end after it.
std::vector<cached_font_t>& FontCache()
{
    static auto* cache = new std::vector<cached_font_t>;
    return *cache;
}

std::u16string FaceName(const LOGFONTW& logfont)
{
    // The search stops at the end of the array, so a name that fills it without a terminator is
    // still read within bounds.
    const auto* end = std::find(std::begin(logfont.lfFaceName), std::end(logfont.lfFaceName), u'\0');
    return std::u16string(std::begin(logfont.lfFaceName), end);
}

int CurrentWindow() { return GetMessageWindows().current; }

}  // namespace

bool FontFaceInstalled(std::u16string_view face)
{
    // The message font's own faces are used whatever fontconfig makes of them.
    if (face.empty() || face == FaceName(DefaultMessageFontDescription().logfont) ||
        face == FaceName(GetTextFontSpec().records[0].logfont))
        return true;
    // Only refusals are remembered; a face that was found is looked up again on the next call.
    static std::set<std::u16string, std::less<>> refused;
    if (refused.contains(face))
        return false;
    if (rothmel::fonts::family_installed(rothmel::win::Utf8FromUtf16(face)))
        return true;
    // The log call needs a terminated string, which a view need not be, so the stored copy is
    // printed.
    const std::u16string& name = *refused.emplace(face).first;
    DebugPrintfW(u"%s: the face \"%s\" is not installed; the window's font is used", u"message font", name.c_str());
    return false;
}

bool SameFontDescription(const FontDescription& a, const FontDescription& b)
{
    // Only a's height is resolved, so the order of the arguments matters: the wanted description
    // goes first, the one of an existing font second.
    const std::int32_t heightA =
        a.logfont.lfHeight != 0 ? a.logfont.lfHeight : WindowFontDescription(CurrentWindow()).logfont.lfHeight;
    const LOGFONTW& x = a.logfont;
    const LOGFONTW& y = b.logfont;
    return a.option == b.option && heightA == y.lfHeight && x.lfWeight == y.lfWeight && x.lfItalic == y.lfItalic &&
           x.lfUnderline == y.lfUnderline && x.lfStrikeOut == y.lfStrikeOut && FaceName(x) == FaceName(y);
}

font_holder_t FindOrCreateFont(const FontDescription& description)
{
    if (WindowFont(CurrentWindow()) == nullptr || SameFontDescription(description, WindowFontDescription(CurrentWindow())))
        return nullptr;
    if (description.logfont.lfHeight == 0 || !FontFaceInstalled(FaceName(description.logfont)))
        return nullptr;
    D3DFont* font = nullptr;
    // A failed call may still have set the pointer; it is released here so that the holder never
    // takes it.
    if (FAILED(D3D_CreateFont(&font, description, 0)) && font != nullptr) {
        font->Release();
        font = nullptr;
    }
    return font_holder_t(font);
}

D3DFont* FindCachedFont(const FontDescription& description)
{
    for (cached_font_t& entry : FontCache()) {
        if (SameFontDescription(description, entry.description)) {
            entry.used = GetElapsedSeconds();
            return entry.font.get();
        }
    }
    D3DFont* window = WindowFont(CurrentWindow());
    if (window != nullptr && SameFontDescription(description, WindowFontDescription(CurrentWindow())))
        return window;
    return nullptr;
}

void CacheFont(const FontDescription& description)
{
    if (FindCachedFont(description) != nullptr)
        return;
    // An empty holder is not stored, so every entry has a font.
    if (font_holder_t made = FindOrCreateFont(description))
        FontCache().push_back({std::move(made), description, GetElapsedSeconds()});
}

void TrimFontCache()
{
    std::vector<cached_font_t>& cache = FontCache();
    while (cache.size() > kTrimmedCacheSize) {
        const auto oldest = std::min_element(cache.begin(), cache.end(),
                                             [](const cached_font_t& a, const cached_font_t& b) { return a.used < b.used; });
        cache.erase(oldest);
    }
}

void ClearFontCache() { FontCache().clear(); }

std::size_t FontCacheSize() { return FontCache().size(); }
