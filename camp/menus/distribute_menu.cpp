/*
 * Shares a valet's youkon out over three slots: the player plans steps in a grid, and nothing is
 * stored until the plan is confirmed. The plan decides which steps are possible and what they
 * cost, and refresh writes those verdicts into the cells' records. Input on a cell queues a copy
 * of its record, and apply_presses carries out the first press that is permitted. Home, end and
 * wheel actions skip the queue and change the plan at once. Any change to the pending steps must
 * therefore be followed by refresh, or the cells keep verdicts of the earlier plan. The cursor's
 * cell decides which previews of money, pool and valet are shown.
 */
#include "camp/menus/distribute_menu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/numeric.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/int32_range.h"
#include "camp/menu_rows.h"
#include "camp/menus/valet_menus.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "camp/valet_panels.h"
#include "camp/valet_sheet.h"
#include "camp/viewers/money_viewer.h"
#include "framework/frame.h"
#include "graphics/device/d3d_application.h"
#include "ui/list_menu.h"
#include "ui/widgets.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {
namespace {

constexpr text_id kBackText = 43;
constexpr text_id kConfirmText = 57;
constexpr text_id kQuestion = 152;
constexpr text_id kFirstRefusal = 158;  // 158 to 162 by reason
constexpr text_id kFirstSlotLabel = 205;
constexpr text_id kRaiseHeading = 9;
constexpr text_id kLowerHeading = 12;
// The pool stays untouched while steps are planned and is lowered only in apply, so checks and
// previews must take the pending steps off it themselves.
constexpr std::int32_t kPoolVariable = 4;
constexpr std::uint32_t kConfirmColour = 0xffffff00;

}  // namespace

// --- the plan -------------------------------------------------------------------------------------

std::int64_t youkon_plan_t::pending_total() const { return std::int64_t{pending[1]} + pending[2] + pending[3]; }

// The stored value plus the planned steps, added in 64 bits so that the sum cannot overflow before
// it is clamped. The slot indexes pending, which has four entries, so 4, used elsewhere for the
// valet's total, must not be passed here.
std::int32_t youkon_plan_t::shown(std::int32_t slot) const { return clamp32(std::int64_t{get_valet_youkon(valet, slot)} + pending[static_cast<std::size_t>(slot)]); }

// One verdict serves all three slots, because the pool and the limit are shared between them. The
// pool is tested first, so a plan that breaks both rules reports pool_short.
std::int32_t youkon_plan_t::raise_reason() const
{
    const std::int64_t pool = get_ivalue(kPoolVariable);
    const std::int64_t total = std::int64_t{get_valet_youkon(valet, 4)} + pending_total();
    const std::int64_t limit = config::tuning_int(187, 50);
    // The pool has to cover the steps already pending and one more. Taking the step as the 5 shown
    // on the cells, a pool of 12 with 10 pending is refused, since 12 is below 15.
    if (pool < pending_total() + kStep) return pool_short;
    // Reaching the limit exactly is permitted: with a limit of 50 and steps of 5, a total of 45
    // may still rise, while 46 may not.
    return limit >= total + kStep ? allowed : limit_reached;
}

// Only steps planned in this menu can be taken back; youkon already stored in a slot cannot be
// lowered. The two refusals tell a slot with nothing stored from one that merely has no pending
// step.
std::int32_t youkon_plan_t::lower_reason(std::int32_t slot) const
{
    if (pending[static_cast<std::size_t>(slot)] >= kStep) return allowed;
    return get_valet_youkon(valet, slot) < 1 ? slot_empty : nothing_pending;
}

std::int32_t youkon_plan_t::confirm_reason() const { return pending_total() > 0 ? allowed : nothing_to_confirm; }

// Checks and takes a step in one call. A refused step leaves the plan as it was and returns the
// reason; a slot outside 1 to 3 is answered with nothing_pending before pending is indexed.
std::int32_t youkon_plan_t::step(std::int32_t slot, bool raise)
{
    if (slot < 1 || slot > 3) return nothing_pending;
    const std::int32_t reason = raise ? raise_reason() : lower_reason(slot);
    if (reason == allowed) pending[static_cast<std::size_t>(slot)] += raise ? kStep : -kStep;
    return reason;
}

