/*
 * Opens rasteriser faces for font descriptions and keeps what is costly to get again: the fonts,
 * their fixed widths, their outline metrics and one bitmap to draw into. Font and metric lookups
 * both open faces through one helper, which logs when another family is used instead. The caches
 * are keyed by the description, compared byte for byte except for what follows the face name's
 * terminator. Starting the rasteriser empties the font cache, and shutting down empties it
 * together with the bitmap before the rasteriser stops.
 */
#include "graphics/text/font_services.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "base/debug_log.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fonts/gp_status.h"

namespace {

// The rasteriser's start-up state.
struct rasteriser_state_t {
    bool started = false;
    std::mutex lock;
};

rasteriser_state_t& RasteriserState()
{
    static rasteriser_state_t state;
    return state;
}

std::size_t FaceNameLength(const LOGFONTW& logfont)
{
    std::size_t length = 0;
    // The bound matters for a name that fills the whole array and has no terminator.
    while (length < LF_FACESIZE && logfont.lfFaceName[length] != 0) {
        ++length;
    }
    return length;
}

// Five 32-bit fields and eight single bytes come before the name. The assertion guards the raw
// byte comparison and hash, which would otherwise take in padding or miss a field.
constexpr std::size_t kBytesBeforeFaceName = offsetof(LOGFONTW, lfFaceName);
static_assert(kBytesBeforeFaceName == 28);

// The font cache hashes the face name, quality, weight and height.
struct font_cache_hash_t {
    // Leaves out fields that equality does compare, such as the width. Descriptions differing only
    // there share a hash but stay separate entries, while equal ones always hash alike, as the map
    // requires.
    std::size_t operator()(const LOGFONTW& logfont) const
    {
        std::uint32_t hash = Fnv1a(logfont.lfFaceName, FaceNameLength(logfont) * 2);
        hash ^= logfont.lfQuality;
        hash ^= static_cast<std::uint32_t>(logfont.lfWeight);
        hash ^= static_cast<std::uint32_t>(logfont.lfHeight);
        return hash;
    }
};

// The monospace cache hashes every byte up to the end of the face name.
struct logfont_bytes_hash_t {
    std::size_t operator()(const LOGFONTW& logfont) const
    {
        return Fnv1a(&logfont, kBytesBeforeFaceName + FaceNameLength(logfont) * 2);
    }
};

struct logfont_equal_t {
    bool operator()(const LOGFONTW& a, const LOGFONTW& b) const { return LogfontEqual(a, b); }
};

struct font_cache_entry_t {
    GpFontPtr font;
    std::int32_t baselineOffset = 0;
    double lastUse = 0;
};

using font_cache_t = std::unordered_map<LOGFONTW, font_cache_entry_t, font_cache_hash_t, logfont_equal_t>;

font_cache_t& GpFontCache()
{
    static font_cache_t cache;
    return cache;
}

// Checked before an insertion and only when exceeded, so the cache can reach 33 entries.
constexpr std::size_t kFontCacheLimit = 32;

struct scratch_t {
    ScratchBitmap bitmap;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

scratch_t& Scratch()
{
    static scratch_t scratch;
    return scratch;
}

std::u16string FaceNameOf(const LOGFONTW& logfont)
{
    return std::u16string(logfont.lfFaceName, FaceNameLength(logfont));
}

std::u16string WideOfUtf8(const std::string& text)
{
    // The first call only counts the UTF-16 units, and the second fills a string of that size. A
    // count of zero or less yields an empty string.
    const int units = rothmel::platform::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                              nullptr, 0);
    std::u16string out(static_cast<std::size_t>(std::max(units, 0)), u'\0');
    if (units > 0) {
        rothmel::platform::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                               units);
    }
    return out;
}

// A face for a description with a positive or negative height, logging a substitution.
std::shared_ptr<rothmel::fonts::face_t> OpenFace(const LOGFONTW& logfont, int& status)
{
    rothmel::fonts::face_request_t request;
    request.family = FaceNameOf(logfont);
    // Takes the magnitude, as callers pass the height with either sign.
    request.pixelHeight = std::abs(logfont.lfHeight);
    request.weight = logfont.lfWeight;
    request.italic = logfont.lfItalic != 0;
    auto face = rothmel::fonts::face_t::Open(request, status);
    if (face && face->substituted()) {
        const std::u16string used = WideOfUtf8(face->family());
        DebugPrintfW(u"%s: face \"%s\" is not installed; using \"%s\"", u"GetGpFont", request.family.c_str(),
                     used.c_str());
    }
    return face;
}

} // namespace

