// Drawing of the frame menus: each menu's frame, blur, scroll marks, cursor glow and items, and
// all open menus front to back under the depth test.
#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

#include "app/main_window.h"
#include "graphics/device/d3d_application.h"
#include "platform/win/window_system.h"
#include "ui/bokeh.h"
#include "ui/device_guards.h"
#include "ui/frame_definition.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_input.h"

namespace rothmel::frame_menu {
namespace {

// The row height at which insets and marks are drawn unscaled: rows of 45 give a scale of 1.5.
constexpr float kBaseRowHeight = 30.0f;
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
constexpr float kDepthStep = 0.01f;
constexpr float kDeepestMenu = 0.99f;

D3DRECTF ToRectF(float l, float t, float r, float b) { return D3DRECTF{l, t, r, b}; }

// Brings the pointer to the cursor row of a menu that opened or became active: to the row's right
// end after key or pad moves, else only as far as it takes to be within the row. A pointer
// outside the game area stays where it is.
void WarpPointer(const CMenu& menu, RECT row)
{
    const std::optional<POINT> pointer = LastPointer();
    if (!pointer || mainWindow == nullptr) return;
    const RECT& inner = menu.inner();
    // Cut to the visible part first, so the pointer is never sent to a spot of the row that is
    // scrolled away; a row with nothing visible moves nothing.
    row = {row.left, std::max(row.top, inner.top), row.right, std::min(row.bottom, inner.bottom)};
    if (row.right <= row.left || row.bottom <= row.top) return;
    // The right and bottom edges are exclusive, hence the - 1. A pointer at (500, 90) and a row
    // from 300 to 600 across and 100 to 130 down give (500, 100).
    POINT target{std::clamp(pointer->x, row.left, row.right - 1), std::clamp(pointer->y, row.top, row.bottom - 1)};
    if ((menu.flags & kWarpByKeys) != 0) target = {row.right - 1, (row.top + row.bottom) / 2};
    if (target.x == pointer->x && target.y == pointer->y) return;
    NotePointer(target);
    POINT screen = target;
    // Positions here are relative to the window, while SetCursorPos wants screen coordinates; if
    // the conversion fails, the system pointer is not moved.
    if (win::ClientToScreen(mainWindow, screen)) win::SetCursorPos(screen.x, screen.y);
}

float Width(const D3DTexture* t) { return static_cast<float>(t->imageWidth); }
float Height(const D3DTexture* t) { return static_cast<float>(t->imageHeight); }

// Missing pictures and empty areas are skipped here, so the callers can pass corners of size 0 or
// insets that leave no room without testing them.
void DrawPiece(D3DTexture* texture, const D3DRECTF& destination, const D3DRECTF& source)
{
    if (texture != nullptr && destination.right > destination.left && destination.bottom > destination.top) {
        D3D_DrawTexture(texture, destination, &source, kWhite, 0.0f);
    }
}

// The marks picture holds three pieces side by side: up mark, down mark, thumb.
D3DRECTF MarkSource(const D3DTexture* marks, int piece)
{
    // A picture 96 pixels wide has pieces of 32, so piece 1, the down mark, spans 32 to 64.
    const float w = Width(marks) / 3.0f;
    return ToRectF(w * static_cast<float>(piece), 0, w * static_cast<float>(piece + 1), Height(marks));
}

// The menus the filter takes, front first: a higher layer lies over every lower one (a child
// over the menu it opened from, also while the keys stay with that parent); within a layer the
// active menu lies in front, then the newer over the older.
std::vector<CMenu*> FrontToBack(const std::function<bool(const CMenu&)>& taking)
{
    std::vector<CMenu*> order;
    const std::list<CMenu*>& menus = CMenu::Menus();
    // Walking the list backwards puts newer menus first, and the stable sort keeps that order
    // wherever layer and activation do not decide. Menus A, B, C opened in this order on one
    // layer, with A active, come out as A, C, B.
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        if (taking(**it)) order.push_back(*it);
    }
    const CMenu* active = CMenu::Active();
    std::stable_sort(order.begin(), order.end(), [active](const CMenu* a, const CMenu* b) {
        if (a->layer != b->layer) return a->layer > b->layer;
        // The second test keeps the comparison false for the active menu against itself, as the
        // sort requires.
        return a == active && b != active;
    });
    return order;
}

}  // namespace

