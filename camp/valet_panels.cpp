/*
 * Fills, measures and shows small tables about a valet. A fill function adds title and data rows,
 * lay_out turns them into column widths and a height, and a balloon of that size calls back to
 * draw them, so the steps must run in this order. The returned handle's deleter owns the table,
 * which keeps it alive for the callback. Colours come either from the row or, in the youriki
 * table, from tags inside the text.
 */
#include "camp/valet_panels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "app/startup.h"
#include "base/file_names.h"
#include "base/numeric.h"
#include "camp/icon_sheets.h"
#include "camp/int32_range.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "camp/valet_sheet.h"
#include "graphics/text/user_icon.h"
#include "ui/balloon.h"
#include "zentlib/data/table_records.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/companion_rules.h"

namespace rothmel::camp {
namespace {

constexpr std::uint32_t kDrawFlags = 0x10c00;
constexpr std::int32_t kIconKind = 17;
constexpr double kPanelX = 192.0;
constexpr double kYoukonY = 360.0;
constexpr double kYourikiY = 432.0;
// A level takes the low byte of a bonus key, so a higher one would run into the slot's bits.
constexpr std::int32_t kLevelsLimit = 0xff;

// Group 0 texts.
constexpr std::int32_t kSlotTitle = 156;
constexpr std::int32_t kFirstSlotName = 293;
constexpr std::int32_t kYourikiTitle = 61;

// One icon sheet for every panel alive; it goes with the last of them.
std::shared_ptr<D3DFont_UserIcon> panel_icons()
{
    // The weak reference lets fonts share the sheet without keeping it loaded: once the last font
    // lets go, the next call loads it again.
    static std::weak_ptr<D3DFont_UserIcon> shared;
    if (auto sheet = shared.lock()) return sheet;
    auto sheet = std::make_shared<D3DFont_UserIcon>();
    sheet->Load(CreateFileName(kIconKind, u"battle\\bt_icons16").c_str(), kIconCell);
    shared = sheet;
    return sheet;
}

menu2::shared_font_t panel_font(std::int32_t size)
{
    // A very small render scale truncates to size 0; the caller then gets no font and shows no
    // panel.
    if (size < 1) return {};
    menu2::shared_font_t font = menu2::create_shared_font({size, 8, false, true, 256, 0});
    if (!font) return {};
    font->drawFlags = kDrawFlags;
    font->iconSet = panel_icons();
    return font;
}

// The clamp comes before the cast because converting a double outside the integer's range is
// undefined.
std::int32_t truncated(double value) { return static_cast<std::int32_t>(std::clamp(std::trunc(value), -1e6, 1e6)); }

// The bonus a slot gives at a level: the second text of its record, empty when there is none.
std::u16string youkon_bonus(std::int32_t slot, std::int32_t level)
{
    // Slot 2 at level 5 adds 0x205 to the base key.
    return text(1, kYoukonBonusKey | (slot << 8) | level, 1);
}

// btConfig 187 held to the levels the bonus keys can name.
std::int32_t youkon_levels() { return std::clamp(config::tuning_int(187, 0), 0, kLevelsLimit); }

void fill_one_slot(status_panel_t& panel, std::int32_t valet, std::int32_t slot, std::int32_t pending, std::int32_t delta)
{
    panel.add_title(format_checked(text(0, kSlotTitle), {std::u16string_view(text(0, kFirstSlotName + slot))}));
    // The pending change is already part of the reached level: 3 owned and 1 pending colour levels
    // 1 to 4 as reached. A valet without a record starts from 0.
    const std::int32_t reached = add_clamped(companion_exists(valet) ? get_valet_youkon(valet, slot) : 0, pending);
    const std::u16string label = text(0, kYoukonWord);
    const std::size_t first = panel.rows.size();
    for (std::int32_t level = 1; level <= youkon_levels(); ++level) {
        std::u16string bonus = youkon_bonus(slot, level);
        // Levels without a bonus text get no row, so the level numbers shown can have gaps.
        if (bonus.empty()) continue;
        panel.add_row(label, level, false, std::move(bonus), level <= reached ? kPanelReached : kPanelNotReached);
    }
    const auto rows = std::span(panel.rows).subspan(first);
    if (delta > 0) {
        // After a step up the gained level is the highest reached one, hence the search from the
        // end. After a step down the level just given up is the first one not reached, so the
        // other branch searches from the front.
        const auto last = std::find_if(rows.rbegin(), rows.rend(), [](const panel_row_t& row) { return row.colour == kPanelReached; });
        if (last != rows.rend()) last->colour = kPanelGained;
    } else if (delta < 0) {
        const auto next = std::find_if(rows.begin(), rows.end(), [](const panel_row_t& row) { return row.colour == kPanelNotReached; });
        if (next != rows.end()) next->colour = kPanelLost;
    }
}

void fill_all_slots(status_panel_t& panel, std::int32_t valet, const std::array<std::int32_t, 4>& pending)
{
    const std::u16string label = text(0, kYoukonWord);
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
        const std::int32_t current = companion_exists(valet) ? get_valet_youkon(valet, slot) : 0;
        const std::int32_t change = pending[static_cast<std::size_t>(slot)];
        const std::int32_t after = add_clamped(current, change);
        // When levels are lost the list still runs to the current level, so that the lost rows can
        // be seen. With 3 owned and a change of -1, level 3 is red; with +2, levels 4 and 5 are
        // blue.
        const std::int32_t shown = std::min(change < 0 ? current : after, kLevelsLimit);
        bool titled = false;
        for (std::int32_t level = 1; level <= shown; ++level) {
            std::u16string bonus = youkon_bonus(slot, level);
            if (bonus.empty()) continue;
            // The title waits for the first bonus, so a slot with none leaves no heading. The
            // space between slots is added to the last row's advance: 8 pixels at font size 20.
            if (!titled) {
                if (!panel.rows.empty()) panel.rows.back().advance += panel.font_size * 2 / 5;
                panel.add_title(format_checked(text(0, kSlotTitle), {std::u16string_view(text(0, kFirstSlotName + slot))}));
                titled = true;
            }
            const std::uint32_t colour = level > current ? kPanelGained : level > after ? kPanelLost : kPanelReached;
            panel.add_row(label, level, false, std::move(bonus), colour);
        }
    }
}

bool makes_row(const valet_skill_t& skill)
{
    // The entry's high value serves as the rank, and only ranks 1 to 9 are listed.
    return skill.entry != nullptr && skill.entry->low == kRankEntry && skill.entry->high >= 1 && skill.entry->high <= 9;
}

// Destroys the balloon and then its panel.
struct panel_owner_t {
    // The balloon holds a bare pointer to the panel as its callback argument; this reference keeps
    // the panel alive until Destroy has been called.
    std::shared_ptr<status_panel_t> panel;
    void operator()(menu2::CBalloon* balloon) const
    {
        if (balloon != nullptr) balloon->Destroy();
    }
};

int panel_callback(menu2::CBalloon* balloon, int event, void* data, void* user)
{
    if (event == 0) balloon->tail_hidden = 1;
    // For event 2 the data is the point to draw from, and user is the panel given at creation.
    if (event == 2 && data != nullptr && user != nullptr) static_cast<const status_panel_t*>(user)->draw(*static_cast<POINT*>(data));
    return 0;
}

panel_handle_t show_panel(std::shared_ptr<status_panel_t> panel, double logical_y)
{
    // Must come before the tests and the balloon, since the height is not known until the rows are
    // laid out.
    panel->lay_out();
    // A title over no level or rank says nothing: no frame is shown for it.
    const bool listed = std::any_of(panel->rows.begin(), panel->rows.end(), [](const panel_row_t& row) { return row.measured; });
    if (panel->height < 1 || !listed) return {};
    const POINT at = panel_position(kPanelX, logical_y);
    // The padding is added on both sides here, and draw moves in by the same padding.
    menu2::CBalloon* balloon =
        menu2::CBalloon::CreateWithSize(at.x, at.y, panel->width + 2 * panel->padding, panel->height + 2 * panel->padding,
                                        &panel_callback, panel.get(), menu2::CBalloon::kCentred | menu2::CBalloon::kStayOffScreen);
    if (balloon == nullptr) return {};
    return panel_handle_t(balloon, panel_owner_t{std::move(panel)});
}

}  // namespace

