// The grid menu: items in cells addressed {column, row}, an optional header column and header
// row, a cursor, scrolling by pixels or whole cells, scroll bars, arrow buttons and a frame. It is
// a widget of the registry, which hands it input events and draws it once per frame. Nothing is
// computed eagerly: changes set bits in the dirty word and every query brings the geometry up to
// date first.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/d3dx_math.h"
#include "ui/advancables.h"
#include "ui/any_value.h"
#include "ui/cursor_appearance.h"
#include "ui/frame_appearance.h"
#include "ui/image_appearance.h"
#include "ui/scroll_bar_appearance.h"
#include "ui/shared_font.h"
#include "ui/widgets.h"

namespace rothmel::menu2 {

class MenuClipGuard;

// Signed on purpose: column -1 stands for the header column, and a negative row names no cell.
struct GridT {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool operator==(const GridT&) const = default;
};

// The smallest normal float: a position, view size or header size holding it is computed.
float AutoMarker();
// Test a size with this before calculating with it. Until AutoSize has replaced the marker,
// UpdateLayout treats a marker view size as a tiny positive number, which leads to cells one unit
// wide.
bool IsAutoMarker(float value);

// Dirty bits.
inline constexpr std::uint32_t kDirtyFrame = 0x1;
// Raised by the settings for scroll bars, arrow buttons, wrapping and the frame, and by UpdateView
// after a move.
inline constexpr std::uint32_t kDirtyParts = 0xf30;
// Handled by UpdateView together with kDirtyView, which also turns it into kDirtyParts.
inline constexpr std::uint32_t kDirtyPosition = 0x10000;
// Sizes and counts have to be computed again. UpdateLayout clears it and raises
// kDirtyLayoutChanged if a result differs, which leads on to the view and the cursor.
inline constexpr std::uint32_t kDirtyLayout = 0x1000000;
inline constexpr std::uint32_t kDirtyView = 0x2000000;
// The cursor has to be checked against the grid and its place computed again.
inline constexpr std::uint32_t kDirtyCursor = 0x4000000;
inline constexpr std::uint32_t kDirtyCursorSize = 0x8000000;
// View, cursor and parts, but not the layout: scrolling changes no cell size.
inline constexpr std::uint32_t kDirtyScrolled = 0x6000f30;
// The scrolled bits plus the cursor size. The layout bit itself is not in it, or UpdateLayout
// would ask for itself again.
inline constexpr std::uint32_t kDirtyLayoutChanged = 0xe000f30;
// Cursor and cursor size. Raised when an item or a column is handed out for writing, since changes
// made through the pointer can't be noticed.
inline constexpr std::uint32_t kDirtyItemHandedOut = 0xc000000;
// Layout, view, cursor, position and frame: a different number of items can move any of these.
inline constexpr std::uint32_t kDirtyItems = 0x7010001;
// Layout and frame. The view and cursor follow through kDirtyLayoutChanged when the new size has
// an effect.
inline constexpr std::uint32_t kDirtySize = 0x1000001;

class CMenu2;

// One cell's text, colours and flags, with a revision that tells whether anything kept about it is
// out of date. The cache is a unique_ptr, so copying is written by hand: a new field has to be
// added to the copy constructor and to both assignment operators, or it is silently lost there.
// The defaulted move constructor picks it up by itself.
class CMenu2Item {
public:
    // Flags.
    static constexpr std::uint32_t kDisabled = 0x2;
    static constexpr std::uint32_t kSkip = 0x8;
    static constexpr std::uint32_t kRefusesDecide = 0x10;
    static constexpr std::uint32_t kRefusesCancel = 0x20;
    static constexpr std::uint32_t kNoPointerClaim = 0x100;
    static constexpr std::uint32_t kNoRepeatDecide = 0x200;
    static constexpr std::uint32_t kTrailingSubstitution = 0x400;
    // Changes the width as well as the look, so MeasureWidth takes it into account for cells,
    // though not for column headers.
    static constexpr std::uint32_t kAlternativeStyle = 0x800;
    static constexpr std::uint32_t kShrinkX = 0x1000;
    static constexpr std::uint32_t kShrinkY = 0x2000;
    static constexpr std::uint32_t kCentre = 0x10000;
    static constexpr std::uint32_t kRight = 0x20000;
    static constexpr std::uint32_t kTop = 0x100000;
    static constexpr std::uint32_t kBottom = 0x200000;
    static constexpr std::uint32_t kGraveMarker = 0x40000000;
    // The union of the two shrink flags and the four alignment flags: 0x3000, 0x30000 and
    // 0x300000. A new flag that affects placement has to be added here too.
    static constexpr std::uint32_t kLayoutBits = 0x333000;

