/*
 * Looks up pictures by id, turns a picture record into a file name or an icon sheet, and builds
 * the glyph and kerning tables of image fonts. Both font tables come from the same records: an
 * entry with code -1 is a kerning pair and other entries are glyphs, so each builder skips what
 * the other takes. Built tables sit in one mutex-guarded cache and are handed out as shared
 * pointers. Records are found by binary search, so btImage and btChCode must be sorted by id.
 */
#include "ui/image_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>

#include "base/debug_log.h"
#include "graphics/text/user_icon.h"
#include "base/file_names.h"
#include "base/string_cast.h"
#include "zentlib/data/tables.h"

namespace rothmel::widget {
namespace {

constexpr std::string_view kSpritePrefix = "..\\sprite\\";
constexpr std::int32_t kPictureKind = 17;
constexpr std::int32_t kSpriteKind = 5;

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

// Several records may share a font id, so the result is a range, empty when the font has none.
// equal_range compares record with id and id with record; the type test on a picks the matching
// form.
std::pair<const charcodeinf_t*, const charcodeinf_t*> font_records(std::int32_t fontId)
{
    const charcodeinf_t* first = tables::btChCode.begin();
    const charcodeinf_t* last = tables::btChCode.end();
    return std::equal_range(first, last, fontId, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::int32_t>) {
            return a < b.id;
        } else {
            return a.id < b;
        }
    });
}

bool is_kerning(const charcodeinf_entry_t& entry)
{
    return entry.code == -1;
}

charcodeinf_kerning_t as_kerning(const charcodeinf_entry_t& entry)
{
    charcodeinf_kerning_t pair;
    // A kerning pair lies over the bytes of a glyph entry; copying them avoids reading one type
    // through a pointer to another.
    std::memcpy(&pair, &entry, sizeof pair);
    return pair;
}

struct font_cache_t {
    std::mutex mutex;
    std::map<std::int32_t, std::shared_ptr<const glyph_table_t>> glyphs;
    std::map<std::int32_t, std::shared_ptr<const kerning_table_t>> kerning;
};

font_cache_t& cache()
{
    static font_cache_t instance;
    return instance;
}

std::shared_ptr<const glyph_table_t> build_glyphs(std::int32_t fontId)
{
    auto table = std::make_shared<glyph_table_t>();
    const auto [first, last] = font_records(fontId);
    for (const charcodeinf_t* record = first; record != last; ++record) {
        for (const charcodeinf_entry_t& entry : record->entries) {
            if (is_kerning(entry)) continue;
            if (entry.code < 0 || entry.code > kLargestGlyphCode) {
                DebugPrintf("btChCode: font %d: glyph code %d out of range, skipped", fontId, entry.code);
                continue;
            }
            const auto index = static_cast<std::size_t>(entry.code);
            // Grows the table just far enough: code 65 in an empty table makes 66 entries, the
            // first 65 zeroed. A code listed twice keeps the later entry.
            if (table->size() <= index) table->resize(index + 1, charcodeinf_entry_t{});
            (*table)[index] = entry;
        }
    }
    return table;
}

std::shared_ptr<const kerning_table_t> build_kerning(std::int32_t fontId)
{
    auto table = std::make_shared<kerning_table_t>();
    const auto [first, last] = font_records(fontId);
    for (const charcodeinf_t* record = first; record != last; ++record) {
        for (const charcodeinf_entry_t& entry : record->entries) {
            if (!is_kerning(entry)) continue;
            const charcodeinf_kerning_t pair = as_kerning(entry);
            if (pair.first == 0 && pair.second == 0) continue;
            (*table)[pair.first][pair.second] = pair.adjustment;
        }
    }
    return table;
}

template <class Table>
std::shared_ptr<const Table> cached(std::map<std::int32_t, std::shared_ptr<const Table>>& slots, std::int32_t fontId,
                                    std::shared_ptr<const Table> (*build)(std::int32_t))
{
    // Held during the build too, so two threads asking for one font do not both build it. A font
    // without records gets an empty table, which is not null and so is not built again.
    std::lock_guard lock(cache().mutex);
    auto& slot = slots[fontId];
    if (!slot) slot = build(fontId);
    return slot;
}

}  // namespace

const imageinf_t* find_imageinf(std::int32_t id)
{
    const imageinf_t* first = tables::btImage.begin();
    const imageinf_t* last = tables::btImage.end();
    const imageinf_t* found =
        std::lower_bound(first, last, id, [](const imageinf_t& record, std::int32_t key) { return record.id < key; });
    return found != last && found->id == id ? found : nullptr;
}

std::u16string image_file_path(const imageinf_t& record)
{
    // A name that fills the field may have no terminator, so strnlen stops at the field's end.
    const std::string_view name(record.file_name, strnlen(record.file_name, sizeof record.file_name));
    if (name.empty()) return {};
    const bool sprite = starts_with_ignoring_case(name, kSpritePrefix);
    const std::string_view rest = sprite ? name.substr(kSpritePrefix.size()) : name;
    const auto wide = string_cast<char16_t, std::u16string>(rest.data(), static_cast<std::int32_t>(rest.size()));
    return CreateFileName(sprite ? kSpriteKind : kPictureKind, wide.c_str());
}

bool has_glyph(const glyph_table_t& table, std::uint32_t code)
{
    // Only the size is tested: a gap below the largest code also answers true and yields a zeroed
    // entry.
    return code < table.size();
}

std::shared_ptr<const glyph_table_t> image_font_glyphs(std::int32_t fontId)
{
    return cached(cache().glyphs, fontId, &build_glyphs);
}

std::shared_ptr<const kerning_table_t> image_font_kerning(std::int32_t fontId)
{
    return cached(cache().kerning, fontId, &build_kerning);
}

void forget_image_fonts()
{
    // Callers that still hold a table keep it alive; only later requests build a new one.
    std::lock_guard lock(cache().mutex);
    cache().glyphs.clear();
    cache().kerning.clear();
}

std::shared_ptr<D3DFont_UserIcon> load_icon_sheet(std::int32_t image_id, std::int32_t fallback_cell, const char* user)
{
    const imageinf_t* record = find_imageinf(image_id);
    if (record == nullptr) {
        DebugPrintf("%s: image %d is missing; its icons draw nothing", user, image_id);
        return nullptr;
    }
    const float width = record->x1 - record->x0;
    // The width must be finite before it is cast. 24.8 gives cells of 24; 0.5, a negative width or
    // NaN gives fallback_cell.
    const std::int32_t cell = std::isfinite(width) && width >= 1.0f ? static_cast<std::int32_t>(width) : fallback_cell;
    auto sheet = std::make_shared<D3DFont_UserIcon>();
    sheet->Load(image_file_path(*record).c_str(), cell);
    return sheet->texture != nullptr ? sheet : nullptr;
}

}  // namespace rothmel::widget
