// The picture records of the 2D widgets: the image table ("btImage", pictures by id) and the
// character-code table ("btChCode", the glyphs and kerning of image fonts). Glyph and kerning
// tables of a font are built on first use and kept for the process.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zentlib/data/table_records.h"

class D3DFont_UserIcon;

namespace rothmel::widget {

// Codes above this are refused: they would index a glyph vector of any size.
inline constexpr std::int32_t kLargestGlyphCode = 0xFFFF;

const imageinf_t* find_imageinf(std::int32_t id);

// The file of a record's picture (bounded by the 32-byte field): file kind 17, or file kind 5
// without the prefix for names that begin with "..\sprite\" in any letter case. Empty for an
// empty name.
std::u16string image_file_path(const imageinf_t& record);

// The icon sheet of an image record, its cells as wide as the record's picture (fallback_cell
// when that width is unusable); null, with a log line naming the user, when the record or its
// picture is missing.
std::shared_ptr<D3DFont_UserIcon> load_icon_sheet(std::int32_t image_id, std::int32_t fallback_cell, const char* user);

using glyph_table_t = std::vector<charcodeinf_entry_t>;  // by code; image_id 0 and advance 0 where missing
using kerning_table_t = std::map<std::uint16_t, std::map<std::uint16_t, float>>;

// Whether the glyph table holds an entry at that code.
bool has_glyph(const glyph_table_t& table, std::uint32_t code);

std::shared_ptr<const glyph_table_t> image_font_glyphs(std::int32_t fontId);
std::shared_ptr<const kerning_table_t> image_font_kerning(std::int32_t fontId);
// Forgets the built tables (the table files were replaced).
void forget_image_fonts();

}  // namespace rothmel::widget