    // Holds the revision, font and cell size beside the fitted scale and offset, so a kept result
    // can be compared with present conditions. The default revision 0 matches no item, because
    // item revisions start at 1 and skip 0. The font pointer is not owned.
    struct layout_cache_t {
        std::uint32_t revision = 0;
        const D3DFont* font = nullptr;
        float cell_width = 0, cell_height = 0;
        float font_scale_x = 1, font_scale_y = 1;
        float fitted_scale_x = 1, fitted_scale_y = 1;
        float offset_x = 0, offset_y = 0;
    };

    // Lent to the draw callback for one cell. The pointers own nothing and must not be kept after
    // the call.
    struct SDrawParam {
        D3DFont* font = nullptr;
        CMenu2Item* item = nullptr;
        std::int32_t state = 0;
        std::int32_t column = 0;
        std::int32_t row = 0;
        float x = 0, y = 0, width = 0, height = 0;
        MenuClipGuard* clip = nullptr;
    };
    struct SBalloonParam {
        const CMenu2Item* item = nullptr;
        std::uint32_t state = 0;
        float left = 0, top = 0, width = 0, height = 0;
    };
    struct CDefaultDraw {
        void operator()(CMenu2& menu, const SDrawParam& param) const;
    };
    struct CDefaultBalloon {
        std::uint32_t operator()(CMenu2& menu, const SBalloonParam& param) const;
    };

    CMenu2Item() = default;
    CMenu2Item(std::uint32_t flags, std::u16string text, any::CAny data = {});
    CMenu2Item(std::uint32_t flags, std::u16string text, D3DCOLOR colour, any::CAny data = {});
    CMenu2Item(const CMenu2Item& other);
    // Moves cache and revision together, so the pair still fits after the move.
    CMenu2Item(CMenu2Item&& other) noexcept = default;
    CMenu2Item& operator=(const CMenu2Item& other);
    CMenu2Item& operator=(CMenu2Item&& other) noexcept;

    // Halves each colour channel and keeps alpha. The mask drops the bit that the shift carries
    // over from the neighbouring channel: 0xff804020 becomes 0xff402010.
    static D3DCOLOR Shade(D3DCOLOR colour) { return ((colour >> 1) & 0x007f7f7fu) | (colour & 0xff000000u); }
    void SetColour(D3DCOLOR colour);
    void SetShadowColour(D3DCOLOR colour);
    void SetFlags(std::uint32_t value);
    D3DCOLOR ColourForState(std::int32_t state) const;
    void Touch();

