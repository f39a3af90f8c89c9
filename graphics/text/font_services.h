// Process-wide services of the text renderer: the rasteriser's start and end, the cache of
// rasteriser fonts per font description, the scratch bitmap glyphs are drawn into, the
// conversion of drawn coverage into glyph textures of every format, glyph texture creation,
// the metric caches, the choice of an installed face and a lock made on first request.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/fonts_by_language.h"
#include "platform/fonts/coverage_bitmap.h"
#include "platform/fonts/font_face.h"
#include "platform/gfx/d3d_formats.h"
#include "platform/gfx/d3d_types.h"
#include "platform/hresult.h"

class D3DTexture;

namespace GDIPLUS {
// Starts the rasteriser; false when it already runs or cannot start (logged).
bool Initialize();
// Frees the font cache and the scratch bitmap and stops the rasteriser.
void Shutdown();
} // namespace GDIPLUS

// The message text of a rasteriser status.
const char* GpStatusName(int status);

// A rasteriser font made from a LOGFONTW, with the status of its creation and of later calls.
struct GpFont {
    std::shared_ptr<rothmel::fonts::face_t> face; // null when creation failed
    LOGFONTW logfont{};                            // lfHeight negative: the character height
    int status = 0;
};
using GpFontPtr = std::shared_ptr<GpFont>;

// Face names equal up to the terminator and the 28 bytes before the face name identical.
bool LogfontEqual(const LOGFONTW& a, const LOGFONTW& b);
std::uint32_t Fnv1a(const void* data, std::size_t size, std::uint32_t hash = 0x811c9dc5u);

// The cached rasteriser font of the description (lfHeight positive) and its baseline offset.
// A face that is not installed is replaced by the best installed one, with a log line.
GpFontPtr GetGpFont(const LOGFONTW& logfont, std::int32_t& baselineOut);
std::size_t GpFontCacheSize();
bool GpFontCacheHolds(const LOGFONTW& logfont);

using ScratchBitmap = std::shared_ptr<rothmel::fonts::coverage_bitmap_t>;
// The scratch bitmap, grown (never shrunk) to at least width x height.
ScratchBitmap AcquireScratchBitmap(std::int32_t width, std::int32_t height);

// A locked region of the scratch bitmap and one of a glyph texture.
struct BitmapLock {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0; // bytes
    const std::uint8_t* bits = nullptr;
};
struct TextureLock {
    D3DLOCKED_RECT rect{};
    D3DFORMAT format = D3DFMT_UNKNOWN;
};
// White texels whose alpha is the drawn coverage (with a gamma in percent, 0 = none); E_FAIL
// for a format glyph textures never have.
HRESULT ConvertCoverageToAlpha(const TextureLock& dest, const BitmapLock& src, std::int32_t gammaPercent);

// A drawing texture and its system-memory staging copy (or a dynamic one alone) in the first
// format of the fallback list the device can make.
HRESULT CreateGlyphTextures(D3DTexture*& defaultSlot, D3DTexture*& stagingSlot, std::uint32_t width,
                            std::uint32_t height, bool antialiased);

// The fixed advance of a monospaced font, 0 for a proportional one.
std::int32_t GetMonospaceWidth(GpFont& font);

// The outline metrics of a font; tmPitchAndFamily bit 0 (TMPF_FIXED_PITCH) marks a
// variable-pitch face, as the platform has it.
inline constexpr std::uint8_t TMPF_FIXED_PITCH = 0x01;
struct OutlineMetrics {
    rothmel::fonts::text_metrics_t tm;
    std::uint8_t tmPitchAndFamily = 0;
};
// The caller passes a copy; its lfHeight is negated first. Null when no face can be had.
std::shared_ptr<const OutlineMetrics> GetOutlineMetrics(LOGFONTW logfont);

// The first candidate whose face is installed (the last is never tested).
const FontEntry& PickInstalledFontFace(const std::vector<FontEntry>& candidates);

std::recursive_mutex& GetLazyGlobalLock();
