#include "graphics/text/text_services.h"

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

bool DrawOverlayText(std::u16string_view text, std::int32_t height, std::int32_t x, std::int32_t y,
                     std::uint32_t colour)
{
    D3DFont*& font = OverlayFont();
    if (font == nullptr) {
        FontDescription description = GetArialFontSpec().records[0];
        description.logfont.lfHeight = height;
        // A failed creation may still leave a font in the slot: it is dropped and tried again.
        if (FAILED(D3D_CreateFont(&font, description, 0))) {
            ReleaseOverlayFont();
            return false;
        }
    }
    font->defaultColor = colour;
    return SUCCEEDED(DrawTextWithStyle(font, x, y, text.data(), text.data() + text.size(), 0));
}
