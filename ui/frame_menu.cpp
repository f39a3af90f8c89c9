/*
 * Creates frame menus, lays them out and decides which one is active. Constructing a menu puts it
 * at the end of one shared list, so a backward search finds the newest first; destroying it takes
 * it out and may pass the activation on. Open, AddItem and SetFrameImages end in Layout, which
 * derives the inner and outer rectangles from position, content and corner sizes that drawing and
 * hit tests then read. Owners are told of changes through Call, whose non-zero answers can refuse
 * an opening or suppress a follow-up code.
 */
#include "ui/frame_menu.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "base/localized_path.h"
#include "graphics/device/d3d_application.h"
#include "platform/clock.h"
#include "ui/frame_definition.h"
#include "ui/frame_menu_balloon.h"
#include "ui/live_identity.h"

namespace rothmel::frame_menu {
namespace {

// Positions of the 2D layer are in pixels of this screen.
constexpr std::int32_t kLogicalWidth = 1280;
constexpr std::int32_t kLogicalHeight = 720;
constexpr std::int32_t kDefaultFontHeight = 25;

// The menus are not owned here: the constructor adds a pointer and the destructor removes it. The
// active pointer is either null or set by Activate, and the default pictures hold one reference
// each.
struct menu_list_t {
    std::list<CMenu*> menus;
    CMenu* active = nullptr;
    frame_pictures_t default_pictures{};
};

menu_list_t& List()
{
    static menu_list_t list;
    return list;
}

void ReleasePicture(D3DTexture*& slot)
{
    if (slot != nullptr) slot->Release();
    slot = nullptr;
}

// Loads the pictures that exist into the slots; null releases them all.
void LoadPictures(frame_pictures_t& slots, const char16_t* path)
{
    if (path == nullptr) {
        for (D3DTexture*& slot : slots) ReleasePicture(slot);
        return;
    }
    const auto names = FramePictureNames(path);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A name without a file, or a picture that fails to load, leaves the slot's present
        // picture in place, so a path may replace just some of the five.
        if (FileExists(names[i]) == 0) continue;
        D3DTexture* loaded = nullptr;
        if (FAILED(D3D_LoadTexture(&loaded, names[i].c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)) || loaded == nullptr) {
            if (loaded != nullptr) loaded->Release();
            continue;
        }
        // The old picture is released only once the new one has loaded, so a failure never empties
        // a slot.
        ReleasePicture(slots[i]);
        slots[i] = loaded;
    }
}

// An edge picture holds two opposite edges side by side and a corner picture four quarters, so
// half the picture is one corner's size; null counts as 0.
std::int32_t HalfWidth(const D3DTexture* texture) { return texture != nullptr ? static_cast<std::int32_t>(texture->imageWidth) / 2 : 0; }
std::int32_t HalfHeight(const D3DTexture* texture) { return texture != nullptr ? static_cast<std::int32_t>(texture->imageHeight) / 2 : 0; }

int LineCount(std::u16string_view text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n')); }

// A menu that can take the activation over from a destroyed one.
bool CanTakeActivation(const CMenu* menu)
{
    return !menu->items().empty() && (menu->flags & (kInactive | kFinished | kHidden)) == 0;
}

}  // namespace

// Only a dot after the last separator starts an extension: "a.b/c" has its dot before the slash
// and gives "a.b/c0" to "a.b/c4", while "a/c.png" gives "a/c0.png" and so on.
std::array<std::u16string, kFramePictureCount> FramePictureNames(std::u16string_view path)
{
    const std::size_t separator = path.find_last_of(u"\\/");
    const std::size_t dot = path.rfind(u'.');
    const bool hasExtension = dot != std::u16string_view::npos && (separator == std::u16string_view::npos || dot > separator);
    const std::u16string_view stem = hasExtension ? path.substr(0, dot) : path;
    const std::u16string_view extension = hasExtension ? path.substr(dot) : std::u16string_view();
    std::array<std::u16string, kFramePictureCount> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::u16string(stem) + static_cast<char16_t>(u'0' + i) + std::u16string(extension);
    }
    return names;
}