namespace GDIPLUS {

bool Initialize()
{
    rasteriser_state_t& state = RasteriserState();
    std::lock_guard guard(state.lock);
    if (state.started) {
        return false;
    }
    const int status = rothmel::fonts::StartRasteriser();
    if (status != rothmel::fonts::gp_ok) {
        DebugPrintf("%s: %s", "GDIPLUS::Initialize", GpStatusName(status));
        // The started flag stays false here, so a later call tries again.
        return false;
    }
    state.started = true;
    // Fonts asked for before the start have no face: they are opened again on their next use.
    GpFontCache().clear();
    return true;
}

void Shutdown()
{
    rasteriser_state_t& state = RasteriserState();
    std::lock_guard guard(state.lock);
    // Cached faces and the scratch bitmap are let go while the rasteriser still runs.
    GpFontCache().clear();
    Scratch() = scratch_t{};
    if (state.started) {
        rothmel::fonts::StopRasteriser();
        state.started = false;
    }
}

} // namespace GDIPLUS

const char* GpStatusName(int status)
{
    // The position is the status number, so the order must not change: status 2 reads "Invalid
    // Parameter".
    static constexpr std::array<const char*, 22> names = {
        "Ok",
        "Generic Error",
        "Invalid Parameter",
        "Out Of Memory",
        "Object Busy",
        "Insufficient Buffer",
        "Not Implemented",
        "Win32 Error",
        "Wrong State",
        "Aborted",
        "File Not Found",
        "Value Overflow",
        "Access Denied",
        "Unknown Image Format",
        "Font Family Not Found",
        "Font Style Not Found",
        "Not True Type Font",
        "Unsupported Gdiplus Version",
        "Gdiplus Not Initialized",
        "Property Not Found",
        "Property Not Supported",
        "Profile Not Found",
    };
    if (status < 0 || static_cast<std::size_t>(status) >= names.size()) {
        return "Unknown Status";
    }
    return names[static_cast<std::size_t>(status)];
}

// Each byte is mixed in by xor and then multiplied, in that order. Passing an earlier result as
// the hash continues it over further data; a size of 0 returns it unchanged.
std::uint32_t Fnv1a(const void* data, std::size_t size, std::uint32_t hash)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

bool LogfontEqual(const LOGFONTW& a, const LOGFONTW& b)
{
    const std::size_t length = FaceNameLength(a);
    // Comparing the lengths first keeps the name comparison within both names and stops a name
    // from matching one it merely begins.
    return length == FaceNameLength(b) && std::memcmp(a.lfFaceName, b.lfFaceName, length * 2) == 0 &&
           std::memcmp(&a, &b, kBytesBeforeFaceName) == 0;
}

GpFontPtr GetGpFont(const LOGFONTW& logfont, std::int32_t& baselineOut)
{
    font_cache_t& cache = GpFontCache();
    // Drops the entry unused for longest, at most one per call and before the lookup. Callers
    // still holding that font keep it alive through their own pointer.
    if (cache.size() > kFontCacheLimit) {
        auto oldest = cache.begin();
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) {
                oldest = it;
            }
        }
        cache.erase(oldest);
    }
    // Indexing inserts an empty entry for an unknown description; the null font below is what
    // marks it as new.
    font_cache_entry_t& entry = cache[logfont];
    if (!entry.font) {
        auto font = std::make_shared<GpFont>();
        font->logfont = logfont;
        font->logfont.lfHeight = -std::abs(logfont.lfHeight);
        font->face = OpenFace(font->logfont, font->status);
        // A font whose face could not be opened is cached too, with its status, so the attempt is
        // not repeated on every call while the entry lasts.
        entry.font = font;
        entry.baselineOffset = 0;
        if (font->face) {
            const rothmel::fonts::text_metrics_t& tm = font->face->metrics();
            // With descent 4, height 16 and internal leading 3 this gives 4 - 2 - 3 = -1.
            entry.baselineOffset = tm.descent - tm.height / 8 - tm.internalLeading;
        }
    }
    entry.lastUse = GetElapsedSeconds();
    baselineOut = entry.baselineOffset;
    return entry.font;
}

