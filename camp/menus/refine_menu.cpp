/*
 * Lists the carried items for refining and, for a chosen weapon, the level counts the purse covers
 * with their summed prices. refine_levels() is the one source of prices: the list's preview, the
 * level rows and the final charge all read its map, whose values are negative so that they can be
 * added to the purse directly. open() fills that map through refusal(), the cursor previews from
 * it, and refine() charges from it by the number of levels really gained. The map must therefore
 * stay as open() left it until the player decides.
 */
#include "camp/menus/refine_menu.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/int32_range.h"
#include "camp/lists/item_rows.h"
#include "camp/menu_rows.h"
#include "camp/menus/trade_menus.h"
#include "camp/solid_flash.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "camp/text/item_description.h"
#include "camp/viewers/money_viewer.h"
#include "camp/viewers/status_viewer.h"
#include "framework/frame.h"
#include "ui/list_menu.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_rules.h"

namespace rothmel::camp {
namespace {

constexpr text_id kRefineCommand = 44;
constexpr text_id kNotEnoughMoney = 114;
constexpr text_id kNoRecord = 117;
constexpr text_id kNoFurtherLevel = 118;
constexpr text_id kLevelRow = 121;
constexpr text_id kNotAWeapon = 167;
constexpr std::int32_t kLevelFont = 20;
constexpr std::int32_t kLevelRowsShown = 10;
// The unit record's flag byte at 72 (the fourth byte after the flag word's 69).
constexpr std::size_t kFlagByte72 = 3;
// Tested on the member's unit record to choose which status row is underlined.
constexpr std::uint8_t kRefinesFourthValue = 0x40;

// Without a money viewer the purse counts as empty, so just steps that cost nothing can be paid
// for.
std::int64_t purse(const system_t& system) { return system.money_viewer ? system.money_viewer->amount() : 0; }

// The record is tested first, so item_kind() is not asked about an entry without one.
bool is_weapon(const item_t& entry) { return entry.info != nullptr && item_kind(entry) == kWeaponKind; }

}  // namespace

// --- levels -----------------------------------------------------------------------------------

bool refine_levels(refine_levels_t& levels, const std::vector<std::int32_t>& prices, const item_t& entry, std::int64_t amount,
                   bool list_all)
{
    levels.clear();
    if (entry.info == nullptr) return false;
    // prices[level] is the price of reaching that level, so n prices allow levels up to n - 1.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(prices.size(), kMostBuildUpLevels + 1));
    const std::int32_t e = entry.plus();
    if (n == 0 || e >= n - 1) return false;
    std::int32_t k = 1;
    // Summed in 64 bits and clamped when stored, so large prices from a file cannot overflow the
    // total.
    std::int64_t sum = 0;
    // Returns false once the amount no longer pays for the next step.
    const auto add_step = [&](std::int64_t price) {
        sum += std::max<std::int64_t>(price, 0);
        // Prices are not negative here, so the sum never falls; once one step is too dear, no
        // later one can be affordable.
        if (!list_all && sum > amount) return false;
        levels[k++] = clamp32(-sum);
        return true;
    };
    if (e < 0) {
        // Steps below zero share one price: prices[0], or prices[1] when the first is 0. With
        // prices 0, 100, 200, 300 and a plus of -2, the two steps to 0 give -100 and -200, then
        // levels 1 to 3 give -300, -500 and -800. An amount of 250 stops after the second.
        const std::int64_t first = prices[0] == 0 && n >= 2 ? prices[1] : prices[0];
        // A plus far below zero from a file: only the table's number of steps is listed.
        for (std::int32_t level = std::max(e, -(n - 1)); level < 0; ++level)
            if (!add_step(first)) return true;
    }
    // Starts at level 1 at the lowest, since the way up to 0 was priced above. A plus of 1 with
    // the same prices yields -200 for one step and -500 for two.
    for (std::int32_t level = std::max(e + 1, 1); level < n; ++level)
        if (!add_step(prices[level])) return true;
    // True even when nothing was affordable and the map is empty; refusal() uses this to tell a
    // short purse from a weapon with no level left.
    return true;
}

// --- the list ---------------------------------------------------------------------------------

bool refine_menu_t::data_t::raisable() const
{
    // Asks the interface about a single level, the smallest raise the menu could offer.
    return is_weapon(entry) && system->io_raw != nullptr && system->io_raw->can_change_plus(*container, index, 1);
}

std::uint32_t refine_menu_t::data_t::colour(bool enabled) const
{
    return enabled && raisable() ? kRowColour : kGreyRowColour;
}

void refine_menu_t::data_t::describe(holders_t& holders, std::int32_t mode) const
{
    // Items that cannot be raised fall back to the ordinary description, with no price.
    if (!raisable()) {
        item_data_t::describe(holders, mode);
        return;
    }
    if (system->balloon_viewer)
        if (auto page = show_item_description(*system->balloon_viewer, *system->io_raw, entry, 1, 0)) holders.push_back(std::move(page));
    refine_levels_t levels;
    // Lists every level whatever the purse holds, so the next level's price is shown even when it
    // is too high. The map is ordered by step count, so its first entry is one level.
    if (system->money_viewer && refine_levels(levels, build_up_cost_table(), entry, purse(*system), true) && !levels.empty())
        holders.push_back(system->money_viewer->preview(levels.begin()->second));
}

std::int32_t refine_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    // The menu's constructor runs open(), so levels_listed is already settled once the menu has
    // been made.
    return open_listing_row_menu<refine_menu_t>(list, *this, frame, &refine_menu_t::levels_listed);
}

