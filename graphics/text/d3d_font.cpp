/*
 * Turns font descriptions into fonts and decides which of them may share one set of glyph
 * textures. A description is normalised first, because sharing depends on comparing its fields
 * exactly. Creation then searches a list of weak references for a match, and only without one
 * rasterises an atlas or a glyph cache and lists the result. The font list holds plain pointers
 * and owns nothing; the textures live as long as some font holds their shared object. The
 * recursive font lock guards both lists and is also taken by the destructors.
 */
#include "graphics/text/d3d_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/text/font_icon_hook.h"
#include "graphics/text/glyph_atlas.h"

namespace {

std::list<D3DFont*>& FontList()
{
    static std::list<D3DFont*> fonts;
    return fonts;
}

// Weak references let the last font free the textures; expired entries stay until a search that
// finds no match sweeps them out.
std::vector<std::weak_ptr<D3DFont::SSharedObject>>& SharedObjects()
{
    static std::vector<std::weak_ptr<D3DFont::SSharedObject>> objects;
    return objects;
}

// Coverage gamma by height and weight: thin strokes of small light faces are lifted.
std::int32_t GammaPercentFor(const LOGFONTW& logfont)
{
    if (logfont.lfWeight >= 600) {
        return 0;
    }
    // Heights up to 25 give 0.6, so 60 percent; the value climbs with the height until it reaches
    // 1 at 35, from where on the result is 0, meaning no gamma.
    const float l = static_cast<float>(std::max(logfont.lfHeight - 25, 0)) / 10.0f * 0.39999998f + 0.6f;
    return l < 1.0f ? static_cast<std::int32_t>(std::max(l, 0.6f) * 100.0f) : 0;
}

std::uint32_t GlyphTextureSizeFor(const FontDescription& description)
{
    const auto height = static_cast<float>(description.logfont.lfHeight);
    if ((description.option & (FONTOPT_NO_ASCII_ATLAS | FONTOPT_PROPORTIONAL)) != 0) {
        // Steps of 512 texels from 512 to 2048: height 25 gives 1.5, cut to 1 and so 512; height
        // 40 gives 2.1, so 1024.
        const int n = std::clamp(static_cast<int>(height / 25.0f + 0.5f), 1, 4);
        return static_cast<std::uint32_t>(n) * 512;
    }
    // Finer steps of 256 for fonts that also have an ASCII atlas, again up to 2048: height 30
    // gives 2.1, so 512.
    const int n = std::clamp(static_cast<int>(height / 20.0f + 0.6f), 1, 8);
    return static_cast<std::uint32_t>(n) * 256;
}

// The first live shared object made with equal settings and a glyph texture at least as large.
std::shared_ptr<D3DFont::SSharedObject> FindSharedObject(const D3DFont::SSharedObject& wanted, std::uint32_t size)
{
    auto& objects = SharedObjects();
    bool expired = false;
    for (const auto& weak : objects) {
        // The locked pointer keeps the object alive while it is compared, even if its last font
        // lets go meanwhile.
        const auto object = weak.lock();
        if (!object) {
            expired = true;
            continue;
        }
        if (object->description.option == wanted.description.option &&
            LogfontEqual(object->description.logfont, wanted.description.logfont) &&
            object->renderingHint == wanted.renderingHint && object->gammaPercent == wanted.gammaPercent &&
            object->glyphTextureSize >= size) {
            return object;
        }
    }
    if (expired) {
        std::erase_if(objects, [](const auto& weak) { return weak.expired(); });
    }
    return nullptr;
}

void RestorePair(D3DTexture* staging, D3DTexture* drawing)
{
    if (staging == nullptr) {
        return;
    }
    IDirect3DTexture9* level = staging->Texture2D();
    // UpdateTexture copies only the dirty parts of its source, so the whole level is marked dirty
    // first; otherwise texels uploaded earlier would be left out.
    if ((staging->kind & 2) == 0 && level != nullptr) {
        level->AddDirtyRect(nullptr);
    }
    IDirect3DDevice9Ex* device = D3D_Device();
    if (drawing != nullptr && device != nullptr && staging->texture != nullptr && drawing->texture != nullptr) {
        device->UpdateTexture(staging->texture, drawing->texture);
    }
}

} // namespace