// Prices each changed slot by the value it would reach, not by the number of steps, and reads the
// stored record for that. The result therefore holds only until the record changes, and it is 0
// for a valet that does not exist.
std::int64_t youkon_plan_t::cost() const
{
    if (!companion_exists(valet)) return 0;
    const dvalet_record_t& record = find_companion(valet);
    std::int64_t sum = 0;
    for (std::int32_t slot = 1; slot <= 3; ++slot)
        if (pending[static_cast<std::size_t>(slot)] != 0)
            sum += youkon_cost(record, slot, shown(slot));
    return sum;
}

// Writes the plan to the store: slots first, then the pool, then the money. The cost and the money
// come from the caller, so the sum charged is the one that was checked before the question was
// asked.
void youkon_plan_t::apply(std::int64_t cost, std::int64_t money)
{
    dvalet_record_t* record = find_companion_for_update(valet);
    // Without a record nothing is charged and the pending steps are kept.
    if (record == nullptr) return;
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        if (pending[slot] == 0) continue;
        const std::int32_t limit = youkon_limit(*record, static_cast<std::int32_t>(slot));
        // The upper bound is raised to at least 0 because std::clamp is undefined when its upper
        // bound lies below its lower one.
        record->youkon[slot] = clamp32(std::clamp<std::int64_t>(std::int64_t{record->youkon[slot]} + pending[slot], 0, std::max(limit, 0)));
    }
    const std::int64_t moved = pending_total();
    if (moved != 0) set_youkon(clamp32(get_ivalue(kPoolVariable) - moved));
    set_ivalue(kMoneyVariable, clamp32(std::max<std::int64_t>(money - cost, 0)));
    // Cleared last, as the slots and the pool are both worked out from it; afterwards the same
    // steps cannot be added a second time.
    pending = {};
}

// --- the menu -------------------------------------------------------------------------------------

namespace {

constexpr std::int32_t kRaiseStep = 4;  // the selectable cell of the raise block, 3 to 5
constexpr std::int32_t kValueColumn = 6;
constexpr std::int32_t kLowerStep = 7;  // the selectable cell of the lower block, 6 to 8
constexpr std::uint32_t kSelectable = menu2::CMenu2Item::kCentre;
constexpr std::uint32_t kSummaryStyle = 0x2001a;
constexpr std::uint32_t kHeading = menu2::CMenu2Item::kCentre | menu2::CMenu2Item::kShrinkX;
constexpr std::uint32_t kAllowedColour = 0xffffffff;
constexpr std::uint32_t kRefusedColour = 0xff808080;
constexpr D3DCOLOR kShade = 0xff7f7f7f;
constexpr D3DCOLOR kBoxGround = 0xff000000;
constexpr double kBoxCorner = 8.0;
constexpr D3DCOLOR kSeparatorColour = 0xff7f7f7f;

any::CAny pack(const distribute_menu_t::datum_t& datum)
{
    return any::CAny::Record(datum);
}

// Rows count from 0 and the plan's slots from 1, so the slot is row + 1 throughout. The buttons'
// records carry row -1 and fail this test.
bool is_slot_row(std::int32_t row) { return row >= 0 && row < 3; }
bool in_raise_block(std::int32_t column) { return column >= 3 && column <= 5; }
bool in_lower_block(std::int32_t column) { return column >= 6 && column <= 8; }

// Black behind the box, as the other boxes have the empty screen behind them; the rounded corners
// are left out so that no square corner shows.
void fill_behind_box(menu2::CMenu2& grid)
{
    const D3DXVECTOR2 at = grid.position();
    const D3DXVECTOR2 size = grid.view_size();
    const auto left = static_cast<std::int32_t>(std::round(at.x));
    const auto top = static_cast<std::int32_t>(std::round(at.y));
    const auto right = static_cast<std::int32_t>(std::round(at.x + size.x));
    const auto bottom = static_cast<std::int32_t>(std::round(at.y + size.y));
    // At a scale of 1.5 the corner is 12 pixels. The two rectangles below form a cross: one spans
    // the full width without the top and bottom 12 pixels, the other the full height without the
    // outer 12 columns, which leaves the four corner squares unpainted.
    const auto corner = static_cast<std::int32_t>(std::ceil(kBoxCorner * uiScale));
    const RECT across{left, top + corner, right, bottom - corner};
    const RECT down{left + corner, top, right - corner, bottom};
    D3D_ColorFillRect(&across, kBoxGround);
    D3D_ColorFillRect(&down, kBoxGround);
}

// A line between the slot rows and the buttons.
void draw_separator(menu2::CMenu2& grid)
{
    const std::optional<D3DRECTF> row = grid.GetCellRectClipped({0, distribute_menu_t::kConfirmRow});
    if (!row) return;
    const D3DRECTF area = grid.area_rect();
    const auto y = static_cast<std::int32_t>(std::round(row->top));
    const auto thickness = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::round(uiScale)));
    // The odd pixel goes above the boundary, so the height equals the thickness: with y at 100, a
    // thickness of 3 gives 98 to 101 and a thickness of 1 gives 99 to 100.
    const RECT line{static_cast<std::int32_t>(std::round(area.left)), y - thickness / 2 - thickness % 2, static_cast<std::int32_t>(std::round(area.right)),
                    y + thickness / 2};
    D3D_ColorFillRect(&line, kSeparatorColour);
}