    // Open to direct writing, but this does not move the revision; call Touch afterwards.
    std::u16string text;
    std::u16string help;
    D3DCOLOR first_colour = 0xffffffff;
    D3DCOLOR second_colour = 0xffffffff;
    D3DCOLOR shade_colour = 0xff7f7f7f;
    D3DCOLOR shadow_colour = 0;
    std::uint32_t flags = 0;
    any::CAny data;
    // Starts at 1, as 0 is left for a cache that has not been filled.
    std::uint32_t revision = 1;
    // Owned by this one item, and null until a layout is stored.
    std::unique_ptr<layout_cache_t> cache;
};

// Draws an item text fitted and aligned in the parameter's cell, with the outline when the shadow
// colour is set.
void DrawItemText(const CMenu2Item::SDrawParam& param, D3DFont* font, D3DCOLOR colour, D3DCOLOR shadow,
                  const D3DXVECTOR2* offset, const char16_t* text, std::int32_t length);
void DrawText(const CMenu2Item::SDrawParam& param, D3DFont* font, D3DCOLOR colour, D3DCOLOR shadow,
              const D3DXVECTOR2* offset, const char16_t* text, std::int32_t length, std::uint32_t layoutBits,
              CMenu2Item::layout_cache_t* cache);
// The text measured in place of `text` when trailing characters are substituted: the last
// non-blank character found in `from` becomes the one at the same place in `to`; the trailing
// blanks stay.
std::u16string SubstituteTrailing(const std::u16string& text, std::u16string_view from, std::u16string_view to);

// The defaults differ on purpose of use: cell {-1, -1} has a negative row and names nothing, while
// {-1, 0} would be read by GetItem as the first item of the header column.
struct press_record_t {
    bool on_cell = false;
    GridT cell{-1, -1};
    POINT point{};
    GridT hit{-1, 0};
    std::int32_t button = 0;
    GridT cursor{};
    D3DXVECTOR2 scroll_target{0, 0};
    bool moved = false;
};

struct move_result_t {
    bool accepted = false;
    bool moved = false;
};

// Lives in a shared_ptr, as Hold depends on it. Geometry members are results of the last refresh
// and may be out of date at any moment; code inside the class has to call RefreshLayout, or go
// through RefreshedLayout, before reading them. Callbacks receive a plain reference and may change
// the menu, so values read before a callback should be read again afterwards.
class CMenu2 : public CWidget, public CAdvancable, public CHasChangeMouseCursor, public std::enable_shared_from_this<CMenu2> {
public:
    using select_fn = std::function<void(CMenu2&, bool decided, const GridT* cell, bool byMouse)>;
    using filter_fn = std::function<Input_ID(CMenu2&, Input_ID, bool repeat, bool byMouse, bool extra)>;

    // Made through Create so that callbacks can hold the menu.
    static std::shared_ptr<CMenu2> Create(D3DXVECTOR2 position, D3DXVECTOR2 viewSize, select_fn select = {});
    ~CMenu2() override;

    // Callbacks.
    select_fn on_select;
    // Called from the destructor before the items are cleared.
    std::function<void(CMenu2&)> on_destroyed;
    std::function<bool(CMenu2&, POINT, GridT, int)> hover_hook;
    filter_fn first_filter;
    filter_fn second_filter;
    std::function<bool(CMenu2&, GridT, const D3DRECTF&, POINT)> hit_test;
    std::function<void(CMenu2&, GridT)> on_cursor_moved;
    std::function<void(CMenu2&, D3DXVECTOR2 target, D3DXVECTOR2 position)> on_scrolled;
    // Called on each SetFront, also when the value stays the same.
    std::function<void(CMenu2&, bool)> on_front_changed;
    std::function<void(CMenu2&, bool)> on_activated;
    std::function<void(CMenu2&, double)> on_advance;
    // Filled with CDefaultDraw by the constructor, so a menu draws its items without further
    // setup.
    std::function<void(CMenu2&, const CMenu2Item::SDrawParam&)> draw_item;
    std::function<std::uint32_t(CMenu2&, const CMenu2Item::SBalloonParam&)> balloon;
    std::function<bool(CMenu2&, bool)> before_draw;
    std::function<void(CMenu2&, bool)> after_draw;

    // Widget operations.
    bool WantsLongCancel() const override { return long_cancel != nullptr; }
    bool IsGridMenu() const override { return true; }
    bool PointMouseAtCursor(bool warp, bool force) override;
    void Draw(bool maskPass) override;
    std::uint32_t Input(const input_event_t& event, std::uint32_t state) override;
    void SetActive(bool active) override;
    void SetFront(bool front) override;
    void Advance(double seconds) override;

