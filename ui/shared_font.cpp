/*
 * Builds a font from a request: the kind picks a specification, the two flags pick one of its
 * records, and a changed copy of that record goes to the font library.
 */
#include "ui/shared_font.h"

#include <mutex>

namespace rothmel::menu2 {
namespace {

// Option bits kept from the record; the others come from the request.
constexpr std::uint32_t kOwnOptionBits = 0x3;

std::mutex& font_creation_lock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

const FontSpec& GetFontSpecByKind(std::uint32_t kind)
{
    switch (kind) {
    case 0: return GetArialFontSpec();
    case 2: return GetProportionalFontSpec();
    case 3: return GetConsoleFontSpec();
    case 5: return GetCondensedFontSpec();
    case 6: return GetTextFontSpec();
    case 8: return GetUiPFontSpec();
    case 4:
    case 7:
    default: return GetUiFontSpec();
    }
}

const FontDescription& PickFontDescription(const FontSpec& spec, bool bold, bool antialiased)
{
    // Records 0 and 1 are antialiased, 2 and 3 are not; the odd ones are bold.
    if (antialiased) return spec.records[bold ? 1 : 0];
    return spec.records[bold ? 3 : 2];
}

shared_font_t create_shared_font(const font_request_t& request)
{
    // Held until return, so fonts are created one at a time.
    std::lock_guard lock(font_creation_lock());
    FontDescription description = PickFontDescription(GetFontSpecByKind(request.kind), request.bold, request.antialiased);
    description.logfont.lfHeight = request.pixel_size;
    description.option = (description.option & kOwnOptionBits) | request.options;
    D3DFont* font = nullptr;
    if (FAILED(D3D_CreateFont(&font, description, request.glyph_cache))) {
        if (font != nullptr) font->Release();
        return {};
    }
    return shared_font_t(font, font_releaser_t{});
}

}  // namespace rothmel::menu2