namespace {

// A member whose unit record carries the flag grows its fourth value by refining, any other its
// second; without a record nothing is underlined.
std::shared_ptr<void> refined_value_remark(system_t& system)
{
    if (!system.status_viewer) return {};
    const info::unitinf_t* record = find_unitinf(current_member());
    if (record == nullptr) return {};
    // Rows are counted from 0: 3 is the fourth value and 1 the second.
    return system.status_viewer->remark((record->reserved_69[kFlagByte72] & kRefinesFourthValue) != 0 ? 3 : 1);
}

}  // namespace

void refine_menu_t::plugin_t::menu_origin(D3DXVECTOR2& origin) const
{
    // Centres the list on a width of 1280, then moves it 50 to the left; a list 500 wide starts at
    // 390 - 50 = 340. Rounding keeps the origin on a whole number.
    origin = {std::nearbyint((1280.0f - static_cast<float>(width())) * 0.5f - 50.0f), 133.0f};
}

std::u16string refine_menu_t::plugin_t::caption() const { return carried_caption(kRefineCommand); }

std::unique_ptr<itemlike_data_t> refine_menu_t::plugin_t::make_row(const item_t& entry, std::uint32_t index)
{
    return std::make_unique<data_t>(*system, entry, index);
}

// --- the level menu ---------------------------------------------------------------------------

refine_menu_t::refine_menu_t(const pre_shared::self_t<refine_menu_t>& self, system_t& system, const lineage_t& lineage,
                             const data_t& row)
    : itemlike_submenu_t(self, system, lineage, row), anchor(submenu_anchor(*this, 0, 1))
{
    if (system.balloon_viewer && io != nullptr)
        item_page = show_item_description(*system.balloon_viewer, *io, refine_row().entry, 0, 0);
    open();
}

text_id refine_menu_t::refusal()
{
    const item_t& entry = refine_row().entry;
    // The missing record is tested before the kind, because is_weapon() is false for it too and
    // would give the wrong message.
    if (entry.info == nullptr) return kNoRecord;
    if (!is_weapon(entry)) return kNotAWeapon;
    if (!refine_levels(levels, build_up_cost_table(), entry, purse(*system), false)) return kNoFurtherLevel;
    if (!levels.empty()) return 0;
    // The cursor's preview still shows what one level would cost.
    refine_levels(levels, build_up_cost_table(), entry, purse(*system), true);
    return kNotEnoughMoney;
}

void refine_menu_t::open()
{
    // Reset first because open() may run again; if no widget is made, the flag must not keep its
    // earlier value.
    levels_listed = false;
    levels.clear();
    const text_id message = refusal();
    const D3DXVECTOR2 at = message != 0 ? D3DXVECTOR2{NAN, NAN} : anchor;
    const auto widget = open_menu_at(at, [&](widget::menu::menu_t& built) {
        if (message != 0) {
            // The message row carries an empty value: on_cursor() treats it as one level, and
            // on_decide() closes the menu.
            built.add_item(CampText(0, message), any::CAny(), kRowColour, kMessageRowStyle);
            return;
        }
        const std::u16string format = CampText(0, kLevelRow);
        for (const auto& [k, price] : levels) built.add_item_styled(1, format_checked(format, {k}), any::CAny(k), kRowColour);
        built.add_item(CampText(0, kBackRow), any::CAny(true), kRowColour, 0);
        // Puts the cursor on the last level row, the largest raise the purse covers: with three
        // levels that is row 2, just above the back row.
        built.set_pending_cursor_row(static_cast<std::int32_t>(levels.size()) - 1);
    }, {kLevelFont, false, message != 0 ? 1 : kLevelRowsShown, NAN});
    if (!widget) return;
    levels_listed = message == 0;
    DebugPrintf("Camp: refine menu for 0x%08x, %d levels (message %d)", static_cast<std::uint32_t>(refine_row().entry.id),
                static_cast<std::int32_t>(levels.size()), message);
    use_side_keys(*widget);
}

