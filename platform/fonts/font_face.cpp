/*
 * Finds an installed font for a request, then measures text with it and draws it into a coverage
 * bitmap. StartRasteriser must have succeeded before face_t::Open, which asks fontconfig for a
 * file, opens it with FreeType, attaches a HarfBuzz shaper and works out the metrics. Measuring
 * and drawing both go through native_t::shape, so widths and glyph positions agree. Faces share
 * ownership of the FreeType library and keep working after StopRasteriser.
 */
#include "platform/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/codepage.h"
#include "platform/fonts/font_families.h"
#include "platform/fonts/fontconfig_access.h"
#include "platform/fonts/gp_status.h"

namespace rothmel::fonts {
namespace {

// One FreeType library; faces keep it alive, so stopping the rasteriser never pulls it from
// under a face still in use.
struct library_t {
    // Stays null when FT_Init_FreeType fails; FT_Done_FreeType then only returns an error.
    FT_Library handle = nullptr;
    ~library_t() { FT_Done_FreeType(handle); }
};

// Guards the CurrentLibrary pointer and the opening and closing of faces, which change the
// library's own list of faces. Shaping and drawing do not take it.
std::mutex& LibraryLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<library_t>& CurrentLibrary()
{
    static std::shared_ptr<library_t> library;
    return library;
}

// Measures first, then converts into a string of that size. The length is passed explicitly, so no
// terminator is counted. A failed conversion gives an empty string, which Open treats as a request
// without a family name.
std::string Utf8Of(const std::u16string& text)
{
    if (text.empty())
        return {};
    const int units = static_cast<int>(text.size());
    const int size = platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, out.data(), size, nullptr, nullptr);
    return out;
}

// The strings are copies, as fontconfig's own go away with the found pattern. Weight and slant are
// on fontconfig's scale, not OpenType's, and keep these defaults if the pattern lacks them.
struct match_t {
    std::string file;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    bool emboldened = false; // fontconfig asks for a synthetic bold
    bool sheared = false;    // fontconfig asks for a synthetic oblique
};

// The installed face fontconfig finds best for the request (its substitutes included).
bool MatchFace(const face_request_t& request, const std::string& family, match_t& match)
{
    // Held until return, so the configuration and both patterns are used under the lock.
    std::lock_guard guard(detail::FontConfigLock());
    FcConfig* config = detail::FontConfig();
    if (!config)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Converts to fontconfig's scale, for example 400 to 80 and 700 to 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(request.weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern: the
    // configuration's rules first, then defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
        return false;
    FcChar8* file = nullptr;
    FcChar8* foundFamily = nullptr;
    // Only the file name is essential; without it there is nothing to open and the match fails.
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        match.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
        if (FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) == FcResultMatch)
            match.family = reinterpret_cast<const char*>(foundFamily);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &match.weight);
        FcPatternGetInteger(found, FC_SLANT, 0, &match.slant);
        FcBool embolden = FcFalse;
        match.emboldened = FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
        FcMatrix* matrix = nullptr;
        // xy is the matrix's horizontal shear; a matrix that only scales leaves it 0 and does not
        // count as oblique.
        match.sheared = FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
    }
    FcPatternDestroy(found);
    return ok;
}

// Font units to pixels: 1300 units at em 16 with 2048 units per em are 10.16, giving 11 rounded up
// and 10 rounded to nearest.
std::int32_t Scaled(long units, float em, long unitsPerEm, bool roundUp)
{
    const double value = static_cast<double>(units) * em / static_cast<double>(unitsPerEm);
    return static_cast<std::int32_t>(roundUp ? std::ceil(value) : std::lround(value));
}

bool IsBlank(char16_t unit)
{
    return unit == u' ' || (unit >= 0x09 && unit <= 0x0D) || unit == 0xA0 || unit == 0x3000;
}

struct shaped_glyph_t {
    unsigned glyph;
    float x;
    float y;
};

}  // namespace

// Owns the face, its shaper and a share of the library. Members are destroyed after the
// destructor's body, so the library outlasts FT_Done_Face.
struct face_t::native_t {
    std::shared_ptr<library_t> library;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;

    ~native_t()
    {
        // The shaper holds its own reference to the face and lets it go first; the face is then
        // closed under the lock.
        if (shaper)
            hb_font_destroy(shaper);
        std::lock_guard guard(LibraryLock());
        if (face)
            FT_Done_Face(face);
    }