// The drawing steps of one menu; a friend of the menu.
struct menu_painter_t {
    CMenu& menu;
    // Row height over the base height. It enlarges the fill insets and the marks, while the
    // corners keep the size Layout gave them.
    float scale;

    void fill()
    {
        if ((menu.flags & kNoFill) != 0) return;
        const menu2::frame_definition_t& frame = menu2::GetMainFrameDefinition();
        const RECT& o = menu.outer_;
        // The insets count inwards from the outer rectangle, so the fill may reach under the
        // edges. Each is cut to whole pixels after scaling: 5 at scale 1.5 gives 7.
        const RECT area{o.left + static_cast<std::int32_t>(frame[menu2::kInsetLeft] * scale),
                        o.top + static_cast<std::int32_t>(frame[menu2::kInsetTop] * scale),
                        o.right - static_cast<std::int32_t>(frame[menu2::kInsetRight] * scale),
                        o.bottom - static_cast<std::int32_t>(frame[menu2::kInsetBottom] * scale)};
        // The blur goes down before the fill picture, which then lies over it, and is drawn even
        // when that picture is missing. kBlurActive remembers that a blur object may exist, so the
        // first draw after the wish is withdrawn lets it go. With kNoFill this step is not
        // reached.
        if ((menu.flags & kBlurWanted) != 0) {
            menu2::draw_bokeh(menu.blur_, area, 1.0f);
            menu.flags |= kBlurActive;
        } else if ((menu.flags & kBlurActive) != 0) {
            menu.blur_.reset();
            menu.flags &= ~kBlurActive;
        }
        D3DTexture* fillPicture = menu.pictures_[kFill];
        if (fillPicture == nullptr) return;
        DrawPiece(fillPicture,
                  ToRectF(static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.right),
                          static_cast<float>(area.bottom)),
                  ToRectF(0, 0, Width(fillPicture), Height(fillPicture)));
    }

    // The frame is the band between the inner and outer rectangles. Corners fill its four ends and
    // the edges are stretched along the sides between them, so pieces meet without overlapping
    // whatever the menu's size.
    void edges()
    {
        if ((menu.flags & kNoEdges) != 0) return;
        const RECT& i = menu.inner_;
        const RECT& o = menu.outer_;
        const auto L = static_cast<float>(o.left), T = static_cast<float>(o.top), R = static_cast<float>(o.right),
                   B = static_cast<float>(o.bottom);
        const auto il = static_cast<float>(i.left), it = static_cast<float>(i.top), ir = static_cast<float>(i.right),
                   ib = static_cast<float>(i.bottom);
        if (D3DTexture* c = menu.pictures_[kCorners]) {
            // The picture's quarters are the four corners in their natural places: in a 64 by 64
            // picture the top right corner is taken from (32, 0) to (64, 32).
            const float hw = Width(c) / 2, hh = Height(c) / 2, w = Width(c), h = Height(c);
            DrawPiece(c, ToRectF(L, T, il, it), ToRectF(0, 0, hw, hh));
            DrawPiece(c, ToRectF(ir, T, R, it), ToRectF(hw, 0, w, hh));
            DrawPiece(c, ToRectF(L, ib, il, B), ToRectF(0, hh, hw, h));
            DrawPiece(c, ToRectF(ir, ib, R, B), ToRectF(hw, hh, w, h));
        }
        // The left half of this picture is the left edge and the right half the right edge; the
        // horizontal picture is split the same way into top and bottom.
        if (D3DTexture* v = menu.pictures_[kVerticalEdges]) {
            DrawPiece(v, ToRectF(L, it, il, ib), ToRectF(0, 0, Width(v) / 2, Height(v)));
            DrawPiece(v, ToRectF(ir, it, R, ib), ToRectF(Width(v) / 2, 0, Width(v), Height(v)));
        }
        if (D3DTexture* h = menu.pictures_[kHorizontalEdges]) {
            DrawPiece(h, ToRectF(il, T, ir, it), ToRectF(0, 0, Width(h), Height(h) / 2));
            DrawPiece(h, ToRectF(il, ib, ir, B), ToRectF(0, Height(h) / 2, Width(h), Height(h)));
        }
    }

    void marks()
    {
        // Emptied before any early return, so marks() does not report a place from an earlier
        // frame for a mark that is not drawn now.
        menu.marks_ = {};
        D3DTexture* picture = menu.pictures_[kMarks];
        const auto count = static_cast<std::int32_t>(menu.items_.size());
        if (picture == nullptr || count < 2 || (menu.flags & kInactive) != 0) return;
        const menu2::frame_definition_t& frame = menu2::GetMainFrameDefinition();
        const RECT& i = menu.inner_;
        const float pieceWidth = Width(picture) / 3.0f * scale;
        const float pieceHeight = Height(picture) * scale;
        const std::int32_t view = menu.view_height();
        const std::int32_t content = menu.content_height_;
        const auto place = [](float l, float t, float w, float h) {
            return RECT{static_cast<std::int32_t>(l), static_cast<std::int32_t>(t), static_cast<std::int32_t>(l + w), static_cast<std::int32_t>(t + h)};
        };
        if ((menu.flags & (kHidden | kNoThumb)) == 0 && content > view && content > 0) {
            // The thumb takes the same share of the track as the view takes of the content. View
            // 200, content 800 and scroll 400 give a thumb of 50 starting 100 below the top; at
            // the last scroll, 600, it starts at 150 and ends exactly at 200. The definition's
            // offsets are added after that.
            const float length = static_cast<float>(view) * static_cast<float>(view) / static_cast<float>(content);
            const float top = static_cast<float>(i.top) + static_cast<float>(view) * static_cast<float>(menu.scroll) / static_cast<float>(content);
            menu.marks_[2] = place(static_cast<float>(i.right) + frame[menu2::kScrollBarX] * scale,
                                   top + frame[menu2::kScrollBarY] * scale, pieceWidth, length);
            DrawMark(picture, 2);
        }
        const float centre = static_cast<float>(i.left + i.right) / 2.0f - pieceWidth / 2.0f;
        // Tested after the thumb, so kNoMarks hides just the two arrows and kNoThumb just the
        // thumb.
        if ((menu.flags & (kHidden | kNoMarks)) != 0) return;
        // An arrow needs hidden content on its side and a cursor not yet on the last item there,
        // so it goes out at the end of the list even if a few pixels remain to scroll.
        if (menu.scroll + view < content && menu.cursor != count - 1) {
            menu.marks_[1] = place(centre + frame[menu2::kDownArrowX] * scale,
                                   static_cast<float>(i.bottom) + frame[menu2::kDownArrowY] * scale, pieceWidth, pieceHeight);
            DrawMark(picture, 1);
        }
        if (menu.scroll > 0 && menu.cursor != 0) {
            menu.marks_[0] = place(centre + frame[menu2::kUpArrowX] * scale,
                                   static_cast<float>(i.top) - pieceHeight + frame[menu2::kUpArrowY] * scale, pieceWidth,
                                   pieceHeight);
            DrawMark(picture, 0);
        }
    }

    void DrawMark(D3DTexture* picture, int piece)
    {
        // Drawn from the stored whole-pixel rectangle, so what marks() reports is exactly what is
        // on the screen.
        const RECT& r = menu.marks_[static_cast<std::size_t>(piece)];
        DrawPiece(picture,
                  ToRectF(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                          static_cast<float>(r.bottom)),
                  MarkSource(picture, piece));
    }

    void glow(const RECT& row)
    {
        // The absolute cosine pulses between 255 and 0: full at 0 seconds, dark at about 0.79 and
        // full again at about 1.57.
        const auto alpha = static_cast<std::uint32_t>(255.0 * std::fabs(std::cos(2.0 * GlowTime())));
        menu2::scoped_dest_blend_t additive(D3DBLEND_ONE);
        // Menus behind are drawn later against the depth buffer, so a glow that wrote depth would
        // cut them out even where it is nearly dark. The alpha test is off because DrawAllMenus
        // sets a threshold of 96, which would drop the fainter part of each pulse.
        menu2::scoped_z_write_off_t noDepthWrites;
        menu2::scoped_alpha_test_t noAlphaTest(0);
        D3D_ColorFillRect(&row, (alpha << 24) | 0x0000A0u);
    }

    // Gives the menu's font when the text fits its row, else a smaller one made once and kept with
    // the item. If that cannot be made, the menu's font is used and the clip rectangle cuts the
    // text. Null means that there is no font to draw with.
    D3DFont* FontFor(menu_item_t& item, std::int32_t rowWidth)
    {
        D3DFont* font = menu.font_.get();
        if (font == nullptr || font->shared == nullptr) return nullptr;
        const std::int32_t textWidth = item.rect.right;
        const std::int32_t textHeight = font->shared->lineHeight * LinesOf(item);
        if (textWidth <= rowWidth && textHeight <= menu.row_height_) return font;
        if (!item.fitted_font) {
            // The tighter of width and height decides: text 400 wide in a row of 200 gives 0.5, so
            // a font height of 25 becomes 12. A text size of 0 counts as fitting, which also
            // avoids a division by zero.
            const double ratio = std::min(textWidth > 0 ? double(rowWidth) / textWidth : 1.0,
                                          textHeight > 0 ? double(menu.row_height_) / textHeight : 1.0);
            FontDescription smaller = menu.font_description_;
            smaller.logfont.lfHeight = static_cast<std::int32_t>(smaller.logfont.lfHeight * std::min(ratio, 1.0));
            D3DFont* made = nullptr;
            if (SUCCEEDED(D3D_CreateFont(&made, smaller, 0))) {
                item.fitted_font.reset(made);
            } else if (made != nullptr) {
                made->Release();
            }
        }
        return item.fitted_font ? item.fitted_font.get() : font;
    }

    static std::int32_t LinesOf(const menu_item_t& item)
    {
        return 1 + static_cast<std::int32_t>(std::count(item.text.begin(), item.text.end(), u'\n'));
    }

    // Goes through the visible rows, with the glow under the text, and lets the callback replace
    // the text of each item. Only the active menu shows a cursor.
    void items(bool active)
    {
        const RECT& i = menu.inner_;
        const std::int32_t row = menu.row_height_;
        // The scroll offset is divided by the row height below, so a height of 0 has to stop here.
        if (row <= 0) return;
        // Without kFreeScroll the list moves by whole rows: scroll 70 with rows of 30 is drawn at
        // 60, so no row is cut at the top.
        const std::int32_t offset = (menu.flags & kFreeScroll) != 0 ? menu.scroll : menu.scroll / row * row;
        menu2::scoped_scissor_test_t clip(1);
        RECT savedClip{};
        IDirect3DDevice9Ex* device = D3D_Device();
        const bool clipRead = SUCCEEDED(device->GetScissorRect(&savedClip));
        // Rows partly outside the item area are cut by this rectangle, and those wholly outside
        // are skipped in the loop. The old rectangle is put back only if it could be read.
        device->SetScissorRect(&i);
        for (int index = 0; index < static_cast<int>(menu.items_.size()); ++index) {
            const std::int32_t top = i.top + index * row - offset;
            if (top + row <= i.top || top >= i.bottom) continue;
            menu_item_t& item = menu.items_[static_cast<std::size_t>(index)];
            const RECT rowRect{i.left, top, i.right, top + row};
            const bool isCursor = active && index == menu.cursor && (menu.flags & (kHidden | kInactive)) == 0 &&
                                  (item.flags & kItemDisabled) == 0;
            if (isCursor) glow(rowRect);
            if (isCursor && (menu.flags & kWarpPointer) != 0) WarpPointer(menu, rowRect);
            // The record lives on the stack for this one call, so the callback must not keep its
            // address. A non-zero answer means that the text is not drawn here, though the glow
            // already was.
            item_draw_t record{index, &item, rowRect, isCursor};
            if (menu.Call(kDrawItem, reinterpret_cast<std::intptr_t>(&record)) != 0) continue;
            DrawItemText(item, rowRect);
        }
        if (clipRead) device->SetScissorRect(&savedClip);
    }

    void DrawItemText(menu_item_t& item, const RECT& row)
    {
        D3DFont* font = FontFor(item, row.right - row.left);
        if (font == nullptr) return;
        // A fitted font is one of the item's own; it draws in the menu's style all the same.
        font->drawFlags = menu.text_style;
        TextSize size;
        // Measured again because the item's stored size comes from the menu's font, while a fitted
        // font or a style changed by the callback gives another size.
        font->shared->MeasureText(size, item.text.data(), item.text.data() + item.text.size(), font->drawFlags, nullptr,
                                  font->iconSet.get());
        std::int32_t x = row.left;
        // A row from 300 to 600 and text 100 wide give (900 - 100) / 2 = 400. When both flags are
        // set, centring wins.
        if ((item.flags & kItemCentred) != 0) x = (row.left + row.right - size.width) / 2;
        else if ((item.flags & kItemRight) != 0) x = row.right - size.width;
        const std::int32_t y = row.top + (row.bottom - row.top - size.height) / 2;
        // The menu's font serves many items, so its colours are put back after each one; otherwise
        // an item's colour would stay on the font.
        const D3DCOLOR savedDefault = font->defaultColor, savedCurrent = font->currentColor;
        font->defaultColor = font->currentColor = item.colour;
        DrawTextWithStyle(font, x, y, item.text.data(), item.text.data() + item.text.size(), 0);
        font->defaultColor = savedDefault;
        font->currentColor = savedCurrent;
    }
};