// Menus already open hold references to their own pictures, so a change here reaches only menus
// opened afterwards.
void SetDefaultFrameImages(const char16_t* path) { LoadPictures(List().default_pictures, path); }

const frame_pictures_t& DefaultFrameImages() { return List().default_pictures; }

const FontDescription& DefaultMenuFont()
{
    static const FontDescription description = [] {
        FontDescription d = GetUiFontSpec().records[0];
        d.logfont.lfHeight = kDefaultFontHeight;
        return d;
    }();
    return description;
}

bool& InputReleaseLatch()
{
    static bool latch = false;
    return latch;
}

double& GlowTime()
{
    static double seconds = 0;
    return seconds;
}

namespace {

std::unordered_map<const CMenu*, std::uint64_t>& Identities()
{
    static std::unordered_map<const CMenu*, std::uint64_t> identities;
    return identities;
}

}  // namespace

// A new menu can get the address of a deleted one, but not its number, so comparing numbers tells
// the two apart. Numbers start at 1; 0 means the pointer is not a living menu.
std::uint64_t MenuIdentity(const CMenu* menu)
{
    const auto found = Identities().find(menu);
    return found != Identities().end() ? found->second : 0;
}

CMenu::CMenu() : font_description_(DefaultMenuFont())
{
    static std::uint64_t last = 0;
    // Called for its side effect: the geometry file is read when the first menu is made.
    menu2::GetMainFrameDefinition();
    List().menus.push_back(this);
    Identities()[this] = ++last;
}

CMenu::~CMenu()
{
    Identities().erase(this);
    menu_list_t& list = List();
    list.menus.remove(this);
    // The callback hears of the destruction after the menu has left the list and lost its
    // identity, but while its items and pictures still exist. Searching the list from the callback
    // no longer finds it.
    Call(kDestroyed, 0);
    ReleasePictures();
    // Only the loss of the active menu moves the activation; destroying another one leaves the
    // active menu and its balloon alone.
    if (list.active != this) return;
    list.active = nullptr;
    DropHelpBalloon();
    const auto next = std::find_if(list.menus.rbegin(), list.menus.rend(), CanTakeActivation);
    if (next != list.menus.rend()) (*next)->Activate();
}

CMenu* CMenu::Open(std::int32_t openY, std::int32_t rowHeight, menu_callback_t callback, void* user, std::uint32_t openFlags)
{
    x = kCentred;
    y = openY;
    width = kAutomatic;
    height = kAutomatic;
    flags = openFlags | kWarpPointer;
    row_height_ = rowHeight;
    callback_ = callback;
    user_ = user;
    // A menu that is inactive, hidden or told to keep the latch does not make the input wait for a
    // release.
    if ((openFlags & (kInactive | kKeepReleaseLatch | kHidden)) == 0) InputReleaseLatch() = true;
    // Laid out before the callback runs, so code 0 already sees valid rectangles; a second pass
    // below takes in the pictures and font set after it.
    Layout();
    if (Call(kOpen, 0) != 0) {
        // The destructor still sends kDestroyed to the callback that refused, so cleanup done
        // there runs in this case too. The caller must not use the menu after null.
        delete this;
        return nullptr;
    }
    ReleasePictures();
    pictures_ = List().default_pictures;
    for (D3DTexture* picture : pictures_) {
        // Each menu takes its own reference, matched by ReleasePictures, so releasing the shared
        // defaults does not pull the pictures from under it.
        if (picture != nullptr) picture->AddRef();
    }
    SetFont(DefaultMenuFont());
    Layout();
    return this;
}

void CMenu::EnsureFont()
{
    if (font_) return;
    D3DFont* made = nullptr;
    const HRESULT hr = D3D_CreateFont(&made, font_description_, 0);
    font_.reset(made);
    if (FAILED(hr)) font_.reset();
    // The style follows the new font's flags, so changes an owner made to text_style are lost
    // whenever a font is made.
    if (font_) text_style = font_->drawFlags;
}

