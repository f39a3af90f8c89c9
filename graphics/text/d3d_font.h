// Font objects: a font description normalised into a D3DFont, whose glyphs live in textures
// of a shared object that fonts with equal rendering settings share: the ASCII atlas (the
// characters 32 to 126 drawn once) and the glyph cache (equal cells filled with whole
// grapheme clusters on demand, oldest fill recycled first).
#pragma once
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/fonts_by_language.h"
#include "graphics/device/texture.h"
#include "graphics/text/font_services.h"

class D3DFont_UserIcon;

// Option bits of a font description (bits 3 to 31 are drawing flags).
inline constexpr std::uint32_t FONTOPT_NO_ASCII_ATLAS = 0x1;
inline constexpr std::uint32_t FONTOPT_PROPORTIONAL = 0x2;
inline constexpr std::uint32_t FONTOPT_DETECT_PITCH = 0x4;

// Drawing flags.
inline constexpr std::uint32_t TEXT_IGNORE_COLOR_TAGS = 0x100;
inline constexpr std::uint32_t TEXT_HIDE_ICONS = 0x200;
inline constexpr std::uint32_t TEXT_ICONS_AT_OFFSETS = 0x400;
inline constexpr std::uint32_t TEXT_GREY_ICONS = 0x800;
inline constexpr std::uint32_t TEXT_MEASURE_ICONS = 0x10000;
inline constexpr std::uint32_t TEXT_ANGLE_TAGS = 0x2000000;
inline constexpr std::uint32_t TEXT_NO_TAGS = 0x4000000;

inline constexpr std::int32_t kBaselineUnknown = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kGlyphCellFresh = 32766;

struct GlyphCell {
    std::int32_t age = 0; // 0 = free
    std::u16string text;
    std::uint32_t hash = 0;
    RECT rect{};
    float advance = 0;
};

struct GlyphKey {
    std::u16string text;
    std::uint32_t hash = 0;
    bool isAscii = false;
};

struct TextSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// One offset of a draw call (outlines and shadows draw at several).
struct TextOffset {
    float x = 0;
    float y = 0;
};

class D3DFont {
public:
    struct SSharedObject {
        SSharedObject() = default;
        SSharedObject(const SSharedObject&) = delete;
        SSharedObject& operator=(const SSharedObject&) = delete;
        ~SSharedObject();

        // Draws [begin, end) with its tags at (x, y) once per offset; see the text drawing.
        HRESULT Draw(std::int32_t x, std::int32_t y, const TextOffset* offsets, std::uint32_t offsetCount,
                     const char16_t* begin, const char16_t* end, const float* scale, const void* owner,
                     std::uint32_t drawFlags, D3DCOLOR defaultColor, D3DCOLOR* pendingColor, D3DCOLOR* currentColor,
                     const std::shared_ptr<D3DFont_UserIcon>* iconSet);
        TextSize MeasureText(TextSize& size, const char16_t* begin, const char16_t* end, std::uint32_t drawFlags,
                             std::int32_t* lineCount, D3DFont_UserIcon* iconSet);
        // The cell an inline icon takes: the glyph cell, or for a font without glyph cells (an
        // ANSI font drawn from its ASCII atlas) a square as tall as the font.
        TextSize IconCell() const;

        D3DTexture* asciiStaging = nullptr;
        D3DTexture* glyphStaging = nullptr;
        bool glyphsDirty = false;
        D3DTexture* asciiTexture = nullptr;
        D3DTexture* glyphTexture = nullptr;
        FontDescription description{};
        std::int32_t lineHeight = 0;
        std::uint32_t glyphTextureSize = 0;
        std::int32_t renderingHint = 0;
        std::int32_t gammaPercent = 0;
        std::int32_t baselineOffset = kBaselineUnknown;
        std::vector<RECT> asciiRects;
        std::int32_t cellWidth = 0;
        std::int32_t cellHeight = 0;
        std::uint32_t cellCount = 0;
        std::vector<GlyphCell> cells;
    };

    D3DFont() = default;
    D3DFont(const D3DFont&) = delete;
    D3DFont& operator=(const D3DFont&) = delete;
    ~D3DFont();

    HRESULT Create(const FontDescription& description, std::uint32_t glyphTextureSize, std::uint32_t flags);

    void AddRef() { ++refCount; }
    // Drops one reference; the last destroys the font. Returns the references left.
    std::int32_t Release();

    std::int32_t refCount = 1;
    std::shared_ptr<SSharedObject> shared;
    std::uint32_t drawFlags = 0;
    D3DCOLOR defaultColor = 0xFFFFFFFF;
    D3DCOLOR pendingColor = 0;
    D3DCOLOR currentColor = 0xFFFFFFFF;
    std::shared_ptr<D3DFont_UserIcon> iconSet;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    static TextSize MeasureTextA(D3DFont* font, TextSize& size, const char* begin, const char* end, int ignored);
};

// Holds one reference of a font and releases it.
struct font_releaser_t {
    void operator()(D3DFont* font) const
    {
        if (font != nullptr) {
            font->Release();
        }
    }
};
using font_holder_t = std::unique_ptr<D3DFont, font_releaser_t>;

// The font lock: font list, shared objects and icon sets.
std::recursive_mutex& FontLock();
// Every created font, in creation order (under the font lock).
const std::list<D3DFont*>& D3D_FontList();

// Creates a font in the slot; glyphTextureSize 0 chooses one from the height. The slot keeps
// the font also when creation fails (the caller releases it); it is null only when no font
// could be made (height 0 or no memory).
HRESULT D3D_CreateFont(D3DFont** slot, const FontDescription& description, std::uint32_t glyphTextureSize);
HRESULT D3D_CreateFontEx(D3DFont** slot, const LOGFONTW& logfont, std::uint32_t glyphTextureSize,
                         std::uint32_t options);
HRESULT CreateD3DFont(D3DFont** slot, FontDescription description, std::uint32_t glyphTextureSize);

// At the end, before the device goes: every font still held loses its glyph textures (it draws
// nothing and is freed by its last release), then the icon sets go.
void ReleaseAllFonts();
// The reset callback: uploads every staging copy again after a device reset.
void RestoreFontTextures(int phase, int success, void* context);

// Glyph cache of a shared object.
GlyphKey MakeGlyphKey(const char16_t* text, std::size_t length, bool singleSmall);
std::uint32_t FindGlyphCell(const D3DFont::SSharedObject& shared, const GlyphKey& key);
std::uint32_t RasteriseGlyph(D3DFont::SSharedObject& shared, const GlyphKey& key);
// Uploads pending glyph changes of the staging copy.
void UploadGlyphs(D3DFont::SSharedObject& shared);

// Draws with the font's own fields: one offset (0, 0), its scale, flags and colours.
HRESULT DrawTextWithStyle(D3DFont* font, std::int32_t x, std::int32_t y, const char16_t* begin, const char16_t* end,
                          int ignored);