status_panel_t::status_panel_t(double scale, bool with_font)
    : scale(std::isfinite(scale) ? std::clamp(scale, 0.0, 64.0) : 1.0),
      font_size(truncated(this->scale * 20.0)),
      line_height(font_size * 120 / 100),
      width(font_size * 12),
      padding(truncated((this->scale - 1.0) / 0.875 * 8.0)),
      font(with_font ? panel_font(font_size) : nullptr)
{
}

void status_panel_t::add_title(std::u16string title)
{
    // The title sits in the middle of three cells to line up with the number column. It is not
    // measured, so a long title runs on to the right instead of pushing the texts away.
    rows.push_back({{{}, {std::move(title), 0, 2, 1}, {}}, kPanelTitle, font_size * 5 / 4, false});
}

void status_panel_t::add_row(std::u16string label, std::int32_t number, bool empty_zero, std::u16string text, std::uint32_t colour)
{
    // A hidden zero leaves its cell empty but in place, so the row's text stays in the third
    // column.
    std::u16string shown = empty_zero && number == 0 ? std::u16string() : format_checked(u"%d%s", {number, std::u16string_view()});
    rows.push_back({{{std::move(label), 0, 2, 0}, {std::move(shown), 0, 1, 1}, {std::move(text), 0, 2, 1}}, colour, line_height, true});
}