std::size_t GpFontCacheSize() { return GpFontCache().size(); }

bool GpFontCacheHolds(const LOGFONTW& logfont) { return GpFontCache().count(logfont) != 0; }

ScratchBitmap AcquireScratchBitmap(std::int32_t width, std::int32_t height)
{
    scratch_t& scratch = Scratch();
    // The same bitmap goes to every caller whose size fits, and it is not cleared here, so earlier
    // drawing may still be on it.
    if (scratch.bitmap && scratch.width >= width && scratch.height >= height) {
        return scratch.bitmap;
    }
    // Neither side shrinks when the other one grows, so no earlier size stops fitting.
    const std::int32_t newWidth = std::max({(width + 3) / 4 * 4 + 32, 256, scratch.width});
    const std::int32_t newHeight = std::max({height + 32, 256, scratch.height});
    // The spare 32 texels save a new bitmap for each slightly larger glyph: width 301 is rounded
    // up to 304 and becomes 336, height 301 becomes 333. Nothing is copied over from the old
    // bitmap.
    scratch.bitmap = std::make_shared<rothmel::fonts::coverage_bitmap_t>(newWidth, newHeight);
    scratch.width = newWidth;
    scratch.height = newHeight;
    return scratch.bitmap;
}

std::int32_t GetMonospaceWidth(GpFont& font)
{
    if (!font.face) {
        font.status = rothmel::fonts::gp_invalid_parameter;
        return 0;
    }
    static std::unordered_map<LOGFONTW, std::int32_t, logfont_bytes_hash_t, logfont_equal_t> cache;
    const auto found = cache.find(font.logfont);
    if (found != cache.end()) {
        return found->second;
    }
    const rothmel::fonts::text_metrics_t& tm = font.face->metrics();
    // A difference of one pixel still counts as monospaced: average 8 and maximum 9 give 8, while
    // a maximum of 12 gives 0. A maximum below the average wraps to a huge unsigned value and also
    // gives 0.
    const auto spread = static_cast<std::uint32_t>(tm.maxCharWidth - tm.aveCharWidth);
    const std::int32_t width = spread <= 1 ? tm.aveCharWidth : 0;
    // The 0 of a proportional font is stored as well, so it is not worked out again.
    cache.emplace(font.logfont, width);
    return width;
}

// Remembers two results. The slot used last is tried first, then the other, and a miss overwrites
// the slot the index has moved to. After A in one slot and B in the other, asking for C replaces A
// and keeps B.
std::shared_ptr<const OutlineMetrics> GetOutlineMetrics(LOGFONTW logfont)
{
    struct slot_t {
        LOGFONTW logfont{};
        std::shared_ptr<const OutlineMetrics> metrics;
    };
    static std::array<slot_t, 2> slots;
    static unsigned index = 0;
    // Done before the search, because the slots store the negated height and would never match
    // otherwise.
    logfont.lfHeight = -logfont.lfHeight;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            index ^= 1u;
        }
        const slot_t& slot = slots[index];
        if (slot.metrics && LogfontEqual(slot.logfont, logfont)) {
            return slot.metrics;
        }
    }
    int status = 0;
    const auto face = OpenFace(logfont, status);
    if (!face) {
        // Failures are not remembered, so the next request tries to open the face again.
        return nullptr;
    }
    auto metrics = std::make_shared<OutlineMetrics>();
    metrics->tm = face->metrics();
    // The bit is set for variable pitch, the reverse of its name; CreateD3DFont relies on this
    // sense when it detects the pitch.
    metrics->tmPitchAndFamily = face->metrics().fixedPitch ? 0 : TMPF_FIXED_PITCH;
    slots[index] = {logfont, metrics};
    return metrics;
}

const FontEntry& PickInstalledFontFace(const std::vector<FontEntry>& candidates)
{
    return FirstInstalledFont(candidates);
}

std::recursive_mutex& GetLazyGlobalLock()
{
    // Built by the first call; the language guarantees a single construction even when several
    // threads arrive together.
    static std::recursive_mutex lock;
    return lock;
}
