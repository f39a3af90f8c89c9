// Item text drawing (fitting, alignment, cached layout, eight-way outline), the placement of a
// grid menu's frame, bars and arrows, and the menu's draw pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/language_record.h"
#include "base/message_table.h"
#include "ui/device_guards.h"
#include "ui/frame_definition.h"
#include "ui/grid_menu.h"
#include "ui/menu_state_guards.h"

namespace rothmel::menu2 {
namespace {

// These three bits are cleared for measuring and outlining, and again when DrawText finishes, so a
// caller does not get them back.
constexpr std::uint32_t kLowFlagBits = 7;
constexpr std::uint32_t kMeasureFlag = 0x10000;
constexpr std::uint32_t kAlternativeStyleFlag = 0x4000000;
constexpr std::uint32_t kOutlinePassFlags = 0x900;
// Eight directions 45 degrees apart, starting 22.5 degrees off the axis. Their length is close to
// 1 (0.92² + 0.38² is about 0.99), so multiplying by the reach gives the outline's radius in
// pixels.
constexpr TextOffset kOutlineDirections[8] = {{-0.92f, -0.38f}, {0.92f, -0.38f}, {-0.92f, 0.38f}, {0.92f, 0.38f},
                                              {-0.38f, -0.92f}, {0.38f, -0.92f}, {-0.38f, 0.92f}, {0.38f, 0.92f}};

// Space, the control characters from tab to carriage return, and the ideographic space U+3000.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u3000'; }

// The pairs of texts 227 and 228, read once.
const std::pair<std::u16string, std::u16string>& SubstitutionTexts()
{
    static const std::pair<std::u16string, std::u16string> texts{GetLocalTextOrEmpty(AppMessages(), 227),
                                                                 GetLocalTextOrEmpty(AppMessages(), 228)};
    return texts;
}

// The outline is drawn eight times with overlap, so one copy gets far less alpha than the text,
// and fading text loses its outline faster than its body. Alpha 255 gives 90, 128 gives 14, and 20
// gives 0, at which the caller leaves the outline out.
std::int32_t OutlineAlpha(D3DCOLOR colour)
{
    const double a = static_cast<double>(colour >> 24);
    const double factor = a > 254 ? 1.0 : std::pow(a / 255.0, 1.6817928305);
    return std::clamp(static_cast<std::int32_t>(a * factor * 0.35355339), 0, 255);
}

// Draws the outline first so that the text covers its inner part. The font must not be null;
// DrawText has checked that. It may change drawFlags and defaultColor, and DrawText sets the flags
// afterwards.
void DrawWithOutline(D3DFont* font, std::int32_t x, std::int32_t y, D3DCOLOR colour, D3DCOLOR shadow,
                     const char16_t* begin, const char16_t* end)
{
    const std::uint32_t saved = font->drawFlags;
    const float scale[2] = {font->scaleX, font->scaleY};
    // Zero means no outline at all. An opaque black such as 0xFF000000 is not zero and does draw
    // one.
    if (shadow != 0) {
        if (const std::int32_t alpha = OutlineAlpha(colour); alpha != 0 && font->shared) {
            // lfHeight may be negative in a LOGFONT, hence the absolute value. The radius grows
            // with the font: one pixel at height 24, two at 48.
            const float reach = std::max(0.0f, static_cast<float>(std::abs(font->shared->description.logfont.lfHeight)) / 24.0f);
            TextOffset offsets[8];
            for (int i = 0; i < 8; ++i) offsets[i] = {kOutlineDirections[i].x * reach, kOutlineDirections[i].y * reach};
            // The shadow supplies only its RGB part; its own alpha is replaced. Opaque text with
            // shadow 0x80102030 gives 0x5A102030.
            const D3DCOLOR outline = (static_cast<D3DCOLOR>(alpha) << 24) | (shadow & 0x00FFFFFFu);
            font->shared->Draw(x, y, offsets, 8, begin, end, scale, font, (saved & ~kLowFlagBits) | kOutlinePassFlags,
                               outline, &font->pendingColor, &font->currentColor, &font->iconSet);
            font->drawFlags = saved & ~kLowFlagBits;
        }
    }
    font->defaultColor = colour;
    DrawTextWithStyle(font, x, y, begin, end, 0);
}

}  // namespace

// Replaces the last non-blank character if it equals a character of from, leaving blanks after it
// and the length as they were. With from "." and to ",", the text "a. " becomes "a, ". Surplus
// characters in the longer of the two lists are ignored.
std::u16string SubstituteTrailing(const std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    std::u16string result = text;
    const std::size_t pairs = std::min(from.size(), to.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        std::size_t end = result.size();
        while (end > 0 && IsBlank(result[end - 1])) --end;
        // The pairs are applied in order to the same position, so they can chain: from "ab" to
        // "bc" turns a final a into b and then into c.
        if (end > 0 && result[end - 1] == from[i]) result[end - 1] = to[i];
    }
    return result;
}

// Picks the layout bits from the item and hands DrawText a cache the item owns. The cache is
// created on the first draw that needs alignment; plain kTop text and calls without an item do
// without one.
void DrawItemText(const CMenu2Item::SDrawParam& param, D3DFont* font, D3DCOLOR colour, D3DCOLOR shadow,
                  const D3DXVECTOR2* offset, const char16_t* text, std::int32_t length)
{
    CMenu2Item* item = param.item;
    const std::uint32_t bits = item != nullptr ? item->flags & CMenu2Item::kLayoutBits : CMenu2Item::kTop;
    CMenu2Item::layout_cache_t* cache = nullptr;
    if (item != nullptr && bits != CMenu2Item::kTop) {
        if (!item->cache) item->cache = std::make_unique<CMenu2Item::layout_cache_t>();
        cache = item->cache.get();
    }
    DrawText(param, font, colour, shadow, offset, text, length, bits, cache);
}

// Draws one text at the cell's origin, or fitted and aligned within the cell if there is a cache.
// A negative length means that the text ends with a zero character, and a length of 0 draws
// nothing. Fully transparent colour also returns early, so no outline appears alone.
void DrawText(const CMenu2Item::SDrawParam& param, D3DFont* font, D3DCOLOR colour, D3DCOLOR shadow,
              const D3DXVECTOR2* offset, const char16_t* text, std::int32_t length, std::uint32_t bits,
              CMenu2Item::layout_cache_t* cache)
{
    if (font == nullptr || text == nullptr || length == 0 || (colour >> 24) == 0) return;
    const std::size_t count = length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<std::size_t>(length);
    const std::uint32_t itemFlags = param.item != nullptr ? param.item->flags : 0;
    const std::uint32_t saved = font->drawFlags;
    // saved was taken before this bit is added, so restoring from it ends the style with this
    // text.
    if (itemFlags & CMenu2Item::kAlternativeStyle) font->drawFlags |= kAlternativeStyleFlag;
    const float givenX = offset != nullptr ? offset->x : 0, givenY = offset != nullptr ? offset->y : 0;
    if (cache == nullptr || bits == CMenu2Item::kTop) {
        // Adding 0.5 before the cast rounds a non-negative coordinate to the nearest pixel: 10.6
        // becomes 11.
        DrawWithOutline(font, static_cast<std::int32_t>(param.x + givenX + 0.5f), static_cast<std::int32_t>(param.y + givenY + 0.5f),
                        colour, shadow, text, text + count);
        font->drawFlags = saved & ~kLowFlagBits;
        return;
    }
    const std::uint32_t revision = param.item != nullptr ? param.item->revision : 0;
    // Neither the text, the layout bits nor the shrink flags are compared here. Whoever changes
    // one of them on an item has to change its revision too, or the old offsets and scale stay in
    // use.
    const bool valid = cache->revision == revision && cache->font == font && cache->cell_width == param.width &&
                       cache->cell_height == param.height && cache->font_scale_x == font->scaleX &&
                       cache->font_scale_y == font->scaleY;
    if (!valid && font->shared) {
        *cache = {revision, font, param.width, param.height, font->scaleX, font->scaleY, font->scaleX, font->scaleY, 0, 0};
        // Substitution works on a copy that serves for measuring; the drawing below gets the text
        // as passed in.
        std::u16string measured(text, count);
        if (GetLocalizeInfo().halfwidth && (itemFlags & CMenu2Item::kTrailingSubstitution)) {
            const auto& [from, to] = SubstitutionTexts();
            measured = SubstituteTrailing(measured, from, to);
        }
        TextSize size;
        font->shared->MeasureText(size, measured.data(), measured.data() + measured.size(),
                                  (font->drawFlags & ~kLowFlagBits) | kMeasureFlag, nullptr, font->iconSet.get());
        // The size is measured unscaled, so the font's scale is applied here.
        float w = static_cast<float>(size.width) * font->scaleX;
        float h = static_cast<float>(size.height) * font->scaleY;
        // Shrinks but does not enlarge, and keeps two pixels free. Text 200 wide in a cell of 102
        // gets scale 100 / 200 = 0.5. The divisor is the unscaled width, so the result replaces
        // the font's scale instead of multiplying it. The minimum of 1 avoids dividing by zero.
        if ((itemFlags & CMenu2Item::kShrinkX) && w > param.width - 2) {
            cache->fitted_scale_x = (param.width - 2) / std::max(static_cast<float>(size.width), 1.0f);
            w = param.width - 2;
        }
        if ((itemFlags & CMenu2Item::kShrinkY) && h > param.height) {
            cache->fitted_scale_y = param.height / std::max(static_cast<float>(size.height), 1.0f);
            h = param.height;
        }
        // The two alignments occupy separate bit pairs and are judged independently.
        const std::uint32_t horizontal = bits & 0x30000, vertical = bits & 0x300000;
        cache->offset_x = horizontal == CMenu2Item::kCentre ? (param.width - w) * 0.5f
                          : horizontal == CMenu2Item::kRight ? param.width - w
                                                             : 0;
        // A vertical value other than kTop or kBottom centres the text: 12 high in a cell of 20
        // gives an offset of 4.
        cache->offset_y = vertical == CMenu2Item::kTop      ? 0
                          : vertical == CMenu2Item::kBottom ? param.height - h
                                                            : (param.height - h) * 0.5f;
    }
    // The fitted scale applies to this draw alone. If it stayed on the font, the next cache
    // comparison would see a different font scale, and later texts would be drawn shrunken.
    const float scaleX = font->scaleX, scaleY = font->scaleY;
    font->scaleX = cache->fitted_scale_x;
    font->scaleY = cache->fitted_scale_y;
    DrawWithOutline(font, static_cast<std::int32_t>(param.x + cache->offset_x + givenX + 0.5f),
                    static_cast<std::int32_t>(param.y + cache->offset_y + givenY + 0.5f), colour, shadow, text, text + count);
    font->scaleX = scaleX;
    font->scaleY = scaleY;
    font->drawFlags = saved & ~kLowFlagBits;
}

// --- parts ----------------------------------------------------------------------------------

void CMenu2::UpdateParts()
{
    if (!(dirty_ & (kDirtyFrame | kDirtyParts))) return;
    // Sizes and scroll ranges used below come from the layout, so it must be current.
    RefreshLayout();
    if (dirty_ & kDirtyFrame) {
        dirty_ &= ~kDirtyFrame;
        float scale = frame_ ? frame_->scale() : 1.0f;
        if (frame_shown_ && frame_) {
            frame_->SetSize(view_size_.x, view_size_.y);
            const float x = std::round(position_.x), y = std::round(position_.y);
            // The position is rounded to whole pixels, and the parameter is rebuilt only when the
            // rounded values differ.
            if (frame_param_.x != x || frame_param_.y != y) frame_param_ = draw_param_t(x, y);
        }
        if (frame_scale_ != scale) {
            frame_scale_ = scale;
            // Bars and arrows are laid out in frame scale, so a new scale forces them to be placed
            // again even if kDirtyParts was not set.
            dirty_ |= kDirtyParts;
        }
    }
    if (!(dirty_ & kDirtyParts)) return;
    bool anyItems = std::any_of(columns_.begin(), columns_.end(), [](const column_t& c) { return !c.items.empty(); });
    const bool verticalNeeded = area_.y > 0 && anyItems;
    // A single column needs no horizontal parts unless there are items, whereas several columns
    // justify them even when empty.
    const bool horizontalNeeded = area_.x > 0 && (verticalNeeded || ColumnCount() > 1);
    // Index 0 is the vertical bar and 1 the horizontal one, here and in PlaceBars.
    bar_shown_[0] = bars_enabled_ && verticalNeeded && v_scrollable_;
    bar_shown_[1] = bars_enabled_ && horizontalNeeded && h_scrollable_;
    // The order is up, left, down, right. An inactive menu shows no arrows, as the reset leaves
    // them off.
    button_shown_ = {};
    if (IsActive() && buttons_enabled_) {
        const bool v = verticalNeeded && v_scrollable_, h = horizontalNeeded && h_scrollable_;
        // An arrow needs at least one pixel left to scroll. With content 300, area 100 and scroll
        // 199.5, half a pixel remains, so the down arrow stays hidden.
        button_shown_[0] = v && scroll_position_.y >= 1;
        button_shown_[2] = v && content_.y - area_.y - scroll_position_.y >= 1;
        button_shown_[1] = h && scroll_position_.x >= 1;
        button_shown_[3] = h && content_.x - area_.x - scroll_position_.x >= 1;
        // When moves wrap round, both directions lead somewhere, so one visible arrow brings its
        // partner along.
        if (wrap_h_ && (button_shown_[1] || button_shown_[3])) button_shown_[1] = button_shown_[3] = true;
        if (wrap_v_ && (button_shown_[0] || button_shown_[2])) button_shown_[0] = button_shown_[2] = true;
    }
    const frame_definition_t& d = GetMainFrameDefinition();
    float tv = 0, th = 0;
    // PlaceBars fills tv and th with half the thickness of the bars shown, and PlaceButtons needs
    // them, so the order matters. A bar that is not placed leaves its value at 0.
    PlaceBars(d, tv, th);
    PlaceButtons(d, tv, th);
    dirty_ &= ~kDirtyParts;
}

// Sizes, fills and positions the bars that are shown, and reports half their thickness through tv
// (vertical) and th (horizontal).
void CMenu2::PlaceBars(const std::array<std::int32_t, 16>& d, float& tv, float& th)
{
    const float s = frame_scale_;
    const float inv = s == 0 ? INFINITY : 1 / s;
    for (int bar = 0; bar < 2; ++bar) {
        const auto i = static_cast<std::size_t>(bar);
        if (!bar_shown_[i] || !bars_[i]) continue;
        CStandardScrollBarAppearance& appearance = *bars_[i];
        const bool vertical = bar == 0;
        const draw_param_t unit(0, 0, s);
        const D3DRECTF track = appearance.GetRect(CScrollBarAppearance::kTrack, unit);
        const float t = vertical ? track.right - track.left : track.bottom - track.top;
        (vertical ? tv : th) = t / 2;
        // Lengths are set in unscaled units, so pixels are divided by the frame scale. A view 230
        // high with a header of 20, a track 10 thick and scale 2 gives 200 / 2 = 100.
        const float length = std::trunc(vertical ? (view_size_.y - header_height_used_ - t) * inv
                                                 : (view_size_.x - header_width_used_ - t) * inv);
        appearance.SetLength(length);
        appearance.SetRange(0, 1000);
        const float area = vertical ? area_.y : area_.x, content = vertical ? content_.y : content_.x;
        const float scroll = vertical ? scroll_position_.y : scroll_position_.x;
        // The share of the content that fits the area: 100 of 400 gives 0.25. Empty content counts
        // as fully visible.
        appearance.SetPageFraction(std::clamp(content > 0 ? area / content : 1.0f, 0.0f, 1.0f));
        // Maps the scroll range to 0 to 1000. With content 400 and area 100, a scroll of 150
        // becomes 150 * 1000 / 300 = 500. Content that fits gives 0 and avoids a zero divisor.
        appearance.SetPosition(content > area ? std::clamp(static_cast<std::int32_t>(scroll * 1000 / (content - area)), 0, 1000) : 0);
        float x = 0, y = 0;
        if (vertical) {
            x = d[kScrollBarX] * s + view_size_.x + t;
            // Mirrors the bar within the view's width: with a view of 200, 212 becomes -12.
            if (v_bar_left_) x = view_size_.x - x;
            y = d[kScrollBarY] * s + header_height_used_ + std::trunc(t / 2);
        } else {
            // For the horizontal bar the two definition values swap roles: kScrollBarX is the
            // distance across the bar and kScrollBarY the shift along it.
            y = d[kScrollBarX] * s + view_size_.y + t;
            if (h_bar_top_) y = view_size_.y - y;
            x = d[kScrollBarY] * s + header_width_used_ + std::trunc(t / 2);
        }
        part_t& part = bar_parts_[i];
        x += position_.x + part.offset.x + (vertical ? 0.5f : 0);
        y += position_.y + part.offset.y + (vertical ? 0 : 0.5f);
        part.param = draw_param_t(std::round(x), std::round(y), s);
        if (appearance.dirty) appearance.Layout();
    }
}

// Places the visible arrows around the view. Must run after PlaceBars, whose half thicknesses
// shift three of the four.
void CMenu2::PlaceButtons(const std::array<std::int32_t, 16>& d, float tv, float th)
{
    const float s = frame_scale_;
    // Arrows are centred on the whole view, headers included, not on the cell area.
    const float cx = std::trunc(view_size_.x / 2), cy = std::trunc(view_size_.y / 2);
    for (int button = 0; button < 4; ++button) {
        const auto i = static_cast<std::size_t>(button);
        if (!button_shown_[i] || !buttons_[i]) continue;
        const D3DRECTF rect = buttons_[i]->GetRect(draw_param_t(0, 0, s));
        const float w = rect.right - rect.left, h = rect.bottom - rect.top;
        float x = 0, y = 0;
        switch (button) {
        case 0: x = d[kUpArrowX] * s + cx; y = d[kUpArrowY] * s - h / 2; break;
        // With a view 200 high, a button 16 high, th = 5 and a definition value of 0, y is 200 + 8
        // + 5 = 213.
        case 2: x = d[kDownArrowX] * s + cx; y = view_size_.y + d[kDownArrowY] * s + h / 2 + th; break;
        case 1: x = d[kLeftArrowX] * s - w / 2 + tv; y = d[kLeftArrowY] * s + cy; break;
        default: x = view_size_.x + d[kRightArrowX] * s + w / 2 + tv; y = d[kRightArrowY] * s + cy; break;
        }
        part_t& part = button_parts_[i];
        part.param = draw_param_t(std::round(x + position_.x + part.offset.x), std::round(y + position_.y + part.offset.y), s);
    }
}

// --- drawing --------------------------------------------------------------------------------

void CMenu2::Draw(bool maskPass)
{
    const auto hold = Hold();
    if (before_draw) {
        // The callback should find sizes and parts up to date, so they are settled before it runs.
        AutoSize();
        UpdateParts();
        bool go = true;
        {
            const scoped_texture_t texture(nullptr);
            go = before_draw(*this, maskPass);
        }
        // A refusal ends the whole draw, after_draw included.
        if (!go) return;
    }
    // Repeated because before_draw may have changed the menu; without it the parts could be drawn
    // from outdated positions.
    AutoSize();
    UpdateParts();
    {
        const scoped_alpha_ref_t alphaReference(128);
        if (frame_shown_ && frame_) {
            frame_->mask = maskPass;
            DrawAppearance(*frame_, frame_param_);
        }
        if (bars_enabled_ || buttons_enabled_) {
            // At scale 1 texels match pixels, so point sampling keeps them sharp; other scales are
            // smoothed.
            const scoped_filter_t filter(frame_scale_ == 1.0f ? D3DTEXF_POINT : D3DTEXF_LINEAR);
            for (int bar = 0; bar < 2; ++bar)
                if (bar_shown_[static_cast<std::size_t>(bar)] && bars_[static_cast<std::size_t>(bar)])
                    DrawAppearance(*bars_[static_cast<std::size_t>(bar)], bar_parts_[static_cast<std::size_t>(bar)].param);
            // Left and right come first, so up and down lie on top where arrows overlap.
            for (const int button : {1, 3, 0, 2})
                if (button_shown_[static_cast<std::size_t>(button)] && buttons_[static_cast<std::size_t>(button)])
                    DrawAppearance(*buttons_[static_cast<std::size_t>(button)], button_parts_[static_cast<std::size_t>(button)].param);
        }
    }
    if (!maskPass) {
        if (D3DFont* font = GetFont(); font != nullptr) {
            const scoped_texture_t texture(nullptr);
            MenuClipGuard clip(clip_items_);
            DrawCells(font, clip);
        }
    }
    if (after_draw) {
        const scoped_texture_t texture(nullptr);
        after_draw(*this, maskPass);
    }
}

// Draws the cursor, then the item cells, then the two headers, switching the clip before either
// header. Needs a valid font, which Draw has checked.
void CMenu2::DrawCells(D3DFont* font, MenuClipGuard& clip)
{
    RefreshLayout();
    const GridT first = first_visible_;
    // The cursor is drawn before the items and so lies behind their text. It is left out when it
    // is before the first visible cell or starts beyond the area.
    if (cursor_selectable_ && cursor_appearance_ && cursor_.column >= first.column && cursor_.row >= first.row &&
        cursor_param_.x < area_right_ && cursor_param_.y < area_bottom_) {
        if (dirty_ & kDirtyCursorSize) {
            dirty_ &= ~kDirtyCursorSize;
            // A cursor spanning the row reaches from the first visible column to the right border
            // of the area, instead of covering one cell.
            cursor_appearance_->SetSize(cursor_appearance_->row_span ? area_right_ - origin_.x : cell_width_, cell_height_);
        }
        draw_param_t param = cursor_param_;
        // A spanning cursor starts at the left of the row; the change is made on a copy, leaving
        // cursor_param_ with the cell's own position.
        if (cursor_appearance_->row_span) param = draw_param_t(origin_.x, cursor_param_.y);
        DrawAppearance(*cursor_appearance_, param);
    }
    if (!draw_item) return;
    const scoped_z_write_off_t zWrites;
    // Together with the two states below, this discards pixels with alpha 0 and keeps even the
    // faintest others.
    const scoped_alpha_test_t alphaTest(1);
    const scoped_alpha_func_t alphaFunction(D3DCMP_GREATER);
    const scoped_alpha_ref_t alphaReference(0);
    const std::int32_t state = State();
    const auto draw = [&](CMenu2Item& item, std::int32_t column, std::int32_t row, float x, float y, float w, float h) {
        draw_item(*this, {font, &item, state, column, row, x, y, w, h, &clip});
    };
    // The tests look at a cell's left and top edges, so cells cut by the border are still drawn.
    // Columns may differ in length, hence the separate row limit.
    for (std::int32_t k = 0; first.column + k < ColumnCount() && origin_.x + k * cell_width_ < area_right_; ++k) {
        auto& items = columns_[static_cast<std::size_t>(first.column + k)].items;
        for (std::int32_t j = 0; first.row + j < static_cast<std::int32_t>(items.size()) && origin_.y + j * cell_height_ < area_bottom_; ++j)
            draw(items[static_cast<std::size_t>(first.row + j)], first.column + k, first.row + j, origin_.x + k * cell_width_,
                 origin_.y + j * cell_height_, cell_width_, cell_height_);
    }
    // The header column uses position_.x but origin_.y, so it scrolls vertically with the rows and
    // stays put horizontally. draw_item recognises these cells by column -1.
    if (header_width_used_ != 0 && cell_width_ > 0 && first.row < static_cast<std::int32_t>(header_column_.size())) {
        clip.Retarget(clip_header_column_);
        for (std::int32_t j = 0; first.row + j < static_cast<std::int32_t>(header_column_.size()); ++j)
            draw(header_column_[static_cast<std::size_t>(first.row + j)], -1, first.row + j, position_.x,
                 origin_.y + j * cell_height_, header_width_used_, cell_height_);
    }
    // The reverse case: the header row follows horizontal scrolling, stays at the top and is
    // passed as row -1. It has no test against the right border, so draw_item is also called for
    // headers beyond it.
    if (header_height_used_ != 0 && cell_height_ > 0) {
        clip.Retarget(clip_header_row_);
        for (std::int32_t k = 0; first.column + k < ColumnCount(); ++k)
            draw(columns_[static_cast<std::size_t>(first.column + k)].header, first.column + k, -1,
                 origin_.x + k * cell_width_, position_.y, cell_width_, header_height_used_);
    }
}

}  // namespace rothmel::menu2