void status_panel_t::lay_out()
{
    // Starting from nothing lets this run again after rows were added. Without a font the text
    // widths are 0, while the height still adds up.
    column_widths.clear();
    height = 0;
    for (panel_row_t& row : rows) {
        if (column_widths.size() < row.cells.size()) column_widths.resize(row.cells.size(), 0);
        for (std::size_t k = 0; k < row.cells.size(); ++k) {
            panel_cell_t& cell = row.cells[k];
            cell.text_width = 0;
            if (font && !cell.text.empty()) {
                TextSize size;
                font->shared->MeasureText(size, cell.text.data(), cell.text.data() + cell.text.size(), font->drawFlags, nullptr,
                                          font->iconSet.get());
                cell.text_width = size.width;
            }
            if (row.measured) column_widths[k] = std::max(column_widths[k], cell.text_width);
        }
        height = add_clamped(height, row.advance);
    }
}

void status_panel_t::draw(POINT origin) const
{
    if (!font) return;
    const std::int32_t gap = std::max(font_size / 4, 1);
    std::int32_t y = origin.y - truncated(2.0 * scale) + padding;
    for (const panel_row_t& row : rows) {
        // This changes the font itself, so the colour has to be set again for each row.
        font->defaultColor = row.colour;
        std::int32_t x = origin.x + padding + truncated(4.0 * scale);
        // The second bound covers rows added since the last lay_out: cells beyond the measured
        // columns are not drawn.
        for (std::size_t k = 0; k < row.cells.size() && k < column_widths.size(); ++k) {
            const panel_cell_t& cell = row.cells[k];
            const std::int32_t right = x + column_widths[k];
            // In a column 30 wide, a text of 12 starts 9 pixels in when centred and 18 when
            // right-aligned, which lines up the digits of the numbers.
            const std::int32_t start = cell.align == 0 ? x + (column_widths[k] - cell.text_width) / 2
                                       : cell.align == 1 ? right - cell.text_width
                                                         : x;
            if (!cell.text.empty()) DrawTextWithStyle(font.get(), start, y, cell.text.data(), cell.text.data() + cell.text.size(), 0);
            // The step uses the column's width, not the text's, so the next cells of all rows
            // start at the same x.
            x = right + (cell.gap == 1 ? gap : 0);
        }
        y += row.advance;
    }
}