    // Glyphs of the shaped text with their pen positions (pixels); returns the advance.
    float shape(std::u16string_view text, std::vector<shaped_glyph_t>* glyphs) const
    {
        // Also covers measuring empty text, whose advance is 0.
        if (text.empty())
            return 0;
        hb_buffer_t* buffer = hb_buffer_create();
        const int length = static_cast<int>(text.size());
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()), length, 0, length);
        // Script and direction are guessed from the text, and the whole text is shaped as a single
        // segment.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
        float pen = 0;
        // Positions are in 1/64 pixel. Advances of 512 and 576 put the second glyph at 8 and
        // return 17. After shaping, codepoint holds a glyph index, and y is negated because
        // HarfBuzz counts upwards and the picture downwards. With null glyphs only the advance is
        // summed.
        for (unsigned i = 0; i < count; ++i) {
            if (glyphs)
                glyphs->push_back({info[i].codepoint, pen + position[i].x_offset / 64.0f,
                                   -position[i].y_offset / 64.0f});
            pen += position[i].x_advance / 64.0f;
        }
        hb_buffer_destroy(buffer);
        return pen;
    }
};

face_t::face_t() : native_(std::make_unique<native_t>()) {}

face_t::~face_t() = default;

// Returns null with the reason in status, or a ready face with gp_ok. On a late failure the
// half-built face cleans up after itself through native_t.
std::shared_ptr<face_t> face_t::Open(const face_request_t& request, int& status)
{
    std::shared_ptr<library_t> library;
    {
        std::lock_guard guard(LibraryLock());
        // This copy keeps the library alive for the rest of the call, even if StopRasteriser runs
        // meanwhile.
        library = CurrentLibrary();
    }
    if (!library) {
        status = gp_not_initialized;
        return nullptr;
    }
    if (request.pixelHeight <= 0) {
        status = gp_invalid_parameter;
        return nullptr;
    }
    const std::string wanted = Utf8Of(request.family);
    match_t match;
    if (!MatchFace(request, wanted, match)) {
        status = gp_font_family_not_found;
        return nullptr;
    }
    std::shared_ptr<face_t> made(new face_t());
    native_t& native = *made->native_;
    // Set before the face is opened, so that the face can never outlive its library.
    native.library = library;
    {
        std::lock_guard guard(LibraryLock());
        if (FT_New_Face(library->handle, match.file.c_str(), match.index, &native.face) != 0)
            native.face = nullptr;
    }
    // A width of 0 means the same as the height.
    if (!native.face || FT_Set_Pixel_Sizes(native.face, 0, static_cast<FT_UInt>(request.pixelHeight)) != 0) {
        status = gp_font_family_not_found;
        return nullptr;
    }
    // Must follow FT_Set_Pixel_Sizes, as the shaper takes its scale from the face's size when it
    // is created.
    native.shaper = hb_ft_font_create_referenced(native.face);
    made->family_ = match.family;
    // A request that names no family is never reported as substituted.
    made->substituted_ = !wanted.empty() && !family_installed(wanted);
    // Bold is synthesised only if asked for and not in the file: weight 700 matched to a regular
    // face sets it, matched to a real bold one does not, unless fontconfig itself asks for
    // emboldening.
    made->bold_ = request.weight >= 600 && (match.weight < FC_WEIGHT_DEMIBOLD || match.emboldened);
    made->oblique_ = request.italic && (match.slant == FC_SLANT_ROMAN || match.sheared);

    const FT_Face face = native.face;
    const float em = static_cast<float>(request.pixelHeight);
    // Scaled divides by this, so a face that reports 0 gets 2048 instead.
    const long unitsPerEm = face->units_per_EM != 0 ? face->units_per_EM : 2048;
    made->em_ = em;
    made->ascent_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    made->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    text_metrics_t& m = made->metrics_;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. Zero Windows heights are no use
    // either, so both cases take the face's general metrics.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m.ascent = Scaled(os2->usWinAscent, em, unitsPerEm, true);
        m.descent = Scaled(os2->usWinDescent, em, unitsPerEm, true);
        m.aveCharWidth = Scaled(os2->xAvgCharWidth, em, unitsPerEm, false);
    } else {
        m.ascent = Scaled(face->ascender, em, unitsPerEm, true);
        // The descender is negative below the baseline, hence the sign change.
        m.descent = Scaled(-face->descender, em, unitsPerEm, true);
        m.aveCharWidth = request.pixelHeight / 2;
    }
    m.height = m.ascent + m.descent;
    // The part of the height beyond the em: ascent 15 and descent 4 at pixelHeight 16 leave 3.
    m.internalLeading = std::max(m.height - request.pixelHeight, 0);
    m.maxCharWidth = Scaled(face->max_advance_width, em, unitsPerEm, false);
    m.fixedPitch = FT_IS_FIXED_WIDTH(face) != 0;
    status = gp_ok;
    return made;
}

float face_t::advance(std::u16string_view text) const { return native_->shape(text, nullptr); }

