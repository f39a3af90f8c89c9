// The frame menu: a vertical list of text items in a five-picture frame, with scroll marks, a
// glowing cursor and an optional blur behind it. It is not a registry widget: every open menu is
// in one global list, one of them is active and takes the keys, the pad and the mouse, and the
// owner learns everything through one callback that receives numbered codes.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/process.h"
#include "base/fonts_by_language.h"
#include "graphics/device/texture.h"
#include "graphics/text/d3d_font.h"

namespace rothmel::frame_menu {

// Item flags.
inline constexpr std::uint32_t kItemCentred = 0x4;
inline constexpr std::uint32_t kItemDisabled = 0x8;      // the cursor skips it
inline constexpr std::uint32_t kItemNotDecidable = 0x10;
inline constexpr std::uint32_t kItemRight = 0x20;

// Menu flags.
inline constexpr std::uint32_t kDrawn = 0x1;
inline constexpr std::uint32_t kInactive = 0x2;
inline constexpr std::uint32_t kFinished = 0x4;
inline constexpr std::uint32_t kFreeScroll = 0x8;
inline constexpr std::uint32_t kNoMarks = 0x10;
inline constexpr std::uint32_t kNoThumb = 0x20;
inline constexpr std::uint32_t kWrap = 0x40;
inline constexpr std::uint32_t kExclusive = 0x80;
inline constexpr std::uint32_t kNoEdges = 0x100;
inline constexpr std::uint32_t kNoFill = 0x200;
inline constexpr std::uint32_t kWarpPointer = 0x400;
inline constexpr std::uint32_t kKeepReleaseLatch = 0x800;
inline constexpr std::uint32_t kWarpByKeys = 0x2000;
inline constexpr std::uint32_t kPageMode = 0x4000;
inline constexpr std::uint32_t kHidden = 0x8000;
inline constexpr std::uint32_t kBlurWanted = 0x20000;
inline constexpr std::uint32_t kBlurActive = 0x40000;

inline constexpr std::int32_t kCentred = static_cast<std::int32_t>(0x80000000u);
inline constexpr std::int32_t kAutomatic = static_cast<std::int32_t>(0x80000000u);

// Callback codes.
enum menu_code : int {
    kOpen = 0,
    kDecide = 1,
    kCancel = 2,
    kMouseOverItems = 3,
    kMouseOverMark = 4,
    kPageUp = 5,
    kPageDown = 6,
    kLeft = 7,
    kRight = 8,
    kUp = 9,
    kDown = 10,
    kMarkUp = 11,
    kMarkDown = 12,
    kWheel = 13,
    kCursorChanged = 14,
    kBeforeDraw = 15,
    kDrawItem = 16,
    kTick = 17,
    kAfterDraw = 18,
    kDestroyed = 20,
    kLosingActivation = 21,
    kActivated = 22,
};

class CMenu;

// (menu, code, value, user data); what a non-zero answer means depends on the code.
using menu_callback_t = int (*)(CMenu* menu, int code, std::intptr_t value, void* user);

struct menu_item_desc_t {
    std::uint32_t flags = 0;
    std::u16string text;
    std::int32_t value = 0;
    std::u16string help;
    std::int32_t help_value = 0;
    D3DCOLOR colour = 0xFFFFFFFF;  // the text's colour (grey for an item shown as unavailable)
};

struct menu_item_t : menu_item_desc_t {
    RECT rect{};  // 0, 0, measured text width, row height
    font_holder_t fitted_font;  // a smaller font when the text does not fit its row
};

// What code 16 hands over: the item about to be drawn and where.
struct item_draw_t {
    int index;
    const menu_item_t* item;
    RECT rect;
    bool cursor;
};

// The five frame pictures.
enum frame_picture : std::size_t { kFill, kVerticalEdges, kHorizontalEdges, kCorners, kMarks, kFramePictureCount };
using frame_pictures_t = std::array<D3DTexture*, kFramePictureCount>;

class CMenu : public CVirtual {
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // Opens the menu; null when the callback answered code 0 with non-zero (the menu is then
    // deleted).
    CMenu* Open(std::int32_t y, std::int32_t rowHeight, menu_callback_t callback, void* user, std::uint32_t flags);
    int AddItem(const menu_item_desc_t& item);
    void SetFont(const FontDescription& description);
    // index < 0: the cursor item. An index past the end throws std::out_of_range.
    menu_item_t& GetItem(int index);
    // The five pictures NAME0.EXT .. NAME4.EXT of a path NAME.EXT (null: none).
    void SetFrameImages(const char16_t* path);
    void Activate();
    // When the menu is the active one: none is, then the newest menu with items that is neither
    // inactive, finished nor hidden takes the activation.
    static void Deactivate(CMenu* menu);
    void MoveCursor(int delta);
    void Layout();