void DrawMenu(CMenu& menu)
{
    if ((menu.flags & kFinished) != 0) return;
    // Set before anything can return, so a hidden menu or one whose callback declines the draw
    // also counts as done, and DrawAllMenus passes over it while the flag stands.
    menu.flags |= kDrawn;
    if ((menu.flags & kHidden) != 0) {
        // A wish to move the pointer is dropped while the menu is hidden, so it does not take
        // effect when the menu is shown later.
        menu.flags &= ~kWarpPointer;
        return;
    }
    // A non-zero answer skips the whole drawing, kAfterDraw included, and leaves a pending pointer
    // move for a later draw.
    if (menu.Call(kBeforeDraw, 0) != 0) return;
    const float scale = static_cast<float>(menu.row_height()) / kBaseRowHeight;
    const auto [backWidth, backHeight] = D3D_BackBufferSize();
    // Point sampling keeps the pictures sharp when nothing is scaled; at any other back buffer
    // size or row height, linear filtering smooths them.
    const bool oneToOne = backWidth == 1280 && backHeight == 720 && scale == 1.0f;
    menu2::scoped_filter_t filter(oneToOne ? D3DTEXF_POINT : D3DTEXF_LINEAR);
    menu2::scoped_alpha_blend_on_t blend;
    menu2::scoped_src_blend_alpha_t source;
    menu2::scoped_dest_blend_t destination(D3DBLEND_INVSRCALPHA);
    menu_painter_t painter{menu, scale};
    // Order matters because the parts of one menu share a depth and later ones are drawn over
    // earlier ones: fill, edges, marks, then the items on top.
    painter.fill();
    painter.edges();
    painter.marks();
    painter.items(CMenu::Active() == &menu);
    menu.flags &= ~kWarpPointer;
    menu.Call(kAfterDraw, 0);
}