menu2::CMenu2Item cell(std::uint32_t flags, std::u16string text, std::optional<distribute_menu_t::datum_t> datum = {})
{
    menu2::CMenu2Item item(flags, std::move(text), datum ? pack(*datum) : any::CAny());
    item.shade_colour = kShade;
    return item;
}

}  // namespace

distribute_menu_t::distribute_menu_t(const pre_shared::self_t<distribute_menu_t>& self, system_t& system,
                                     const lineage_t& lineage, std::int32_t valet)
    : menu_node_t(self, system, lineage), plan(valet)
{
    DebugPrintf("Camp: sharing out youkon of 0x%08x, pool %d", static_cast<std::uint32_t>(valet), get_ivalue(kPoolVariable));
    open();
}

menu2::CMenu2* distribute_menu_t::grid() const { return menu ? &menu->grid() : nullptr; }

// Returns a copy, so a queued press keeps the verdict its cell showed at that moment even when
// refresh later replaces the cell's record. There is no result without a menu, a cell or a record
// of this type.
std::optional<distribute_menu_t::datum_t> distribute_menu_t::datum_at(menu2::GridT at) const
{
    menu2::CMenu2* menu_grid = grid();
    const menu2::CMenu2Item* item = menu_grid ? menu_grid->GetItem(at) : nullptr;
    const datum_t* datum = item != nullptr ? item->data.RecordAs<datum_t>() : nullptr;
    return datum != nullptr ? std::optional<datum_t>(*datum) : std::nullopt;
}

void distribute_menu_t::fill(widget::menu::menu_t& built)
{
    menu2::CMenu2& g = built.grid();
    g.SetColumnCount(kColumns);
    g.SetColumnHeader(menu2::CMenu2Item(0, text(1, plan.valet), kHeadingColour), 1);
    g.SetColumnHeader(menu2::CMenu2Item(kSummaryStyle, u"", kHeadingColour), kValueColumn);
    g.SetColumnHeader(menu2::CMenu2Item(kHeading, text(0, kRaiseHeading)), kRaiseStep);
    g.SetColumnHeader(menu2::CMenu2Item(kHeading, text(0, kLowerHeading)), kLowerStep);
    // Items are appended column by column, so each row has to give all nine columns an item, an
    // empty one if need be; a column left out would shift its later items up against the others.
    const auto append = [&](std::int32_t column, menu2::CMenu2Item item) {
        g.SetCurrentColumn(column);
        g.AppendItem(std::move(item));
    };
    constexpr std::uint32_t kPassive = menu2::CMenu2Item::kSkip;
    for (std::int32_t row = 0; row < 3; ++row) {
        append(0, cell(kPassive, u""));
        append(1, cell(kPassive, text(0, kFirstSlotLabel + row)));
        append(2, cell(kPassive, u""));
        // The verdicts start as allowed only as placeholders; the refresh at the end of open sets
        // the real ones before any input is taken.
        const datum_t raise{datum_t::raise, row, youkon_plan_t::allowed};
        const datum_t lower{datum_t::lower, row, youkon_plan_t::allowed};
        append(3, cell(kPassive, u"", raise));
        append(4, cell(kSelectable, u"+5", raise));
        append(5, cell(kPassive, u"", raise));
        append(6, cell(kPassive | menu2::CMenu2Item::kRight, u"", lower));
        append(7, cell(kSelectable, u"-5", lower));
        append(8, cell(kPassive, u"", lower));
    }
    // The order matters: after the three slot rows these become rows 3 and 4, which kConfirmRow
    // and kBackRow have to match. Each of the nine cells carries the button's record, so a press
    // works in any column although only the middle one has the label.
    for (const auto& [kind, label] : {std::pair{datum_t::confirm, kConfirmText}, std::pair{datum_t::back, kBackText}}) {
        const datum_t button{kind, -1, youkon_plan_t::allowed};
        for (std::int32_t column = 0; column < kColumns; ++column)
            append(column, cell(kSelectable, column == kRaiseStep ? text(0, label) : u"", button));
    }
    g.SetCurrentColumn(0);
}