font_icon_hook_t& FontIconHook()
{
    static font_icon_hook_t hook;
    return hook;
}

// Recursive because ReleaseAllFonts can drop the last reference to a shared object while holding
// the lock, and that object's destructor locks again on the same thread.
std::recursive_mutex& FontLock()
{
    static std::recursive_mutex lock;
    return lock;
}

const std::list<D3DFont*>& D3D_FontList() { return FontList(); }

D3DFont::SSharedObject::~SSharedObject()
{
    std::lock_guard guard(FontLock());
    ReleaseTextureRef(asciiStaging);
    ReleaseTextureRef(glyphStaging);
    ReleaseTextureRef(asciiTexture);
    ReleaseTextureRef(glyphTexture);
}

D3DFont::~D3DFont()
{
    {
        std::lock_guard guard(FontLock());
        iconSet.reset();
        // Removing by value does nothing when ReleaseAllFonts has already taken the font off the
        // list.
        FontList().remove(this);
    }
    shared.reset();
}

std::int32_t D3DFont::Release()
{
    // The count is copied because the member is gone once the font has deleted itself.
    const std::int32_t left = --refCount;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT D3DFont::Create(const FontDescription& description, std::uint32_t glyphTextureSize, std::uint32_t flags)
{
    auto made = std::make_shared<SSharedObject>();
    // The font takes the new object before anything can fail, so after a failure it still holds
    // that object, which is never listed for sharing.
    shared = made;
    made->description = description;
    LOGFONTW& logfont = made->description.logfont;
    if (logfont.lfQuality == NONANTIALIASED_QUALITY) {
        made->renderingHint = 1;
        made->gammaPercent = 0;
    } else {
        logfont.lfQuality = ANTIALIASED_QUALITY;
        made->renderingHint = 4;
        made->gammaPercent = GammaPercentFor(logfont);
    }
    drawFlags = flags;
    {
        // The lock covers the search alone, not the rasterising further down. On a match the new
        // object is dropped before it has any textures.
        std::lock_guard guard(FontLock());
        if (auto existing = FindSharedObject(*made, glyphTextureSize)) {
            shared = std::move(existing);
            return S_OK;
        }
    }
    made->glyphTextureSize = glyphTextureSize;
    const GpFontPtr font = GetGpFont(logfont, made->baselineOffset);
    // One rectangle for each of the characters 32 to 126.
    made->asciiRects.assign(95, RECT{});
    HRESULT hr = S_OK;
    if ((made->description.option & FONTOPT_NO_ASCII_ATLAS) == 0) {
        MakeAsciiAtlas(*made, *font);
    }
    std::int32_t asciiHeight = 0;
    // Without an atlas, whether by option or because none came out of MakeAsciiAtlas, the
    // rectangles are still measured, and the height found sizes the glyph cache.
    if (made->asciiTexture == nullptr) {
        asciiHeight = MeasureAsciiRects(*made, *font);
    }
    // Only an ANSI font that has its atlas goes without glyph cells.
    if (logfont.lfCharSet != ANSI_CHARSET || made->asciiTexture == nullptr) {
        hr = MakeGlyphCache(*made, *font, asciiHeight);
    }
    if (SUCCEEDED(hr)) {
        std::lock_guard guard(FontLock());
        SharedObjects().push_back(made);
    } else {
        DebugPrintf("%s: %s", "D3DFont::Create", HResultToName(hr));
    }
    return hr;
}

HRESULT CreateD3DFont(D3DFont** slot, FontDescription description, std::uint32_t glyphTextureSize)
{
    // Bits 0 to 2 take part in the sharing comparison and the rest become this font's own drawing
    // flags: 0x105 splits into flags 0x100 and options 0x5. Fonts that differ only in flags can
    // therefore share textures.
    const std::uint32_t flags = description.option & ~0x7u;
    description.option &= 0x7u;
    LOGFONTW& logfont = description.logfont;
    logfont.lfHeight = std::abs(logfont.lfHeight);
    // A font without height has no glyph box to lay out or cache.
    if (logfont.lfHeight == 0) {
        *slot = nullptr;
        DebugPrintf("%s: %s", "CreateD3DFont", HResultToName(E_INVALIDARG));
        return E_INVALIDARG;
    }
    // The width is among the compared bytes, so a missing one is filled in: height 18 gives 9, and
    // height 1 gives 1 instead of 0.
    if (logfont.lfWidth == 0) {
        logfont.lfWidth = std::max(logfont.lfHeight / 2, 1);
    }
    if (logfont.lfQuality != NONANTIALIASED_QUALITY) {
        logfont.lfQuality = ANTIALIASED_QUALITY;
    }
    if ((description.option & FONTOPT_DETECT_PITCH) != 0) {
        // The request bit is cleared before the comparison; only its outcome, both other options
        // set for a variable-pitch face, counts. When no metrics can be had the options stay as
        // they are.
        description.option &= ~FONTOPT_DETECT_PITCH;
        if ((description.option & FONTOPT_PROPORTIONAL) == 0) {
            const auto metrics = GetOutlineMetrics(logfont);
            if (metrics && (metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) != 0) {
                description.option |= FONTOPT_NO_ASCII_ATLAS | FONTOPT_PROPORTIONAL;
            }
        }
    }
    // Has to follow the pitch detection, since the options it may set select the other size
    // formula.
    if (glyphTextureSize == 0) {
        glyphTextureSize = GlyphTextureSizeFor(description);
    }
    D3DFont* font = new (std::nothrow) D3DFont();
    if (font == nullptr) {
        *slot = nullptr;
        return E_OUTOFMEMORY;
    }
    font->drawFlags = flags;
    {
        std::lock_guard guard(FontLock());
        FontList().push_back(font);
    }
    // The slot is filled before Create runs, so the caller owns one reference whatever Create
    // returns.
    font->refCount = 1;
    *slot = font;
    return font->Create(description, glyphTextureSize, flags);
}

HRESULT D3D_CreateFont(D3DFont** slot, const FontDescription& description, std::uint32_t glyphTextureSize)
{
    return CreateD3DFont(slot, description, glyphTextureSize);
}

HRESULT D3D_CreateFontEx(D3DFont** slot, const LOGFONTW& logfont, std::uint32_t glyphTextureSize,
                         std::uint32_t options)
{
    return CreateD3DFont(slot, FontDescription{logfont, options}, glyphTextureSize);
}

void ReleaseAllFonts()
{
    std::lock_guard guard(FontLock());
    // Fonts still held lose their glyph textures now, before the device goes, but stay allocated
    // until their holders let go, so that a late release or draw touches no freed memory.
    const std::list<D3DFont*> fonts = FontList();
    // Walks a copy, because each step removes an entry from the real list.
    for (D3DFont* font : fonts) {
        font->shared.reset();
        font->iconSet.reset();
        FontList().remove(font);
    }
    if (!fonts.empty()) {
        DebugPrintf("ReleaseAllFonts: %u fonts were still held", static_cast<unsigned>(fonts.size()));
    }
    if (FontIconHook().release_all) {
        FontIconHook().release_all();
    }
}

void RestoreFontTextures(int, int, void*)
{
    std::lock_guard guard(FontLock());
    for (const auto& weak : SharedObjects()) {
        const auto object = weak.lock();
        if (!object) {
            continue;
        }
        RestorePair(object->asciiStaging, object->asciiTexture);
        RestorePair(object->glyphStaging, object->glyphTexture);
        // The staging copy just uploaded already contains the pending glyph changes.
        object->glyphsDirty = false;
    }
}