    // Items and columns.
    bool SetColumnCount(std::int32_t count);
    bool SetColumnHeader(const CMenu2Item& item, std::int32_t column);
    // Adds to the current column, which is the header column until SetCurrentColumn is called. It
    // marks the layout, so the row count follows.
    void AppendItem(CMenu2Item item);
    // Takes any value without a check; one outside the columns selects the header column.
    void SetCurrentColumn(std::int32_t column) { current_column_ = column; }
    std::int32_t CurrentColumnIndex() const { return current_column_; }
    // Marks the cursor but not the layout. Use AppendItem to add items, because the row count and
    // content size are recomputed under the layout bit.
    std::deque<CMenu2Item>& CurrentColumn();
    CMenu2Item* GetItemInCurrentColumn(std::int32_t row);
    CMenu2Item* GetItem(GridT cell);
    // Reads without marking anything. Column -1 has no header and gives null.
    const CMenu2Item* GetHeaderItem(std::int32_t column) const;
    std::int32_t GetRowCount() const;
    std::int32_t ColumnCount() const { return static_cast<std::int32_t>(columns_.size()); }
    void Clear();

    // Cursor, font and sizes.
    GridT GetCursor();
    GridT PreviousCursor() const { return previous_cursor_; }
    CMenu2Item* GetCursorItem();
    D3DFont* GetFont();
    void SetFont(shared_font_t font) { font_ = std::move(font); }
    void SetFontSize(std::int32_t pixelSize);
    // The width of an item's text in the menu's font (0 without font or text); forItem measures
    // it as drawn in a cell, in the item's own style.
    float MeasureWidth(const CMenu2Item& item, bool forItem);
    void SetCursorAppearance(std::shared_ptr<CCursorAppearance> appearance);
    const std::shared_ptr<CCursorAppearance>& cursor_appearance() const { return cursor_appearance_; }
    const std::shared_ptr<CFrameAppearance>& frame_appearance() const { return frame_; }
    // Accepts AutoMarker in either component; AutoSize then computes that one and keeps the other.
    void SetViewSize(D3DXVECTOR2 size);
    void SetPosition(D3DXVECTOR2 position);
    // The stored setting, which may still be the marker if AutoSize has not run.
    D3DXVECTOR2 position() const { return position_; }
    D3DXVECTOR2 view_size() const { return view_size_; }
    void SetCellSize(float width, float height);
    void SetHeaderSizes(float columnWidth, float rowHeight);
    void SetWrap(bool horizontal, bool vertical);
    void SetFrameShown(bool shown);
    void SetArrowButtonsEnabled(bool enabled);
    void SetScrollBarsEnabled(bool enabled);

    // Geometry.
    void RefreshLayout();
    void AutoSize();
    void UpdateParts();
    // This and the other getters that go through RefreshedLayout may do the whole pending layout,
    // so they are not const and can move the cursor or scroll position.
    float cell_width() { return RefreshedLayout().cell_width_; }
    float cell_height() { return RefreshedLayout().cell_height_; }
    D3DRECTF area_rect() { return RefreshedLayout().area_rect_; }
    D3DXVECTOR2 content_size() { return RefreshedLayout().content_; }
    D3DXVECTOR2 area_size() { return RefreshedLayout().area_; }
    // Read as stored, without a refresh, so a pending layout change is not yet reflected.
    D3DXVECTOR2 scroll_target() const { return scroll_target_; }
    D3DXVECTOR2 scroll_position() const { return scroll_position_; }
    GridT first_visible() { return RefreshedLayout().first_visible_; }
    bool vertically_scrollable() { return RefreshedLayout().v_scrollable_; }
    bool button_shown(int button) const { return button_shown_[static_cast<std::size_t>(button)]; }
    bool bar_shown(int bar) const { return bar_shown_[static_cast<std::size_t>(bar)]; }
    std::uint32_t dirty() const { return dirty_; }
    std::int32_t State() const;