    static bool AllFinished();
    static CMenu* Active();
    static const std::list<CMenu*>& Menus();

    int Call(int code, std::intptr_t value) { return callback_ != nullptr ? callback_(this, code, value, user_) : 0; }
    // The screen rectangle of an item's row (index < 0: the cursor item), cut to the item area;
    // false, leaving the rectangle as it was, past the last item.
    bool GetItemRect(RECT* rect, int index) const;

    std::uint32_t flags = 0;
    std::int32_t layer = 0;
    std::int32_t x = kCentred;
    std::int32_t y = kCentred;
    std::int32_t width = kAutomatic;
    std::int32_t height = kAutomatic;
    int cursor = 0;
    std::int32_t scroll = 0;  // pixels
    // The drawing flags the items are measured and drawn with: those of the menu font, taken
    // afresh whenever a font is made. Owners change bits of it per item from code 16 (such as
    // TEXT_GREY_ICONS for items that cannot be chosen) and reset them from code 18.
    std::uint32_t text_style = 0;

    std::int32_t row_height() const { return row_height_; }
    std::int32_t max_lines() const { return max_lines_; }
    std::int32_t content_width() const { return content_width_; }
    std::int32_t content_height() const { return content_height_; }
    const RECT& inner() const { return inner_; }
    const RECT& outer() const { return outer_; }
    std::int32_t corner_width() const { return corner_width_; }
    std::int32_t corner_height() const { return corner_height_; }
    const std::vector<menu_item_t>& items() const { return items_; }
    const frame_pictures_t& pictures() const { return pictures_; }
    // Where the up mark, the down mark and the thumb were last drawn (empty when not drawn).
    const std::array<RECT, 3>& marks() const { return marks_; }
    D3DFont* font() const { return font_.get(); }
    double activated_at() const { return activated_at_; }
    std::int32_t view_height() const { return inner_.bottom - inner_.top; }

private:
    friend struct menu_painter_t;
    friend struct menu_input_t;

    void ReleasePictures();
    void EnsureFont();
    void ScrollToCursor();

    frame_pictures_t pictures_{};
    FontDescription font_description_{};
    std::vector<menu_item_t> items_;
    font_holder_t font_;
    std::array<RECT, 3> marks_{};  // up mark, down mark, thumb
    menu_callback_t callback_ = nullptr;
    void* user_ = nullptr;
    std::int32_t corner_width_ = 0;
    std::int32_t corner_height_ = 0;
    std::int32_t content_width_ = 0;
    std::int32_t content_height_ = 0;
    std::int32_t row_height_ = 0;
    std::int32_t max_lines_ = 1;
    RECT inner_{};
    RECT outer_{};
    std::shared_ptr<CVirtual> blur_;
    std::int32_t wheel_ = 0;
    double activated_at_ = 0;
};

// Draws one menu (once a frame; nothing when finished or hidden).
void DrawMenu(CMenu& menu);
// Draws every open menu not drawn yet in this frame: a higher layer over every lower one, the
// active menu in front of its layer, then the newer over the older.
void DrawAllMenus();
// The same for the menus the filter takes, so that some can be drawn over other things.
void DrawAllMenus(const std::function<bool(const CMenu&)>& taking);

// The shared default pictures NAME0.EXT .. NAME4.EXT (null: released).
void SetDefaultFrameImages(const char16_t* path);
const frame_pictures_t& DefaultFrameImages();
// The description new menus start from: the interface font at height 25.
const FontDescription& DefaultMenuFont();

// Set by opening a menu, cleared by the first input step that finds nothing held: a menu opened
// by a key press ignores that key until everything was let go once.
bool& InputReleaseLatch();
// Seconds of menu input steps, the clock the cursor glow pulses with.
double& GlowTime();

// The picture names of a path: "x.e" gives "x0.e" .. "x4.e".
std::array<std::u16string, kFramePictureCount> FramePictureNames(std::u16string_view path);

}  // namespace rothmel::frame_menu