void distribute_menu_t::open()
{
    const auto widget = open_menu_at(default_submenu_position(), [&](widget::menu::menu_t& built) { fill(built); },
                                     {25, false, -1, NAN});
    if (!widget) return;
    menu2::CMenu2& g = widget->grid();
    // The callbacks hold the node weakly and lock it at each call, so they do not keep the menu
    // alive and do nothing to it once it is gone.
    const std::weak_ptr<node_t> weak = lock_self();
    const auto locked = [weak] { return std::dynamic_pointer_cast<distribute_menu_t>(weak.lock()); };
    // Nine equal cells wide enough for a slot's label over columns 1 to 3 at the menu's font.
    widget->on_layout = [](menu2::CMenu2& laid) {
        const float cell_width = 40.0f * static_cast<float>(uiScale);
        const float width = kColumns * round_half_even_float(cell_width);
        // Sizes are set only when the width differs, so a settled layout is left alone. At a scale
        // of 1.5 a cell is 60 wide and the grid 540.
        if (laid.view_size().x != width) {
            laid.SetCellSize(round_half_even_float(cell_width), laid.cell_height());
            laid.SetViewSize({width, laid.view_size().y});
        }
    };
    // The grid opens over the status panel: its box stands on an opaque ground so that nothing
    // under it shows through its rows.
    g.before_draw = [](menu2::CMenu2& laid, bool mask_pass) {
        if (!mask_pass) fill_behind_box(laid);
        return true;
    };
    // Wraps the handler that was already set instead of replacing it. The line is drawn first, so
    // whatever the earlier handler draws comes out on top of it.
    g.after_draw = [drawn = std::move(g.after_draw)](menu2::CMenu2& laid, bool mask_pass) {
        if (!mask_pass) draw_separator(laid);
        if (drawn) drawn(laid, mask_pass);
    };
    g.first_filter = [locked](menu2::CMenu2&, menu2::Input_ID action, bool repeat, bool, bool) {
        const auto self = locked();
        return self ? self->filter(action, repeat) : menu2::None;
    };
    // Decisions and cancels queue presses; the input pass that reported them applies them.
    widget->on_decide = [locked](core::frame_t& frame, menu2::CMenu2Item*, const any::CAny*, bool) {
        const auto self = locked();
        if (!self || !self->menu) return true;
        // The record is read at the cursor now rather than taken from the arguments, so it carries
        // the verdict of the latest refresh.
        if (const auto datum = self->datum_at(self->menu->grid().GetCursor())) self->queue(*datum, false);
        else PlayCampSound(u"se003");
        self->apply_presses(frame);
        return true;
    };
    widget->on_cancel = [locked](core::frame_t& frame, menu2::CMenu2Item*, const any::CAny*, bool) {
        if (const auto self = locked()) {
            self->queue({datum_t::back, -1, youkon_plan_t::allowed}, false);
            self->apply_presses(frame);
        }
        return true;
    };
    // Presses queued by filter arrive without a frame, so they wait in events until this handler
    // can apply them with one.
    widget->input_filter = [locked](core::frame_t& frame, menu2::CMenu2&, menu2::Input_ID&, bool&, bool&) {
        const auto self = locked();
        if (!self || self->events.empty()) return false;
        self->apply_presses(frame);
        return true;
    };
    // A menu built again on its stored row keeps the cursor on a step or a button.
    widget->cursor_setter = [](menu2::CMenu2& laid, std::int32_t&, std::int32_t& row) { laid.SetCursor({kRaiseStep, row}, true); };
    g.on_cursor_moved = [locked](menu2::CMenu2&, menu2::GridT) {
        if (const auto self = locked()) self->describe_cursor();
    };
    // This comes after the handlers are set, because the first refresh also places the cursor and
    // reports its position.
    first_refresh = true;
    refresh(false);
}