void DrawAllMenus()
{
    DrawAllMenus([](const CMenu&) { return true; });
}

void DrawAllMenus(const std::function<bool(const CMenu&)>& taking)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    const std::vector<CMenu*> order = FrontToBack(taking);
    if (device == nullptr || order.empty()) return;
    // Old depths from the scene would hide the menus, so the buffer is cleared, though only when
    // there is a menu to draw. Each menu then writes its depth, and the less-or-equal test keeps
    // menus behind it from painting over it while its own later parts still pass.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    menu2::scoped_z_enable_t depth(1);
    menu2::scoped_render_state_t<D3DRS_ZWRITEENABLE> depthWrites(1);
    menu2::scoped_z_func_t depthFunction(D3DCMP_LESSEQUAL);
    menu2::scoped_alpha_test_t alphaTest(1);
    menu2::scoped_alpha_func_t alphaFunction(D3DCMP_GREATEREQUAL);
    // Pixels with alpha below 96 write neither colour nor depth, so a menu further back shows
    // through the clear parts of a frame picture instead of being blocked by them.
    menu2::scoped_alpha_ref_t alphaReference(96);
    menu2::scoped_texture_t texture(nullptr);
    menu2::scoped_fvf_t fvf(0);
    const float savedDepth = D3D_ScreenDepth;
    // Every menu lies one step behind the one before it, all of them inside the depth range.
    const float step = std::min(kDepthStep, kDeepestMenu / static_cast<float>(order.size()));
    D3D_ScreenDepth = 0.0f;
    for (CMenu* menu : order) {
        // Raised before the checks below, so a menu that is skipped still uses up its step and the
        // others keep their depths.
        D3D_ScreenDepth += step;
        // Callbacks of menus drawn before may have closed this one.
        if (std::find(CMenu::Menus().begin(), CMenu::Menus().end(), menu) == CMenu::Menus().end()) continue;
        if ((menu->flags & (kFinished | kDrawn)) != 0) continue;
        DrawMenu(*menu);
    }
    // Put back so that whatever is drawn next does not inherit the depth of the last menu.
    D3D_ScreenDepth = savedDepth;
}

}  // namespace rothmel::frame_menu