void CMenu::SetFont(const FontDescription& description)
{
    font_description_ = description;
    font_.reset();
    EnsureFont();
}

// Measures the text, enlarges the content size and lays the menu out again, so an automatic width
// follows the widest item. Without a usable font the item is still added, with an empty rectangle.
// The result is the new item's index.
int CMenu::AddItem(const menu_item_desc_t& desc)
{
    menu_item_t item;
    static_cast<menu_item_desc_t&>(item) = desc;
    EnsureFont();
    if (font_ && font_->shared) {
        TextSize size;
        std::int32_t lines = 0;
        font_->shared->MeasureText(size, item.text.data(), item.text.data() + item.text.size(), text_style, &lines,
                                   font_->iconSet.get());
        const int n = LineCount(item.text);
        if (n > 1) {
            // Text of several lines sets the row height of the whole menu: two lines at line
            // height 25 give 2.8 * 25 = 70 pixels.
            row_height_ = static_cast<std::int32_t>((n + 0.8) * font_->shared->lineHeight);
            max_lines_ = std::max(max_lines_, n);
        }
        item.rect = RECT{0, 0, size.width, row_height_};
    }
    content_width_ = std::max<std::int32_t>(content_width_, item.rect.right);
    content_height_ += row_height_;
    items_.push_back(std::move(item));
    Layout();
    return static_cast<int>(items_.size()) - 1;
}

menu_item_t& CMenu::GetItem(int index)
{
    return items_.at(static_cast<std::size_t>(index < 0 ? cursor : index));
}

void CMenu::ReleasePictures()
{
    for (D3DTexture*& picture : pictures_) ReleasePicture(picture);
}

void CMenu::SetFrameImages(const char16_t* path)
{
    LoadPictures(pictures_, path);
    Layout();
}

void CMenu::Layout()
{
    const menu2::frame_definition_t& frame = menu2::GetMainFrameDefinition();
    // A size from the definition counts only when the matching edge picture exists, else the
    // corner is 0. A zero in the definition means half the edge picture, or half the corner
    // picture when there is no edge.
    corner_width_ = frame[menu2::kCornerWidth] != 0
                        ? (pictures_[kVerticalEdges] != nullptr ? frame[menu2::kCornerWidth] : 0)
                        : HalfWidth(pictures_[kVerticalEdges] != nullptr ? pictures_[kVerticalEdges] : pictures_[kCorners]);
    corner_height_ = frame[menu2::kCornerHeight] != 0
                         ? (pictures_[kHorizontalEdges] != nullptr ? frame[menu2::kCornerHeight] : 0)
                         : HalfHeight(pictures_[kHorizontalEdges] != nullptr ? pictures_[kHorizontalEdges] : pictures_[kCorners]);
    const std::int32_t w = width != kAutomatic ? width : content_width_;
    const std::int32_t h = height != kAutomatic ? height : content_height_;
    const auto [backWidth, backHeight] = D3D_BackBufferSize();
    std::int32_t left = x != kCentred ? x : (static_cast<std::int32_t>(backWidth) - w) / 2;
    std::int32_t top = y != kCentred ? y : (static_cast<std::int32_t>(backHeight) - h) / 2;
    // The right and bottom limits come first and the left and top ones last, so a menu too large
    // for the screen keeps its top left corner visible. With width 1270 and corner 20, a left of 5
    // becomes -10 and then 20.
    left = std::min(left, kLogicalWidth - w - corner_width_);
    top = std::min(top, kLogicalHeight - h - corner_height_);
    left = std::max(left, corner_width_);
    top = std::max(top, corner_height_);
    inner_ = RECT{left, top, left + w, top + h};
    outer_ = RECT{left - corner_width_, top - corner_height_, left + w + corner_width_, top + h + corner_height_};
}