// Brings the sheet, the summary, the cells' records and their colours in line with the plan. With
// preview set it also renews the cursor's previews, which a caller making several steps in a row
// can leave until the end.
void distribute_menu_t::refresh(bool preview)
{
    menu2::CMenu2* g = grid();
    if (g == nullptr) return;
    // The valet's sheet stays under the cursor's previews, so leaving a cell shows it again.
    for (std::shared_ptr<void>& holder : valet_holders) system->release_queue.push_back(std::move(holder));
    valet_holders.clear();
    if (system->balloon_viewer)
        if (auto page = show_valet_page(*system->balloon_viewer, plan.valet, valet_line_t::youkon)) valet_holders.push_back(std::move(page));
    const std::int64_t total = std::int64_t{get_valet_youkon(plan.valet, 4)} + plan.pending_total();
    const std::int64_t limit = config::tuning_int(187, 50);
    if (const menu2::CMenu2Item* header = g->GetHeaderItem(kValueColumn)) {
        // The header is handed out as const, so a copy is changed and set again. With 25 stored,
        // 10 pending and a limit of 50 it reads "35 / 50".
        menu2::CMenu2Item summary = *header;
        summary.text = format_checked(u"%d / %d", {clamp32(total), clamp32(limit)});
        g->SetColumnHeader(summary, kValueColumn);
    }
    // Passing no colour leaves the cell's colour as it is; the value column and the unlabelled
    // button cells use this.
    const auto set = [&](menu2::GridT at, const datum_t& datum, std::optional<D3DCOLOR> colour) {
        menu2::CMenu2Item* item = g->GetItem(at);
        if (item == nullptr) return;
        item->data = pack(datum);
        if (colour) item->SetColour(*colour);
        item->Touch();
    };
    const std::int32_t raise = plan.raise_reason();
    for (std::int32_t row = 0; row < 3; ++row) {
        const std::int32_t slot = row + 1;
        const std::int32_t lower = plan.lower_reason(slot);
        for (std::int32_t column = 3; column <= 5; ++column)
            set({column, row}, {datum_t::raise, row, raise}, raise == youkon_plan_t::allowed ? kAllowedColour : kRefusedColour);
        for (std::int32_t column = 7; column <= 8; ++column)
            set({column, row}, {datum_t::lower, row, lower}, lower == youkon_plan_t::allowed ? kAllowedColour : kRefusedColour);
        set({kValueColumn, row}, {datum_t::lower, row, lower}, std::nullopt);
        if (menu2::CMenu2Item* value = g->GetItem({kValueColumn, row})) {
            value->text = format_checked(u"%d  ", {plan.shown(slot)});
            value->shade_colour = kShade;
        }
    }
    const std::int32_t confirm = plan.confirm_reason();
    for (std::int32_t column = 0; column < kColumns; ++column)
        set({column, kConfirmRow}, {datum_t::confirm, -1, confirm},
            column == kRaiseStep ? std::optional<D3DCOLOR>(confirm == youkon_plan_t::allowed ? kConfirmColour : kGreyRowColour) : std::nullopt);
    if (first_refresh) {
        first_refresh = false;
        // Back is the fallback start. It gives way to the first raise step when raising is
        // possible, or else to the first slot with a step to take back.
        menu2::GridT start{kLowerStep + 1, kBackRow};
        if (raise == youkon_plan_t::allowed) start = {kRaiseStep, 0};
        else
            for (std::int32_t row = 0; row < 3; ++row)
                if (plan.lower_reason(row + 1) == youkon_plan_t::allowed) {
                    start = {kLowerStep, row};
                    break;
                }
        g->SetCursor(start, true);
        menu->notify_cursor();
    }
    if (preview) describe_cursor();
}