layout_box_t face_t::measure_string(std::u16string_view text) const
{
    // The extra third of an em is twice the sixth by which draw_string indents. At em 24 that is 8
    // pixels in all, and empty text still measures 8 wide and one line high.
    return {0, 0, advance(text) + em_ / 3.0f, lineHeight_};
}

layout_box_t face_t::measure_range(std::u16string_view text) const
{
    // Empty text counts as blank too, and gives a box of no size at the indented start.
    bool blank = true;
    for (char16_t unit : text)
        blank = blank && IsBlank(unit);
    if (blank)
        return {em_ / 6.0f, 0, 0, 0};
    return {em_ / 6.0f, 0, advance(text), lineHeight_};
}

bool face_t::draw_string(coverage_bitmap_t& target, std::u16string_view text, float x, float y, float layoutWidth,
                         float layoutHeight, render_mode_t mode) const
{
    std::vector<shaped_glyph_t> glyphs;
    native_->shape(text, &glyphs);
    // Without a positive width and height the text is limited only by the picture's edges, in ink.
    const bool clip = layoutWidth > 0 && layoutHeight > 0;
    const auto clipLeft = static_cast<std::int32_t>(std::floor(x));
    const auto clipTop = static_cast<std::int32_t>(std::floor(y));
    // Edges widen to whole pixels, right and bottom exclusive: x 2.5 with width 10 keeps columns 2
    // to 12.
    const auto clipRight = static_cast<std::int32_t>(std::ceil(x + layoutWidth));
    const auto clipBottom = static_cast<std::int32_t>(std::ceil(y + layoutHeight));
    // The same indent that measure_range reports as its left edge.
    const float penX = x + em_ / 6.0f;
    const float baseline = y + ascent_;
    const FT_Face face = native_->face;
    const bool mono = mode == render_mode_t::mono;
    bool ok = true;
    for (const shaped_glyph_t& glyph : glyphs) {
        // Embedded bitmaps are refused because the synthetic styles below need an outline. A glyph
        // that fails is skipped and turns the result false, while the others are still drawn.
        if (FT_Load_Glyph(face, glyph.glyph, FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL))) {
            ok = false;
            continue;
        }
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // The strength is 1/24 of the em in 1/64 pixels, so 1536 / 24 = 64, one pixel, at em
            // 24. It widens horizontally only, and the pen positions from shape stay as they were.
            if (bold_)
                FT_Outline_EmboldenXY(&slot->outline, FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24,
                                      0);
            if (oblique_) {
                // Entries are 16.16 fixed point: x gains about 0.21 of y, so a point 10 pixels
                // above the baseline moves about 2 to the right.
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL)) {
            ok = false;
            continue;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        const auto left = static_cast<std::int32_t>(std::lround(penX + glyph.x)) + slot->bitmap_left;
        // bitmap_top counts upwards from the baseline to the first row, so it is subtracted:
        // baseline 20 with bitmap_top 12 starts at row 8.
        const auto top = static_cast<std::int32_t>(std::lround(baseline + glyph.y)) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // Rows are pitch bytes apart, which may differ from the width because of padding.
            const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            const std::int32_t py = top + static_cast<std::int32_t>(row);
            if (clip && (py < clipTop || py >= clipBottom))
                continue;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const std::int32_t px = left + static_cast<std::int32_t>(column);
                if (clip && (px < clipLeft || px >= clipRight))
                    continue;
                std::uint8_t coverage = 0;
                // Mono bitmaps pack eight pixels to a byte, highest bit first: column 10 is byte
                // 1, mask 0x20.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    coverage = (line[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
                else
                    coverage = line[column];
                if (coverage != 0)
                    target.ink(px, py, coverage);
            }
        }
    }
    return ok;
}

int StartRasteriser()
{
    std::lock_guard guard(LibraryLock());
    // Starts are not counted: repeated ones succeed without effect, and one StopRasteriser ends
    // them all.
    if (CurrentLibrary())
        return gp_ok;
    auto library = std::make_shared<library_t>();
    if (FT_Init_FreeType(&library->handle) != 0) {
        library->handle = nullptr;
        return gp_generic_error;
    }
    CurrentLibrary() = std::move(library);
    return gp_ok;
}

void StopRasteriser()
{
    // Declared outside the locked block, so the library is released after the lock is. It is freed
    // here only if no face still shares it; a later start makes a new one.
    std::shared_ptr<library_t> last;
    {
        std::lock_guard guard(LibraryLock());
        last = std::move(CurrentLibrary());
        CurrentLibrary().reset();
    }
}

bool RasteriserStarted()
{
    // The answer holds only for the moment of the call, so Open takes its own copy of the pointer.
    std::lock_guard guard(LibraryLock());
    return CurrentLibrary() != nullptr;
}

}  // namespace rothmel::fonts
