/*
 * Turns a slot's record and picture file into a panel ready to draw, then paints it.
 * BuildSlotPanel does the slow work once: it formats the texts and has LoadSlotThumbnail strip the
 * tag from the bitmap and create a texture. DrawSlotPanel works from that stored result and the
 * shared menu pictures and reads no files, so it suits drawing every frame. A panel with an empty
 * number text stands for no slot and is not drawn. Positions follow from the cell's size, so the
 * same code draws a panel in the grid and one being dragged.
 */
#include "system/menus/slot_panel.h"

#include <algorithm>
#include <cmath>

#include "base/file_names.h"
#include "base/language_tag.h"
#include "base/message_table.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/text/d3d_font.h"
#include "platform/byte_order.h"
#include "system/menus/menu_texts.h"
#include "system/saves/caption_text.h"
#include "system/saves/save_game.h"
#include "system/saves/slot_time_text.h"
#include "system/saves/snapshot_picture.h"

namespace rothmel::sysmenu {
namespace {

constexpr std::int32_t kPictureKind = 17;
constexpr std::uint32_t kEmptySlotText = 22;
constexpr std::uint32_t kAutoLabel = 24;
constexpr std::uint32_t kInterruptLabel = 25;
constexpr std::uint32_t kQuickLabel = 26;
constexpr std::uint32_t kNewLabel = 27;
constexpr std::size_t kPixelOffsetField = 10;
constexpr D3DCOLOR kTextColour = 0xFFFFFFFF;
constexpr D3DCOLOR kLabelColour = 0xFFFFFF80;
constexpr D3DCOLOR kDateColour = 0xFFC0FFC0;
constexpr D3DCOLOR kDimmedColour = 0xFF808080;
// Thumbnails are drawn smaller than the screen they were taken of.
constexpr std::int32_t kThumbnailMipLevels = 3;


// Kinds without a label of their own give an empty text, which leaves the number alone on the
// panel's first line.
std::u16string LabelOf(std::int16_t kind)
{
    switch (kind) {
    case kAutoSlot: return SaveLoadText(kAutoLabel);
    case kInterruptSlot: return SaveLoadText(kInterruptLabel);
    case kQuickSlot: return SaveLoadText(kQuickLabel);
    case kNewestSlot: return SaveLoadText(kNewLabel);
    default: return {};
    }
}

// Filled from the last digit backwards: slot 6 becomes 7 and gives 007, slot 41 gives 042. Just
// three digits are kept, so a number of 1000 would read 000.
std::u16string NumberText(int slot)
{
    std::u16string text = u"000";
    int value = slot + 1;
    for (int i = 2; i >= 0; --i, value /= 10) text[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + value % 10);
    return text;
}

// The bitmap without its tag block, its pixel offset lowered to match.
std::vector<std::uint8_t> WithoutTag(std::vector<std::uint8_t> picture, std::size_t offset)
{
    picture.erase(picture.begin() + static_cast<std::ptrdiff_t>(offset),
                  picture.begin() + static_cast<std::ptrdiff_t>(offset + saves::snapshot_tag_size));
    // The field holds the distance from the start of the file to the pixels. They have moved
    // forward by the tag's size, so a loader using the old value would start reading too late.
    const std::uint32_t pixels = platform::LoadU32(picture.data() + kPixelOffsetField);
    platform::StoreU32(picture.data() + kPixelOffsetField, pixels - static_cast<std::uint32_t>(saves::snapshot_tag_size));
    return picture;
}

bool IsSixteenBitFormat(D3DFORMAT format)
{
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

// Thumbnails need no alpha: a 16-bit screen takes them in 16 bits, any other in 24, and the
// picture's own format is the last resort.
std::vector<D3DFORMAT> ThumbnailFormats()
{
    std::vector<D3DFORMAT> formats;
    if (d3dApplication != nullptr && IsSixteenBitFormat(d3dApplication->presentParams.BackBufferFormat))
        formats.push_back(D3DFMT_X1R5G5B5);
    formats.push_back(D3DFMT_R8G8B8);
    formats.push_back(D3DFMT_UNKNOWN);
    return formats;
}

// Lowers the global mip level count for its own lifetime and puts the old value back on every way
// out of the scope. Copying is barred because a second object would restore the value twice.
class thumbnail_mip_levels_t {
public:
    thumbnail_mip_levels_t() : saved_(D3D_TextureMipLevels) { D3D_TextureMipLevels = kThumbnailMipLevels; }
    ~thumbnail_mip_levels_t() { D3D_TextureMipLevels = saved_; }
    thumbnail_mip_levels_t(const thumbnail_mip_levels_t&) = delete;
    thumbnail_mip_levels_t& operator=(const thumbnail_mip_levels_t&) = delete;

private:
    std::int32_t saved_;
};

// The width a line of the panel's text has for its text, right of `left`.
float LineWidth(const menu2::CMenu2Item::SDrawParam& cell, float left) { return cell.x + cell.width - left - 4; }

// The shared font measures unscaled, so the result is multiplied by the font's horizontal scale:
// 200 at a scale of 0.5 is 100. The font and its shared part must not be null.
float DrawnWidth(D3DFont* font, std::u16string_view text)
{
    TextSize size;
    font->shared->MeasureText(size, text.data(), text.data() + text.size(), font->drawFlags, nullptr,
                              font->iconSet.get());
    return static_cast<float>(size.width) * font->scaleX;
}

void DrawLine(const menu2::CMenu2Item::SDrawParam& cell, D3DFont* font, float left, float top, float height,
              const std::u16string& text, D3DCOLOR colour)
{
    if (text.empty() || font == nullptr) return;
    // A copy of the cell narrowed to one line, so the other draw settings carry over unchanged.
    menu2::CMenu2Item::SDrawParam line = cell;
    line.x = left;
    line.y = top;
    line.width = LineWidth(cell, left);
    line.height = height;
    // The mask keeps just the alpha byte of the shade, which makes that colour black at the
    // shade's opacity.
    menu2::DrawItemText(line, font, colour, menu2::CMenu2Item::Shade(colour) & 0xFF000000u, nullptr, text.c_str(),
                        static_cast<std::int32_t>(text.size()));
}

}  // namespace

// Returns null when the name resolves to no path or loading fails, so callers must cope with a
// missing picture. The managed pool lets Direct3D restore the texture after a device reset.
std::shared_ptr<D3DTexture> LoadMenuPicture(const char16_t* name)
{
    const std::u16string path = CreateFileName(kPictureKind, name);
    D3DTexture* texture = nullptr;
    if (path.empty() || FAILED(D3D_LoadTexture(&texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)) ||
        texture == nullptr)
        return nullptr;
    return std::shared_ptr<D3DTexture>(texture, smart_ptr::releaser_t{});
}

// Gives an empty result when the snapshot cannot be read, is too small or has no tag. The size is
// checked before the tag search and the cut that follows.
slot_thumbnail_t LoadSlotThumbnail(const std::u16string& picturePath, int slot, std::uint32_t codePage)
{
    slot_thumbnail_t thumbnail;
    const std::optional<saves::slot_snapshot_t> snapshot = saves::Slots().ReadSnapshotAt(picturePath, slot, codePage);
    if (!snapshot || snapshot->picture.size() < saves::snapshot_minimum_size) return thumbnail;
    const std::optional<saves::snapshot_tag_found_t> found = saves::FindSnapshotTag(snapshot->picture);
    if (!found) return thumbnail;
    // Set before the texture is attempted, so the caption and flag survive even if every format
    // fails.
    thumbnail.caption = snapshot->tag.caption;
    thumbnail.flag = (snapshot->tag.flags & 1u) != 0;
    const std::vector<std::uint8_t> bitmap = WithoutTag(snapshot->picture, found->offset);
    // Must be a named local: a temporary would restore the global count at the end of this
    // statement, before the textures are created.
    const thumbnail_mip_levels_t mipLevels;
    for (const D3DFORMAT format : ThumbnailFormats()) {
        D3DTexture* texture = nullptr;
        if (SUCCEEDED(D3D_CreateTextureFromMemory(bitmap.data(), static_cast<std::uint32_t>(bitmap.size()), &texture,
                                                  format)) &&
            texture != nullptr) {
            thumbnail.texture = std::shared_ptr<D3DTexture>(texture, smart_ptr::releaser_t{});
            break;
        }
    }
    return thumbnail;
}

// Cuts from the end until the text fits, measuring anew after each cut. With characters 30 wide
// and a width of 100, five shrink to three: 150, 120, 90. If not even one fits, the result is
// empty.
std::u16string FitCaptionToWidth(std::u16string caption, float width,
                                 const std::function<float(std::u16string_view)>& measure)
{
    while (!caption.empty() && measure(caption) > width) {
        // A low surrogate preceded by a high one is a single character in UTF-16; removing just
        // one half would leave an invalid text.
        const bool pair = caption.size() >= 2 && caption.back() >= 0xDC00 && caption.back() <= 0xDFFF &&
                          caption[caption.size() - 2] >= 0xD800 && caption[caption.size() - 2] <= 0xDBFF;
        caption.resize(caption.size() - (pair ? 2 : 1));
    }
    return caption;
}

// FitSnapshotSize adjusts both sizes in place, and the result is centred in the picture. If it
// turned 1024 by 768 into 1024 by 576, the source would run from row 96 to row 672.
thumbnail_source_t ThumbnailSource(std::uint32_t width, std::uint32_t height)
{
    std::int32_t shownWidth = static_cast<std::int32_t>(width);
    std::int32_t shownHeight = static_cast<std::int32_t>(height);
    saves::FitSnapshotSize(shownWidth, shownHeight);
    const float left = (static_cast<float>(width) - static_cast<float>(shownWidth)) / 2;
    const float top = (static_cast<float>(height) - static_cast<float>(shownHeight)) / 2;
    return {left, top, left + static_cast<float>(shownWidth), top + static_cast<float>(shownHeight)};
}

std::u16string CaptionOf(const save_header_t& header)
{
    // Copies the whole array first because a caption that fills it has no terminator; the text is
    // then cut at the first null, if there is one.
    std::u16string caption(header.caption, std::size(header.caption));
    const std::size_t end = caption.find(u'\0');
    if (end != std::u16string::npos) caption.resize(end);
    return caption;
}

slot_panel_t BuildSlotPanel(int slot, std::int16_t kind, const saves::slot_record_t& record, bool exists, bool enabled,
                            const std::u16string& picturePath, std::uint32_t codePage)
{
    slot_panel_t panel;
    panel.slot = slot;
    panel.kind = kind;
    // Leaves number_text empty, which DrawSlotPanel takes as the sign to draw nothing. Grid places
    // past the last slot therefore stay blank.
    if (slot >= saves::slot_count) return panel;
    panel.exists = exists;
    panel.enabled = enabled;
    panel.dim = enabled ? 0 : 16;
    panel.number_text = NumberText(slot);
    panel.label = LabelOf(kind);
    if (exists) {
        // The header caption is shown on the panel; the one from the picture's tag is kept apart
        // in snapshot_caption.
        panel.caption = saves::CaptionDisplayText(CaptionOf(record.header));
        panel.date_text = saves::SlotTimeText(record.time, CurrentLanguageTag());
        slot_thumbnail_t thumbnail = LoadSlotThumbnail(picturePath, slot, codePage);
        panel.thumbnail = std::move(thumbnail.texture);
        panel.snapshot_caption = std::move(thumbnail.caption);
        panel.snapshot_flag = thumbnail.flag;
    } else {
        // Separates a slot whose save could not be read from one that is empty; neither gets a
        // date or a thumbnail.
        panel.caption = SaveLoadText(record.unreadable ? saves::unreadable_slot_message : kEmptySlotText);
    }
    return panel;
}

// The picture sits at the left in 16:9 and three equal text lines at its right. In a cell 98 high
// the picture is 90 high and 160 wide, and each line gets 30.
void DrawSlotPanel(const slot_panel_t& panel, const menu2::CMenu2Item::SDrawParam& cell, D3DFont* font,
                   const panel_pictures_t& pictures)
{
    if (panel.number_text.empty()) return;
    const float margin = 4;
    const float thumbHeight = std::max(0.0f, cell.height - 2 * margin);
    const float thumbWidth = std::round(thumbHeight * 16 / 9);
    const D3DCOLOR tint = panel.dim != 0 ? kDimmedColour : kTextColour;
    // An empty slot, or one whose picture failed to load, falls back to the shared placeholder; if
    // that is null too, the space stays blank and the text does not shift.
    D3DTexture* thumbnail = panel.thumbnail ? panel.thumbnail.get() : pictures.empty_thumbnail.get();
    if (thumbnail != nullptr) {
        const D3DRECTF area{cell.x + margin, cell.y + margin, cell.x + margin + thumbWidth, cell.y + margin + thumbHeight};
        // A picture whose size is not known yet (loaded on first use) is shown whole.
        const thumbnail_source_t shown = ThumbnailSource(thumbnail->imageWidth, thumbnail->imageHeight);
        const D3DRECTF source{shown.left, shown.top, shown.right, shown.bottom};
        D3D_DrawTexture(thumbnail, area, thumbnail->imageWidth != 0 && thumbnail->imageHeight != 0 ? &source : nullptr,
                        tint, 0);
    }
    // Laid over the thumbnail's top left corner, so it has to be drawn after it. The mark keeps
    // its full colour even on a dimmed panel.
    D3DTexture* mark = panel.kind == kQuickSlot ? pictures.quick.get() : panel.kind == kNewestSlot ? pictures.fresh.get() : nullptr;
    if (mark != nullptr) {
        const float side = std::round(thumbHeight / 3);
        const D3DRECTF area{cell.x + margin, cell.y + margin, cell.x + margin + side * 2, cell.y + margin + side};
        D3D_DrawTexture(mark, area, nullptr, kTextColour, 0);
    }
    const float left = cell.x + 2 * margin + thumbWidth;
    const float line = (cell.height - 2 * margin) / 3;
    const D3DCOLOR text = panel.dim != 0 ? kDimmedColour : kTextColour;
    DrawLine(cell, font, left, cell.y + margin, line, panel.number_text + u"  " + panel.label,
             panel.dim != 0 ? kDimmedColour : kLabelColour);
    // Measuring dereferences the shared font, so the caption is skipped without it. It is fitted
    // here and not when the panel is built, because the room depends on the cell and the font.
    if (font != nullptr && font->shared) {
        const std::u16string caption = FitCaptionToWidth(
            panel.caption, LineWidth(cell, left), [font](std::u16string_view shown) { return DrawnWidth(font, shown); });
        DrawLine(cell, font, left, cell.y + margin + line, line, caption, text);
    }
    DrawLine(cell, font, left, cell.y + margin + 2 * line, line, panel.date_text, panel.dim != 0 ? kDimmedColour : kDateColour);
}

// Hovering changes the tint alone; the picture fills the same area either way.
void DrawBin(D3DTexture* bin, const D3DRECTF& area, bool hovered)
{
    D3D_DrawTexture(bin, area, nullptr, hovered ? kBinHoverTint : kTextColour, 0);
}

}  // namespace rothmel::sysmenu
