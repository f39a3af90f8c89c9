#include "camp/menus/distribute_menu.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/menus/valet_menus.h"
#include "camp/text/checked_format.h"
#include "camp/valet_panels.h"
#include "camp/viewers/money_viewer.h"
#include "framework/frame.h"
#include "ui/list_menu.h"
#include "ui/widgets.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {
namespace {

constexpr text_id kBackRow = 43;
constexpr text_id kConfirmRow = 57;
constexpr text_id kQuestion = 152;
constexpr text_id kShortOfMoney = 114;
constexpr text_id kFirstRefusal = 158;  // 158 to 162 by reason
constexpr text_id kFirstSlotLabel = 205;
constexpr std::int32_t kPoolVariable = 4;
constexpr std::int32_t kMoneyVariable = 3;
constexpr std::uint32_t kCaptionColour = 0xff00ffff;
constexpr std::uint32_t kConfirmColour = 0xffffff00;

std::int32_t clamp32(std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

// --- the plan -------------------------------------------------------------------------------------

std::int64_t youkon_plan_t::pending_total() const { return std::int64_t{pending[1]} + pending[2] + pending[3]; }

std::int32_t youkon_plan_t::shown(std::int32_t slot) const { return clamp32(std::int64_t{get_valet_youkon(valet, slot)} + pending[static_cast<std::size_t>(slot)]); }

std::int32_t youkon_plan_t::raise_reason() const
{
    const std::int64_t pool = get_ivalue(kPoolVariable);
    const std::int64_t total = std::int64_t{get_valet_youkon(valet, 4)} + pending_total();
    const std::int64_t limit = config::tuning_int(187, 50);
    if (pool < pending_total() + kStep) return pool_short;
    return limit >= total + kStep ? allowed : limit_reached;
}

std::int32_t youkon_plan_t::lower_reason(std::int32_t slot) const
{
    if (pending[static_cast<std::size_t>(slot)] >= kStep) return allowed;
    return get_valet_youkon(valet, slot) < 1 ? slot_empty : nothing_pending;
}

std::int32_t youkon_plan_t::confirm_reason() const { return pending_total() > 0 ? allowed : nothing_to_confirm; }

std::int32_t youkon_plan_t::step(std::int32_t slot, bool raise)
{
    if (slot < 1 || slot > 3) return nothing_pending;
    const std::int32_t reason = raise ? raise_reason() : lower_reason(slot);
    if (reason == allowed) pending[static_cast<std::size_t>(slot)] += raise ? kStep : -kStep;
    return reason;
}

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

void youkon_plan_t::apply(std::int64_t cost, std::int64_t money)
{
    dvalet_record_t* record = find_companion_for_update(valet);
    if (record == nullptr) return;
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        if (pending[slot] == 0) continue;
        const std::int32_t limit = youkon_limit(*record, static_cast<std::int32_t>(slot));
        record->youkon[slot] = clamp32(std::clamp<std::int64_t>(std::int64_t{record->youkon[slot]} + pending[slot], 0, std::max(limit, 0)));
    }
    const std::int64_t moved = pending_total();
    if (moved != 0) set_youkon(clamp32(get_ivalue(kPoolVariable) - moved));
    set_ivalue(kMoneyVariable, clamp32(std::max<std::int64_t>(money - cost, 0)));
    pending = {};
}

// --- the menu -------------------------------------------------------------------------------------

distribute_menu_t::distribute_menu_t(const pre_shared::self_t<distribute_menu_t>& self, system_t& system,
                                     const lineage_t& lineage, std::int32_t valet)
    : menu_node_t(self, system, lineage), plan(valet)
{
    DebugPrintf("Camp: sharing out youkon of 0x%08x, pool %d", static_cast<std::uint32_t>(valet), get_ivalue(kPoolVariable));
    open();
}

void distribute_menu_t::open()
{
    const auto widget = open_menu_at(default_submenu_position(), [&](widget::menu::menu_t& built) {
        built.add_label_row(text(1, plan.valet), kCaptionColour);
        const bool raise = plan.raise_reason() == youkon_plan_t::allowed;
        for (std::int32_t slot = 1; slot <= 3; ++slot) {
            const bool pending = plan.pending[static_cast<std::size_t>(slot)] != 0;
            const std::u16string value = (pending ? colour_tag(kRiseBlue) : std::u16string()) + format_checked(u"%d", {plan.shown(slot)});
            const bool movable = raise || plan.lower_reason(slot) == youkon_plan_t::allowed;
            built.add_pair_item(text(0, kFirstSlotLabel + slot - 1), value, any::CAny(slot), movable ? kRowColour : kGreyRowColour);
        }
        const bool confirmable = plan.confirm_reason() == youkon_plan_t::allowed;
        built.add_item(text(0, kConfirmRow), any::CAny(kConfirmRow), confirmable ? kConfirmColour : kGreyRowColour, 0);
        built.add_item(text(0, kBackRow), any::CAny(kBackRow), kRowColour, 0);
    }, {25, true, -1, NAN});
    if (!widget) return;
    // A two-column list turns Left and Right into page turns before its filter sees them; here
    // they reach the filter as they are, where Right raises and Left lowers the slot under the
    // cursor.
    widget->grid().first_filter = [pages = widget->grid().first_filter](menu2::CMenu2& grid, menu2::Input_ID action, bool repeat,
                                                                        bool by_mouse, bool extra) {
        if (!by_mouse && (action == menu2::Left || action == menu2::Right)) return menu2::None;
        return pages ? pages(grid, action, repeat, by_mouse, extra) : menu2::None;
    };
    widget->input_filter = [weak = std::weak_ptr<node_t>(lock_self())](core::frame_t&, menu2::CMenu2& grid, menu2::Input_ID& action,
                                                                      bool&, bool&) {
        if (action != menu2::Left && action != menu2::Right) return false;
        auto self = std::dynamic_pointer_cast<distribute_menu_t>(weak.lock());
        const menu2::CMenu2Item* item = grid.GetCursorItem();
        const any::CAny* value = self && self->menu ? self->menu->value_of(item) : nullptr;
        if (value == nullptr || value->kind() != any::CAny::kInt32 || value->ReadInt() < 1 || value->ReadInt() > 3) return false;
        self->step(value->ReadInt(), action == menu2::Right);
        action = menu2::kDroppedAction;
        return true;
    };
}

void distribute_menu_t::step(std::int32_t slot, bool raise)
{
    const std::int32_t reason = plan.step(slot, raise);
    if (reason != youkon_plan_t::allowed) {
        PlayCampSound(u"se003");
        ShowCampNotice(*system, text(0, kFirstRefusal + reason - 1));
        return;
    }
    PlayCampSound(u"se004");
    stepped_slot = slot;
    stepped_delta = raise ? 1 : -1;
    DebugPrintf("Camp: youkon of 0x%08x slot %d pending %d", static_cast<std::uint32_t>(plan.valet), slot,
                plan.pending[static_cast<std::size_t>(slot)]);
    reopen_next_frame();
}

void distribute_menu_t::confirm()
{
    if (plan.confirm_reason() != youkon_plan_t::allowed) {
        PlayCampSound(u"se003");
        ShowCampNotice(*system, text(0, kFirstRefusal + youkon_plan_t::nothing_to_confirm - 1));
        return;
    }
    const std::int64_t money = get_ivalue(kMoneyVariable);
    const std::int64_t cost = plan.cost();
    if (cost > money) {
        PlayCampSound(u"se003");
        ShowCampNotice(*system, text(0, kShortOfMoney));
        return;
    }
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

void distribute_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const std::int32_t command = value.kind() == any::CAny::kInt32 ? value.ReadInt() : 0;
    if (command >= 1 && command <= 3) {
        step(command, true);
    } else if (command == kConfirmRow) {
        confirm();
    } else if (command == kBackRow) {
        cancel(frame);
        return;
    } else {
        PlayCampSound(u"se003");
    }
    frame.input_enabled = false;
}

void distribute_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    if (system->money_viewer)
        holders.push_back(system->money_viewer->preview(clamp32(-plan.cost())));
    const std::int32_t row = value != nullptr && value->kind() == any::CAny::kInt32 ? value->ReadInt() : 0;
    if (row != 0) DebugPrintf("Camp: cursor on row %d", row);
    // A slot's own bonuses beside its row; all three beside Confirm.
    if ((row >= 1 && row <= 3) || row == kConfirmRow) {
        const std::int32_t slot = row == kConfirmRow ? 0 : row;
        if (auto panel = youkon_panel(plan.valet, slot, plan.pending, slot == stepped_slot ? stepped_delta : 0))
            holders.push_back(std::move(panel));
    }
    if (!system->balloon_viewer) return;
    if (value != nullptr && value->kind() == any::CAny::kInt32 && value->ReadInt() == kBackRow) {
        if (auto page = show_command_help(*system->balloon_viewer, kBackRow)) holders.push_back(std::move(page));
        return;
    }
    const bool stepped = row >= 1 && row <= 3 && row == stepped_slot;
    if (auto page = show_valet_page_with_youkon_step(*system->balloon_viewer, plan.valet, plan.pending, stepped ? row : 4,
                                                     stepped ? stepped_delta * youkon_plan_t::kStep : 0))
        holders.push_back(std::move(page));
}

}  // namespace rothmel::camp
