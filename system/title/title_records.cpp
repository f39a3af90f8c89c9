/*
 * Decodes title data held in memory. ParseRecords walks a file in steps of one record size and
 * hands each whole record to ParseItem or ParseAnimation, which read little-endian fields at fixed
 * byte offsets, so struct padding and the machine's byte order play no part. The name check at the
 * end is separate and works on text alone.
 */
#include "system/title/title_records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/byte_order.h"
#include "system/title/ease_curves.h"

namespace {

using rothmel::platform::LoadLittleEndian;

constexpr std::size_t kNameBytes = 32;

// Does no bounds check: ParseRecords passes whole records only, and the last item field, at 248,
// ends exactly at byte 252.
std::int32_t I32(const std::uint8_t* record, std::size_t offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittleEndian(record + offset, 4)));
}

// Keeps the bit pattern, so NaN and infinity come through and are left for ParseAnimation to
// catch.
float F32(const std::uint8_t* record, std::size_t offset)
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(LoadLittleEndian(record + offset, 4)));
}

// A name field; "*" at its start means none.
std::string NameField(const std::uint8_t* record, std::size_t offset)
{
    std::string text = FixedFieldText({record + offset, kNameBytes});
    if (!text.empty() && text.front() == '*') text.clear();
    return text;
}

TitleItemRecord ParseItem(const std::uint8_t* r)
{
    TitleItemRecord item;
    item.id = I32(r, 0);
    // The names stand at 4, 36 and 68, the origin pairs at 148, 156 and 164.
    for (std::size_t s = 0; s < 3; ++s) {
        item.pictures[s] = NameField(r, 4 + kNameBytes * s);
        item.picture_origin[s] = {I32(r, 148 + 8 * s), I32(r, 152 + 8 * s)};
    }
    item.layer = I32(r, 100);
    item.flags = I32(r, 104);
    item.count_a = I32(r, 108);
    item.count_b = I32(r, 112);
    item.most_cells = I32(r, 116);
    item.arrangement = I32(r, 120);
    item.cell_width = I32(r, 124);
    item.cell_height = I32(r, 128);
    item.step_x = I32(r, 132);
    item.step_y = I32(r, 136);
    item.x = I32(r, 140);
    item.y = I32(r, 144);
    item.script = NameField(r, 172);
    // A blank field is treated like "*", so the item's script is never empty.
    if (item.script.empty()) item.script = "title";
    item.label = NameField(r, 204);
    item.left_result = I32(r, 236);
    item.right_result = I32(r, 240);
    item.gating = I32(r, 244);
    item.page_filter = I32(r, 248);
    return item;
}

TitleAnimation ParseAnimation(const std::uint8_t* r)
{
    TitleAnimation animation;
    animation.id = I32(r, 0);
    animation.state_mask = static_cast<std::uint32_t>(I32(r, 4));
    animation.start = F32(r, 8);
    animation.duration = F32(r, 12);
    animation.current = F32(r, 16);
    animation.kind = I32(r, 20);
    animation.curve = I32(r, 24);
    animation.reverse = I32(r, 28);
    for (std::size_t k = 0; k < 4; ++k) animation.parameters[k] = F32(r, 32 + 4 * k);
    // All seven floats are tested, as one NaN would spread through later arithmetic.
    const bool finite = std::isfinite(animation.start) && std::isfinite(animation.duration) &&
                        std::isfinite(animation.current) &&
                        std::all_of(animation.parameters.begin(), animation.parameters.end(),
                                    [](float v) { return std::isfinite(v); });
    if (!finite || FindEaseCurve(animation.curve) == nullptr) animation.duration = 0.0f;
    return animation;
}

template <class Record, class Parse>
std::vector<Record> ParseRecords(std::span<const std::uint8_t> file, std::size_t size, Parse parse)
{
    std::vector<Record> records;
    records.reserve(file.size() / size);
    // A file of 600 bytes gives item records at 0 and 252; the last 96 bytes are too few for a
    // third.
    for (std::size_t offset = 0; offset + size <= file.size(); offset += size) records.push_back(parse(file.data() + offset));
    return records;
}

}  // namespace

std::string FixedFieldText(std::span<const std::uint8_t> field)
{
    // Without a NUL the search stops at the field's end, so a name filling all 32 bytes is kept
    // whole.
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

std::vector<TitleItemRecord> ParseTitleItemRecords(std::span<const std::uint8_t> file)
{
    return ParseRecords<TitleItemRecord>(file, kTitleItemRecordBytes, ParseItem);
}

std::vector<TitleAnimation> ParseTitleAnimations(std::span<const std::uint8_t> file)
{
    return ParseRecords<TitleAnimation>(file, kTitleAnimationBytes, ParseAnimation);
}

bool DataNameStaysInside(std::string_view name)
{
    // An empty name passes, so callers that need a name must test for that themselves.
    if (name.empty()) return true;
    if (name.front() == '\\' || name.front() == '/' || name.find(':') != std::string_view::npos) return false;
    // Splits at both kinds of separator and compares whole steps: "a/../b" is refused, "a..b"
    // passes.
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}