// On the button rows the cursor may stand in any of the nine columns, but a slot row can be
// selected only in columns 4 and 7. Before a move to the slot rows the column is therefore brought
// to the nearer block: 0 to 5 become 4, 6 to 8 become 7.
void distribute_menu_t::snap()
{
    menu2::CMenu2* g = grid();
    if (g == nullptr) return;
    const menu2::GridT at = g->GetCursor();
    g->SetCursor({at.column <= 5 ? kRaiseStep : kLowerStep, at.row}, true);
}

// Makes no check of its own: the caller must have found the step allowed and must call refresh
// afterwards.
void distribute_menu_t::step_now(std::int32_t row, bool raise)
{
    const std::int32_t slot = row + 1;
    plan.pending[static_cast<std::size_t>(slot)] += raise ? youkon_plan_t::kStep : -youkon_plan_t::kStep;
    DebugPrintf("Camp: youkon of 0x%08x slot %d pending %d", static_cast<std::uint32_t>(plan.valet), slot,
                plan.pending[static_cast<std::size_t>(slot)]);
}

// Turns the grid's actions into steps. None leaves the action to the grid, kDroppedAction swallows
// it, and another action takes its place.
menu2::Input_ID distribute_menu_t::filter(menu2::Input_ID action, bool repeat)
{
    menu2::CMenu2* g = grid();
    if (g == nullptr) return menu2::None;
    const menu2::GridT at = g->GetCursor();
    const bool slot_row = is_slot_row(at.row);
    // A press from a held key is queued as quiet, so holding a key against a refusal does not
    // bring up the notice again and again.
    const bool quiet = repeat;
    const auto queue_here = [&](menu2::Input_ID without) {
        const auto datum = datum_at(at);
        if (!datum || datum->kind == datum_t::none) return without;
        queue(*datum, quiet);
        return menu2::kDroppedAction;
    };
    const auto allowed = [&](bool raise) {
        return raise ? plan.raise_reason() == youkon_plan_t::allowed : plan.lower_reason(at.row + 1) == youkon_plan_t::allowed;
    };
    switch (action) {
    case menu2::Up:
        if (at.row == kConfirmRow) snap();
        return menu2::None;
    case menu2::Down:
        // A fresh press on the last row may wrap round to the slot rows, so the column is prepared
        // first; a repeated one is left as it is.
        if (!repeat && at.row == g->GetRowCount() - 1) snap();
        return menu2::None;
    case menu2::Left:
    case menu2::Right: {
        if (!slot_row) return menu2::kDroppedAction;
        const bool raise = action == menu2::Left;
        // The first press towards the other block only moves the cursor there; a press inside the
        // block takes the step. The cursor is set to the block's near edge, and the returned
        // action carries it on: from 7, left sets column 5 and moves on to 4, and the next left
        // raises.
        if (raise ? !in_raise_block(at.column) : !in_lower_block(at.column)) {
            g->SetCursor({raise ? 5 : kValueColumn, at.row}, true);
            return action;
        }
        return queue_here(menu2::Decide);
    }
    case menu2::PageUp:
    case menu2::PageLeft:
        // Needed only upwards, since all cells of the button rows can be selected.
        snap();
        return menu2::First;
    case menu2::PageDown:
    case menu2::PageRight:
        return menu2::Last;
    case menu2::First:
    case menu2::Last:
    case menu2::FirstColumn:
    case menu2::LastColumn: {
        if (!slot_row || repeat) return menu2::kDroppedAction;
        const bool raise = action == menu2::First || action == menu2::FirstColumn;
        // Ends because each step brings the next refusal closer. With a pool of 23, a stored total
        // of 20, a limit of 50 and steps of 5, raising stops after four steps: 20 are pending and
        // a fifth would need 25.
        while (allowed(raise)) {
            step_now(at.row, raise);
            refresh(false);
        }
        describe_cursor();
        PlayCampSound(u"se004");
        g->SetCursor({raise ? 5 : kValueColumn, at.row}, true);
        return raise ? menu2::Left : menu2::Right;
    }
    case menu2::Decide:
        // On a button row the grid keeps the action, and its own decision reaches on_decide, which
        // queues the button.
        return slot_row ? queue_here(menu2::None) : menu2::None;
    case menu2::WheelUp:
    case menu2::WheelDown: {
        const bool raise = action == menu2::WheelUp;
        // A refused wheel step goes to the grid without a notice.
        if (!slot_row || !allowed(raise)) return menu2::None;
        step_now(at.row, raise);
        refresh(true);
        PlayCampSound(u"se004");
        return menu2::kDroppedAction;
    }
    default: return menu2::None;
    }
}

