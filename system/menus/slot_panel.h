// One slot as a panel of the save and load pages: number, label, caption, date and a thumbnail
// of the screen at saving time (read through the saves' checked picture reader; a picture that
// does not check shows the empty thumbnail).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "system/saves/slot_directory.h"
#include "ui/grid_menu.h"

class D3DTexture;

namespace rothmel::sysmenu {

enum slot_kind_t : std::int16_t { kNormalSlot = 1, kAutoSlot = 2, kInterruptSlot = 3, kQuickSlot = 4, kNewestSlot = 5 };

struct slot_panel_t {
    bool exists = false;
    bool enabled = false;
    std::int16_t kind = kNormalSlot;
    int slot = 0;
    std::u16string number_text;
    std::u16string caption;
    std::u16string label;
    std::u16string date_text;
    std::shared_ptr<D3DTexture> thumbnail;
    // What the scene's capture wrote into the thumbnail's tag.
    std::u16string snapshot_caption;
    bool snapshot_flag = false;
    int dim = 0;
};

// The panel's texts and the thumbnail of the slot's picture file (an older tag's caption read in
// the menu's code page); slots above 110 stay empty frames.
slot_panel_t BuildSlotPanel(int slot, std::int16_t kind, const saves::slot_record_t& record, bool exists, bool enabled,
                            const std::u16string& picturePath, std::uint32_t codePage);
// The caption a save's header holds, up to its first NUL.
std::u16string CaptionOf(const save_header_t& header);
// The slot's checked snapshot: its tag's caption and flag, and the picture as a texture (null
// when there is no picture, it does not check or no texture can be made of it).
struct slot_thumbnail_t {
    std::shared_ptr<D3DTexture> texture;
    std::u16string caption;
    bool flag = false;
};
slot_thumbnail_t LoadSlotThumbnail(const std::u16string& picturePath, int slot, std::uint32_t codePage);
// A caption cut from its end, one character at a time (a surrogate pair as one), until `measure`
// gives it a width within `width`; nothing may be left.
std::u16string FitCaptionToWidth(std::u16string caption, float width,
                                 const std::function<float(std::u16string_view)>& measure);
// The part of a thumbnail picture of that size that is shown: the picture limited to the
// 1280:720 frame, centred in it.
struct thumbnail_source_t {
    float left, top, right, bottom;
};
thumbnail_source_t ThumbnailSource(std::uint32_t width, std::uint32_t height);
// A picture by name ("bmp\NAME"); null when missing.
std::shared_ptr<D3DTexture> LoadMenuPicture(const char16_t* name);

struct panel_pictures_t {
    std::shared_ptr<D3DTexture> empty_thumbnail;
    std::shared_ptr<D3DTexture> quick;
    std::shared_ptr<D3DTexture> fresh;
};
void DrawSlotPanel(const slot_panel_t& panel, const menu2::CMenu2Item::SDrawParam& cell, D3DFont* font,
                   const panel_pictures_t& pictures);
// The delete bin at its place, lit while a dragged panel hovers over it.
inline constexpr D3DCOLOR kBinHoverTint = 0xFFFF8080;
void DrawBin(D3DTexture* bin, const D3DRECTF& area, bool hovered);

}  // namespace rothmel::sysmenu