void fill_youkon_panel(status_panel_t& panel, std::int32_t valet, std::int32_t slot, const std::array<std::int32_t, 4>& pending,
                       std::int32_t delta)
{
    // The range test also guards the array index; the table of all slots has no use for delta.
    if (slot >= 1 && slot <= 3) fill_one_slot(panel, valet, slot, pending[static_cast<std::size_t>(slot)], delta);
    else fill_all_slots(panel, valet, pending);
}

void fill_youriki_panel(status_panel_t& panel, std::int32_t valet, std::int32_t gain)
{
    if (valet == 0 || !companion_exists(valet)) return;
    panel.add_title(text(0, kYourikiTitle));
    const std::u16string grey = colour_tag(0xa0a0a0);
    const std::int32_t limit = valet_youriki_rank_limit(valet);
    const std::int32_t maximum = valet_max_level();
    const std::int32_t target = add_clamped(valet_youriki_rank(valet), gain);
    // The texts of ranks reachable with the change, kept by rank, to replace the plain ones in the
    // full list below.
    std::map<std::int32_t, std::u16string> reached;
    if (gain != 0)
        for (const valet_skill_t& skill : valet_skill_list(valet, maximum, target, colour_tag(kRiseBlue)))
            if (makes_row(skill) && skill.reachable) reached[skill.entry->high] = skill.text;
    for (const valet_skill_t& skill : valet_skill_list(valet, maximum, limit, grey)) {
        if (!makes_row(skill)) continue;
        const std::int32_t rank = skill.entry->high;
        std::u16string shown = skill.text;
        if (gain != 0) {
            const auto found = reached.find(rank);
            // A rank reachable at the target takes its text from the map. Otherwise a rank above
            // the target is greyed: with rank 4 and a gain of -1 the target is 3, so a rank 4
            // skill missing from the map turns grey.
            shown = found != reached.end() ? found->second : (target < rank ? grey : std::u16string()) + skill.text;
        }
        panel.add_row({}, youriki_required(rank), true, std::move(shown), kPanelReached);
    }
}

POINT panel_position(double logical_x, double logical_y)
{
    const auto at = [](double logical, double offset) {
        // At scale 1.5 with a letterbox offset of 100, logical 192 lands on 388. A result that is
        // not finite becomes 0, because it could not be cast.
        const double device = round_half_even_double(logical * uiScale + offset);
        return static_cast<std::int32_t>(std::isfinite(device) ? std::clamp(device, -1e6, 1e6) : 0.0);
    };
    return {at(logical_x, letterboxRect.left), at(logical_y, letterboxRect.top)};
}

panel_handle_t youkon_panel(std::int32_t valet, std::int32_t slot, const std::array<std::int32_t, 4>& pending, std::int32_t delta)
{
    auto panel = std::make_shared<status_panel_t>(uiScale);
    if (!panel->font) return {};
    fill_youkon_panel(*panel, valet, slot, pending, delta);
    return show_panel(std::move(panel), kYoukonY);
}

panel_handle_t youriki_panel(std::int32_t valet, std::int32_t gain)
{
    // Tested before the panel is made, so no font is created for a valet that has nothing to show.
    if (valet == 0 || !companion_exists(valet)) return {};
    auto panel = std::make_shared<status_panel_t>(uiScale);
    if (!panel->font) return {};
    fill_youriki_panel(*panel, valet, gain);
    return show_panel(std::move(panel), kYourikiY);
}

}  // namespace rothmel::camp