    // Cursor and scrolling.
    bool SetCursor(GridT cell, bool scrollIntoView);
    bool ScrollTo(D3DXVECTOR2 target);
    void ScrollToCell(GridT cell);
    bool ScrollToCellWithMargin(GridT cell, float margin);
    D3DRECTF GetCellRect(GridT cell);
    std::optional<D3DRECTF> GetCellRectClipped(GridT cell);
    GridT GetVisibleCellCount();
    move_result_t TryMoveCursor(GridT cell, bool pointMouse, bool keepScreenPosition, int edgeScroll);
    bool MoveLeft(int n, bool pointMouse, bool keep, bool final = false);
    bool MoveRight(int n, bool pointMouse, bool keep, bool final = false);
    bool MoveUp(int n, bool pointMouse, bool keep, bool revealTop = false);
    bool MoveDown(int n, bool pointMouse, bool keep, bool revealBottom = false);
    bool MoveLeftWrap(int n, bool pointMouse, bool keep, bool final = false);
    bool MoveRightWrap(int n, bool pointMouse, bool keep, bool final = false);
    bool MoveUpWrap(int n, bool pointMouse, bool keep, bool revealTop = false);
    bool MoveDownWrap(int n, bool pointMouse, bool keep, bool revealBottom = false);
    bool MoveHorizontal(int delta, bool pointMouse);
    bool MoveVertical(int delta, bool pointMouse);
    bool MoveHorizontalEx(int delta, bool keep, bool wrapAllowed, bool pointMouse, bool reveal);
    bool MoveVerticalEx(int delta, bool keep, bool wrapAllowed, bool pointMouse, bool reveal);

    // Input.
    GridT HitTest(POINT point, bool outsideCounts);
    void SetHoverCell(GridT cell);
    bool DoAction(Input_ID action, bool repeat, bool byMouse);
    void Select(bool decided, std::optional<GridT> cell, bool byMouse);
    const press_record_t* press() const { return press_.get(); }
    std::uint32_t hover_balloon() const { return hover_balloon_; }

    bool decide_without_cell = false;
    bool cancel_without_cell = true;
    bool decide_by_main_keys_only = false;
    bool cancel_by_main_keys_only = false;
    std::int32_t highest_repeatable = 18;
    // When false, the cursor counts as not selectable whatever item it stands on.
    bool cursor_enabled = true;
    bool snap_horizontal = false;
    bool snap_vertical = true;
    // Its presence alone makes WantsLongCancel return true.
    std::shared_ptr<CLongCancel> long_cancel;

protected:
    CMenu2(D3DXVECTOR2 position, D3DXVECTOR2 viewSize, select_fn select);

private:
    // The header is kept apart from the items, so it takes no row number and is not counted by
    // GetRowCount.
    struct column_t {
        CMenu2Item header;
        std::deque<CMenu2Item> items;
    };
    struct part_t {
        draw_param_t param;
        D3DXVECTOR2 offset{0, 0};
    };

    // Returns the menu itself so that a getter can refresh and read in one expression, in that
    // order.
    CMenu2& RefreshedLayout()
    {
        RefreshLayout();
        return *this;
    }
    // Keep the result in a named variable for as long as the callback runs; a temporary would be
    // released at the end of its statement.
    std::shared_ptr<CMenu2> Hold();
    void UpdateLayout();
    void UpdateView();
    bool ApplyScroll();
    void ResetHover();
    float LineHeight();
    void PlaceBars(const std::array<std::int32_t, 16>& d, float& tv, float& th);
    void PlaceButtons(const std::array<std::int32_t, 16>& d, float tv, float th);
    void DrawCells(D3DFont* font, MenuClipGuard& clip);
    std::uint32_t PointerMoved(const input_event_t& event, std::uint32_t state);
    std::uint32_t ThumbDrag(const input_event_t& event, std::uint32_t state);
    std::optional<Input_ID> MouseButton(const input_event_t& event);
    void ActionStage(Input_ID action, bool repeat, bool byMouse);
    bool MainKeyHeld(bool decide) const;
    bool AllSkippedInColumn(std::int32_t from, std::int32_t to);