void CMenu::Activate()
{
    menu_list_t& list = List();
    CMenu* previous = list.active;
    if (previous != nullptr && previous != this) {
        // The old menu is told while it is still the active one. A non-zero answer spares it the
        // cursor change to -1, which otherwise means that it has no cursor now.
        if (previous->Call(kLosingActivation, reinterpret_cast<std::intptr_t>(this)) == 0) previous->Call(kCursorChanged, -1);
    }
    list.active = this;
    if (Call(kActivated, cursor) == 0) Call(kCursorChanged, cursor);
    DropHelpBalloon();
    flags |= kWarpPointer;
    activated_at_ = GetElapsedSeconds();
}

// Does nothing unless the menu is the active one. It stays in the list, so it can be picked again
// itself unless it is empty or flagged inactive, finished or hidden.
void CMenu::Deactivate(CMenu* menu)
{
    menu_list_t& list = List();
    if (menu == nullptr || list.active != menu) return;
    list.active = nullptr;
    const auto next = std::find_if(list.menus.rbegin(), list.menus.rend(), CanTakeActivation);
    if (next != list.menus.rend()) (*next)->Activate();
}

void CMenu::MoveCursor(int delta)
{
    if ((flags & (kInactive | kHidden)) != 0) return;
    RestartHelpBalloon();
    const int count = static_cast<int>(items_.size());
    if (count == 0) {
        cursor = 0;
        return;
    }
    const bool wrap = (flags & kWrap) != 0;
    // With five items, -1 becomes 4 when wrapping and 0 otherwise; the added count makes the
    // negative remainder positive.
    const auto place = [&](int at) { return wrap ? ((at % count) + count) % count : std::clamp(at, 0, count - 1); };
    cursor = place(cursor + delta);
    // Past disabled items in the direction of the move; an end wraps once (single steps with
    // wrap) or turns the walk back. Two rounds visit every item, so the walk always ends.
    int step = delta < 0 ? -1 : 1;
    bool wrapped = false;
    // With three items, the last disabled and no wrap, a step down from 1 lands on 2, turns back
    // and ends on 1; with wrap it goes on to 0. If all items are disabled the walk just stops at
    // its limit.
    for (int walked = 0; walked < 2 * count && (items_[static_cast<std::size_t>(cursor)].flags & kItemDisabled) != 0; ++walked) {
        int next = cursor + step;
        if (next < 0 || next >= count) {
            if (wrap && std::abs(delta) == 1 && !wrapped) {
                wrapped = true;
                next = place(next);
            } else {
                step = -step;
                next = std::clamp(cursor + step, 0, count - 1);
            }
        }
        cursor = next;
    }
    ScrollToCursor();
}

void CMenu::ScrollToCursor()
{
    scroll = std::min(scroll, cursor * row_height_);
    // Scrolls by the least that shows the whole row: row height 30, view 90 and cursor 4 need 150
    // pixels, so scroll 0 becomes 60.
    if ((cursor + 1) * row_height_ > scroll + view_height()) scroll = (cursor + 1) * row_height_ - view_height();
}

bool CMenu::AllFinished()
{
    const auto& menus = List().menus;
    // True as well when no menu is open.
    return std::all_of(menus.begin(), menus.end(), [](const CMenu* m) { return (m->flags & kFinished) != 0; });
}

CMenu* CMenu::Active() { return List().active; }

const std::list<CMenu*>& CMenu::Menus() { return List().menus; }

bool CMenu::GetItemRect(RECT* rect, int index) const
{
    if (index < 0)
        index = cursor;
    if (rect == nullptr || index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return false;
    const std::int32_t top = inner_.top + index * row_height_ - scroll;
    // Both edges are held within the item area, so a row scrolled out of sight gives a rectangle
    // of no height and still true. With the area at 100 to 200, rows of 30 and scroll 45, item 1
    // gives 100 to 115 and item 0 gives 100 to 100.
    const auto clamp = [this](std::int32_t value) { return std::max(inner_.top, std::min(inner_.bottom, value)); };
    *rect = RECT{inner_.left, clamp(top), inner_.right, clamp(top + row_height_)};
    return true;
}

}  // namespace rothmel::frame_menu