void distribute_menu_t::apply_presses(core::frame_t& frame)
{
    // While input is disabled the presses stay queued for a later pass.
    if (!frame.input_enabled || events.empty()) return;
    const std::deque<press_t> presses = std::move(events);
    // A moved-from deque has no guaranteed content, so it is emptied explicitly.
    events.clear();
    std::int32_t reason = youkon_plan_t::allowed;
    bool loud = false;
    bool button = false;
    const auto remember = [&](std::int32_t refused) {
        // Keeps the first refusal, so the notice names the reason met earliest in the queue.
        if (reason == youkon_plan_t::allowed) reason = refused;
    };
    for (const press_t& press : presses) {
        const datum_t& datum = press.datum;
        if (datum.kind == datum_t::lower || datum.kind == datum_t::raise) {
            loud |= !press.quiet_hint;
            if (datum.reason == youkon_plan_t::allowed && is_slot_row(datum.row)) {
                step_now(datum.row, datum.kind == datum_t::raise);
                refresh(true);
                PlayCampSound(u"se004");
                frame.input_enabled = false;
                // One pass takes at most one step. The remaining presses are dropped, since their
                // verdicts were recorded before this step changed the plan.
                return;
            }
            remember(datum.reason);
            continue;
        }
        if (datum.kind != datum_t::confirm && datum.kind != datum_t::back) continue;
        button = true;
        if (datum.reason != youkon_plan_t::allowed) {
            remember(datum.reason);
            continue;
        }
        if (datum.kind == datum_t::back) {
            cancel(frame);
            return;
        }
        confirm();
        frame.input_enabled = false;
        return;
    }
    // Reached only when no press could be carried out. A refused button is announced even if
    // quiet, a refused step only if at least one step press was not. The reason picks the text:
    // reason 3 gives 158 + 3 - 1 = 160.
    if ((button || loud) && reason >= youkon_plan_t::pool_short && reason <= youkon_plan_t::nothing_to_confirm) {
        PlayCampSound(u"se003");
        ShowCampNotice(*system, text(0, kFirstRefusal + reason - 1));
    }
    frame.input_enabled = false;
}

// Checks the price before asking, so a plan that is too dear never reaches the question. A cost
// equal to the money passes and leaves 0.
void distribute_menu_t::confirm()
{
    const std::int64_t money = get_ivalue(kMoneyVariable);
    const std::int64_t cost = plan.cost();
    if (cost > money) {
        PlayCampSound(u"se003");
        ShowCampNotice(*system, text(0, kShortOfMoney));
        return;
    }
    // The answer comes later, so it works on a copy of the plan with the cost and money read here.
    // The lambda is mutable because apply clears the copy's pending steps.
    youkon_plan_t steps = plan;
    valet_confirm(*this, plan.valet, kQuestion, [this, steps, cost, money]() mutable {
        // The question answers only while this menu lives.
        play(*system);
        steps.apply(cost, money);
        DebugPrintf("Camp: youkon of 0x%08x shared out: slots %d %d %d, pool %d, money %d", static_cast<std::uint32_t>(steps.valet),
                    get_valet_youkon(steps.valet, 1), get_valet_youkon(steps.valet, 2), get_valet_youkon(steps.valet, 3),
                    get_ivalue(kPoolVariable), get_ivalue(kMoneyVariable));
    }, true);
}