    D3DXVECTOR2 position_;
    D3DXVECTOR2 view_size_;
    // All bits are set at first, so the first query computes everything.
    std::uint32_t dirty_ = 0xFFFFFFFFu;
    bool wrap_h_ = false;
    bool wrap_v_ = false;
    // {-1, 0} is the value ResetHover restores, always together with closing the balloon.
    GridT hover_cell_{-1, 0};
    // Zero when no balloon is open. The menu closes it on each change of its items through
    // AppendItem or Clear, and when it is destroyed.
    std::uint32_t hover_balloon_ = 0;
    double last_wheel_ = 0;
    // Never empty. A deque also keeps pointers to existing elements valid when items are appended
    // at the end.
    std::deque<column_t> columns_;
    std::deque<CMenu2Item> header_column_;
    // -1 is the header column.
    std::int32_t current_column_ = -1;
    GridT cursor_{0, 0};
    GridT previous_cursor_{0, 0};
    std::unique_ptr<press_record_t> press_;
    bool frame_shown_ = true;
    bool bars_enabled_ = true;
    bool v_bar_left_ = false;
    bool h_bar_top_ = false;
    bool buttons_enabled_ = true;
    bool cursor_selectable_ = true;
    bool v_scrollable_ = false;
    bool h_scrollable_ = false;
    std::array<bool, 2> bar_shown_{};
    std::array<bool, 4> button_shown_{};
    // UpdateView applies the target again after layout changes, while cells are placed by
    // scroll_position_, so the two may differ.
    D3DXVECTOR2 scroll_target_{0, 0};
    D3DXVECTOR2 scroll_position_{0, 0};
    // Zero or less means computed: the width from the view and column count, the height from the
    // font.
    float cell_width_setting_ = 0;
    float cell_height_setting_ = 0;
    // The setting, which may be the marker or zero; header_width_used_ holds the width in effect.
    float header_column_width_;
    float header_row_height_;
    std::int32_t page_columns_ = 0;
    std::int32_t page_rows_ = 0;
    // The counts seen by the last UpdateLayout, which compares them with the real ones to notice
    // changes. Use ColumnCount and GetRowCount for present numbers.
    std::int32_t column_count_ = 0;
    std::int32_t row_count_ = 0;
    float cell_width_ = 0;
    float cell_height_ = 0;
    float header_width_used_ = 0;
    float header_height_used_ = 0;
    // At least as large as area_ in both directions; what exceeds it can be scrolled.
    D3DXVECTOR2 content_{0, 0};
    D3DXVECTOR2 area_{0, 0};
    D3DRECTF area_rect_{};
    GridT first_visible_{0, 0};
    // Screen position of the first visible cell's corner. It may lie up to half a cell before or
    // after the area's edge while scrolled between cells.
    D3DXVECTOR2 origin_{0, 0};
    // The last pixel inside the area, not the edge after it: left 100 and width 300 give 399.
    float area_right_ = 0;
    float area_bottom_ = 0;
    RECT clip_items_{}, clip_header_column_{}, clip_header_row_{};
    D3DXVECTOR2 cursor_size_{0, 0};
    draw_param_t cursor_param_;
    float frame_scale_ = 1.0f;
    shared_font_t font_;
    // Tells "not tried yet" from "tried and failed", which a null font_ alone can't show.
    bool font_tried_ = false;
    bool front_ = false;
    std::shared_ptr<CCursorAppearance> cursor_appearance_;
    std::shared_ptr<CFrameAppearance> frame_;
    draw_param_t frame_param_;
    std::array<std::shared_ptr<CStandardScrollBarAppearance>, 2> bars_;
    std::array<part_t, 2> bar_parts_;
    std::array<std::shared_ptr<CStandardButtonAppearance>, 4> buttons_;
    std::array<part_t, 4> button_parts_;
};

}  // namespace rothmel::menu2
