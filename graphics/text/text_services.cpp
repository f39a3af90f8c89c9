#include "graphics/text/text_services.h"

#include <algorithm>
#include <cstdlib>

#include "base/fonts_by_language.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_services.h"

namespace {

D3DFont*& OverlayFont()
{
    static D3DFont* font = nullptr;
    return font;
}

void ReleaseOverlayFont()
{
    D3DFont*& font = OverlayFont();
    if (font != nullptr) {
        font->Release();
        font = nullptr;
    }
}

}  // namespace

bool StartGdiPlus()
{
    if (!GDIPLUS::Initialize()) {
        return false;
    }
    D3D_AddResetCallback(RestoreFontTextures, nullptr);
    return true;
}

void StopGdiPlus()
{
    ReleaseOverlayFont();
    ReleaseAllFonts();
    D3D_RemoveResetCallback(RestoreFontTextures, nullptr);
    GDIPLUS::Shutdown();
}

namespace {

// The overlay font at its first use: the first face of the Arial set at the given height; null
// when it cannot be made.
D3DFont* OverlayFontAt(std::int32_t height)
{
    D3DFont*& font = OverlayFont();
    if (font == nullptr) {
        FontDescription description = GetArialFontSpec().records[0];
        description.logfont.lfHeight = height;
        // A failed creation may still leave a font in the slot: it is dropped and tried again.
        if (FAILED(D3D_CreateFont(&font, description, 0))) {
            ReleaseOverlayFont();
        }
    }
    return font;
}

// Text is drawn with the font's baseline correction added to its pen; a negative one would put
// the first line above the place asked for.
std::int32_t PenYFor(const D3DFont& font, std::int32_t y)
{
    return y - std::min(0, font.shared->baselineOffset);
}

}  // namespace

bool DrawOverlayText(std::u16string_view text, std::int32_t height, std::int32_t x, std::int32_t y,
                     std::uint32_t colour)
{
    D3DFont* font = OverlayFontAt(height);
    if (font == nullptr) {
        return false;
    }
    font->defaultColor = colour;
    return SUCCEEDED(DrawTextWithStyle(font, x, PenYFor(*font, y), text.data(), text.data() + text.size(), 0));
}

bool ClearOverlayBackdrop(std::u16string_view text, std::int32_t height, std::int32_t x, std::int32_t y,
                          std::int32_t shadow)
{
    D3DFont* font = OverlayFontAt(height);
    IDirect3DDevice9Ex* device = D3D_Device();
    if (font == nullptr || device == nullptr) {
        return false;
    }
    D3DFont::SSharedObject& shared = *font->shared;
    TextSize size;
    std::int32_t lines = 1;
    shared.MeasureText(size, text.data(), text.data() + text.size(), 0, &lines, nullptr);
    const std::int32_t advance = shared.asciiRects.empty() ? std::abs(shared.description.logfont.lfHeight)
                                                           : shared.asciiRects[0].bottom - shared.asciiRects[0].top;
    // Glyph cells reach a pixel past their advance on either side.
    const D3DRECT area{x - 1, y, x + size.width + shadow + 2,
                       y + std::max(0, shared.baselineOffset) + lines * advance + shadow};
    return SUCCEEDED(device->Clear(1, &area, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0));
}
