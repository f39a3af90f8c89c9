// The companion's two status panels at the left of the barn's screen, framed balloons drawn in
// device pixels: the youkon panel (for each youkon slot the bonus gained level by level) and the
// youriki panel (the youriki skills by rank with the points each rank needs). A change under
// consideration shows in colour: rows it gains blue, rows it loses red, rows not reached grey.
// A panel stays on screen while its handle is held.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win_types.h"
#include "ui/shared_font.h"

namespace rothmel::menu2 {
class CBalloon;
}

namespace rothmel::camp {

inline constexpr std::uint32_t kPanelReached = 0xff000000;
inline constexpr std::uint32_t kPanelNotReached = 0xffa0a0a0;
inline constexpr std::uint32_t kPanelGained = 0xff3f7fff;
inline constexpr std::uint32_t kPanelLost = 0xffff3f3f;
inline constexpr std::uint32_t kPanelTitle = 0xff3f7f3f;

// align: 0 centred in its column, 1 right, anything else left; gap 1 adds the column gap after.
struct panel_cell_t {
    std::u16string text;
    std::int32_t text_width = 0;
    std::int32_t align = 2;
    std::int32_t gap = 0;
};

// A measured row widens the columns its cells stand in; advance is what y moves after it.
struct panel_row_t {
    std::vector<panel_cell_t> cells;
    std::uint32_t colour = kPanelReached;
    std::int32_t advance = 0;
    bool measured = false;
};

// A small table in device pixels, its sizes from the render scale.
class status_panel_t {
public:
    // The font is made for the size unless told not to (tests and fuzzing read only the rows).
    explicit status_panel_t(double scale, bool with_font = true);

    void add_title(std::u16string title);
    // A numbered row: a label, a number (empty for 0 when asked) and the row's text.
    void add_row(std::u16string label, std::int32_t number, bool empty_zero, std::u16string text, std::uint32_t colour);
    // The column widths and the height from the rows' measured texts.
    void lay_out();
    void draw(POINT origin) const;

    double scale;
    std::int32_t font_size;
    std::int32_t line_height;
    std::int32_t width;
    std::int32_t height = 0;
    std::int32_t padding;
    menu2::shared_font_t font;
    std::vector<panel_row_t> rows;
    std::vector<std::int32_t> column_widths;
};

// Slot 1 to 3: that slot's bonuses, the row the step of delta (+ or -) changes marked; any other
// slot: all three, each with the pending change coloured. pending: per slot 1 to 3 (index 0 unused).
void fill_youkon_panel(status_panel_t& panel, std::int32_t valet, std::int32_t slot, const std::array<std::int32_t, 4>& pending,
                       std::int32_t delta);
// The youriki skills by rank; gain: ranks added (or removed) by the change considered.
void fill_youriki_panel(status_panel_t& panel, std::int32_t valet, std::int32_t gain);

// Where a panel's logical point stands in device pixels now: it follows the render scale and the
// letterbox of this moment, so a resized window moves the next panel.
POINT panel_position(double logical_x, double logical_y);

using panel_handle_t = std::shared_ptr<menu2::CBalloon>;
// Empty when nothing is shown (no font, no rows, no balloon picture).
panel_handle_t youkon_panel(std::int32_t valet, std::int32_t slot, const std::array<std::int32_t, 4>& pending = {},
                            std::int32_t delta = 0);
// Empty also for valet 0 and a valet without a record.
panel_handle_t youriki_panel(std::int32_t valet, std::int32_t gain = 0);

}  // namespace rothmel::camp