void refine_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    if (value == nullptr) return;
    // The back row is the one with a boolean value; its preview of 0 shows that leaving costs
    // nothing.
    if (value->kind() == any::CAny::kBool) {
        if (system->money_viewer) holders.push_back(system->money_viewer->preview(0));
        if (value->AsBool() && system->balloon_viewer)
            if (auto page = show_command_help(*system->balloon_viewer, kBackRow)) holders.push_back(std::move(page));
        return;
    }
    const bool integer = value->kind() == any::CAny::kInt32 || value->kind() == any::CAny::kInt64;
    if (!system->money_viewer || (integer && value->ReadInt() < 0)) return;
    // Zero and values that are not integers stand for one level. That lets the message row show a
    // price when refusal() has listed all levels for a short purse; with an empty map the row's
    // own description appears instead.
    const std::int32_t k = integer && value->ReadInt() != 0 ? static_cast<std::int32_t>(value->ReadInt()) : 1;
    const auto found = levels.find(k);
    if (found == levels.end()) {
        row->show_description(holders);
        return;
    }
    holders.push_back(system->money_viewer->preview(found->second));
    // Names the base version on purpose: data_t's own describe() would add a second preview, for
    // one level, beside the price just shown.
    refine_row().item_data_t::describe(holders, 1);
}

void refine_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    if (value.kind() == any::CAny::kBool) {
        if (!value.AsBool()) return;
        PlayCampSound(u"se002");
    } else if ((value.kind() == any::CAny::kInt32 || value.kind() == any::CAny::kInt64) && value.ReadInt() >= 1) {
        // Counts from 1 up go to refine(), which settles the menu's fate itself. What falls
        // through closes the menu, with the back sound for the back row alone.
        refine(static_cast<std::int32_t>(value.ReadInt()), frame);
        return;
    }
    frame.input_enabled = false;
    suicide();
}

void refine_menu_t::refine(std::int32_t k, core::frame_t& frame)
{
    money_viewer_t* viewer = system->money_viewer.get();
    // Checked before the weapon is touched; without a viewer there would be no purse to charge for
    // the raise.
    if (viewer == nullptr || io == nullptr) {
        PlayCampSound(u"se003");
        return;
    }
    const data_t& target = refine_row();
    io_t::command_result_t raised;
    io->change_plus(raised, *target.container, target.index, k);
    // The price is looked up by the levels gained, not by those asked for: if 3 are chosen and the
    // weapon gains 2, the sum for 2 is paid.
    const auto charged = levels.find(raised.count);
    DebugPrintf("Camp: refined 0x%08x by %d of %d levels, result %d", static_cast<std::uint32_t>(target.entry.id), raised.count, k,
                static_cast<std::int32_t>(raised.result));
    // Nothing raised (a weapon already at the limit) is a refusal: nothing is charged and
    // nothing flashes.
    if (raised.result == io_t::nothing || charged == levels.end()) {
        PlayCampSound(u"se003");
        handle_result(io_t::nothing, frame);
        return;
    }
    // The stored price is negative, so adding it takes money away: 1000 with -300 leaves 700. The
    // sum is formed in 64 bits and then clamped.
    viewer->set_amount(clamp32(std::int64_t{viewer->amount()} + charged->second));
    viewer->refresh();
    // The cast gives null when the current facility is not a refinery, and then no flag is set.
    if (auto* refinery = dynamic_cast<refinery_t*>(system->facility_raw)) refinery->refined = true;
    DebugPrintf("Camp: refine paid %d, money %d", -charged->second, viewer->amount());
    make_solid_flash(*system);
    PlayCampSound(u"ef014");
    PlayCampSound(u"ef228");
    handle_result(raised.result, frame);
}

void InstallRefineMenu()
{
    ListOpeners()[kRefineCommand] = [](command_menu_t& parent) {
        auto plugin = std::make_unique<refine_menu_t::plugin_t>(*parent.system);
        // Set before the plug-in is moved into the list. The choice rests on the member current at
        // this moment, and the plug-in holds the underline from here on.
        plugin->remark = refined_value_remark(*parent.system);
        return make_list(parent, std::move(plugin)) != nullptr;
    };
}

}  // namespace rothmel::camp