// Replaces the previews of the last cell with those of the current one: a step shows the plan as
// it would be after it, confirm shows the plan as it stands, and back shows no change.
void distribute_menu_t::describe_cursor()
{
    menu2::CMenu2* g = grid();
    if (g == nullptr) return;
    for (std::shared_ptr<void>& holder : cursor_holders) system->release_queue.push_back(std::move(holder));
    cursor_holders.clear();
    const menu2::GridT at = g->GetCursor();
    const auto datum = datum_at(at);
    const std::int32_t kind = datum ? datum->kind : datum_t::none;
    const D3DRECTF place = g->GetCellRect(at);
    DebugPrintf("Camp: cursor on cell %d %d at %d,%d size %d,%d", at.column, at.row, static_cast<int>(std::round(place.left)),
                static_cast<int>(std::round(place.top)), static_cast<int>(std::round(place.right - place.left)),
                static_cast<int>(std::round(place.bottom - place.top)));
    if ((kind == datum_t::lower || kind == datum_t::raise) && is_slot_row(datum->row)) {
        const std::int32_t slot = datum->row + 1;
        // A refused step previews the plan unchanged. An allowed lower step on a slot with 10
        // pending gives -1, so with steps of 5 the preview shows 5 pending.
        const std::int32_t delta = datum->reason != youkon_plan_t::allowed ? 0 : kind == datum_t::raise ? 1 : -1;
        youkon_plan_t after = plan;
        after.pending[static_cast<std::size_t>(slot)] += delta * youkon_plan_t::kStep;
        show(after.cost(), after.pending, slot, delta, false);
    } else if (kind == datum_t::confirm) {
        show(plan.cost(), plan.pending, 4, 0, false);
    } else if (kind == datum_t::back) {
        show(0, {}, 0, 0, true);
    }
    // On a button the bar spans the row; on a step it covers the step's block.
    if (const auto& cursor = g->cursor_appearance(); cursor && cursor->row_span != (kind >= datum_t::confirm)) {
        cursor->row_span = kind >= datum_t::confirm;
        cursor->Restart();
    }
    if (auto* bar = dynamic_cast<menu2::CStandardCursorAppearance*>(g->cursor_appearance().get())) {
        const float widen = kind >= datum_t::confirm ? 0.0f : round_half_even_float(g->cell_width() / 2);
        if (bar->widen != widen) {
            bar->widen = widen;
            bar->dirty = true;
        }
    }
}

// Slots 1 to 3 preview one slot, 4 stands for the whole valet and 0 for none. The holders returned
// by the viewers are kept until the next call of describe_cursor hands them to the release queue.
void distribute_menu_t::show(std::int64_t cost, const std::array<std::int32_t, 4>& values, std::int32_t slot, std::int32_t delta,
                             bool back_help)
{
    if (system->money_viewer) cursor_holders.push_back(system->money_viewer->preview(clamp32(-cost)));
    // The pool preview is skipped when the viewer is of another kind. Pending steps of 5, 10 and 0
    // are shown as a change of -15.
    if (auto* youkon = dynamic_cast<dynamic_youkon_viewer_t*>(system->money_viewer.get()))
        cursor_holders.push_back(youkon->preview_pool(clamp32(-(std::int64_t{values[1]} + values[2] + values[3]))));
    if (system->balloon_viewer) {
        if (back_help) {
            if (auto page = show_command_help(*system->balloon_viewer, kBackText)) cursor_holders.push_back(std::move(page));
        } else if (auto page = show_valet_page_with_youkon_step(*system->balloon_viewer, plan.valet, values, slot,
                                                                delta * youkon_plan_t::kStep)) {
            cursor_holders.push_back(std::move(page));
        }
    }
    if (slot >= 1 && slot <= 4)
        if (auto panel = youkon_panel(plan.valet, slot == 4 ? 0 : slot, values, delta)) cursor_holders.push_back(std::move(panel));
}

}  // namespace rothmel::camp
