/*
 * Lists the valets for three kinds of growth and runs the submenus that build up levels, reset
 * youkon or raise and reset youriki ranks. The lists share their order and their base row; each
 * kind adds its own note, colour and description. A submenu works out its costs or steps when it
 * opens, and its cursor and decision handlers rely on those stored values until it opens again.
 * Changes that end in a growth report take a snapshot of the valet first, then apply the rules,
 * then build the report's pages. Dialog callbacks hold the menu weakly, because it may be gone
 * when the answer comes.
 */
#include "camp/menus/valet_menus.h"

#include "camp/menus/trade_menus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "base/debug_log.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/menu_rows.h"
#include "camp/menus/distribute_menu.h"
#include "camp/menus/trade_menus.h"
#include "camp/text/checked_format.h"
#include "camp/valet_panels.h"
#include "camp/valet_sheet.h"
#include "camp/viewers/money_viewer.h"
#include "framework/frame.h"
#include "ui/list_menu.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {
namespace {

constexpr text_id kBuildupCommand = 54;
constexpr text_id kYoukonCommand = 56;
constexpr text_id kYourikiCommand = 61;
constexpr text_id kResetYoukon = 58;
constexpr text_id kDistribute = 59;
constexpr std::uint32_t kDistributeColour = 0xffffff00;
constexpr text_id kResetYouriki = 62;
constexpr text_id kNothingToResetRank = 188;
constexpr text_id kLevelsFormat = 121;
constexpr text_id kBuildupCaption = 148;
constexpr text_id kYoukonQuestion = 153;
constexpr text_id kNoYoukon = 157;
constexpr text_id kRankReached = 164;
constexpr text_id kShortOfPoints = 165;
constexpr text_id kNothingToBuild = 166;
constexpr text_id kRankQuestion = 186;
constexpr text_id kRankCleared = 187;
constexpr text_id kRankOffer = 189;
constexpr text_id kRankClosed = 190;
constexpr text_id kRankHeld = 191;
constexpr std::int32_t kNoSortKey = 0x7fffffff;
constexpr std::uint32_t kTopColour = 0xffffff00;
constexpr std::int32_t kBuildupFont = 20;
constexpr std::int32_t kRowsShown = 10;

void add_page(holders_t& holders, page_token_t page)
{
    // Empty tokens are dropped, so a page that could not be made leaves no entry among the
    // holders.
    if (page) holders.push_back(std::move(page));
}

// The valet's sheet in the balloon, its figure beside it.
void add_sheet(holders_t& holders, const system_t& system, const std::function<valet_sheet_t(balloon_viewer_t&)>& show)
{
    // Without a balloon viewer, show is not called at all.
    if (system.balloon_viewer) add_page(holders, show(*system.balloon_viewer));
}

void add_sheet(holders_t& holders, const system_t& system, std::int32_t valet, valet_line_t kind)
{
    add_sheet(holders, system, [&](balloon_viewer_t& viewer) { return show_valet_page(viewer, valet, kind); });
}

void add_panel(holders_t& holders, panel_handle_t panel)
{
    if (panel) holders.push_back(std::move(panel));
}

void add_money_preview(holders_t& holders, const system_t& system, std::int64_t change)
{
    if (!system.money_viewer) return;
    // Costs arrive as 64-bit sums and the viewer takes 32 bits, so the value is held to that range
    // instead of wrapping.
    holders.push_back(system.money_viewer->preview(static_cast<std::int32_t>(std::clamp<std::int64_t>(change, INT32_MIN, INT32_MAX))));
}

std::int32_t money() { return get_ivalue(kMoneyVariable); }

// a - b of saved values, held to the 32-bit range.
std::int32_t difference(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} - b, INT32_MIN, INT32_MAX));
}

std::u16string with_name(text_id format, std::int32_t valet)
{
    const std::u16string name = text(1, valet);
    return format_checked(text(0, format), {std::u16string_view(name)});
}

// Reopens the node when it still lives.
std::function<void()> reopener(menu_node_t& node)
{
    // The weak pointer lets a stored callback outlast the menu without keeping it alive. If the
    // node has gone by then, the call does nothing.
    return [weak = std::weak_ptr<node_t>(node.lock_self())] {
        if (auto alive = std::dynamic_pointer_cast<menu_node_t>(weak.lock())) alive->reopen();
    };
}

const masterinf_entry_t* rank_entry(std::int32_t valet, std::int32_t rank)
{
    const info::masterinf_t* master = find_masterinf(&valet);
    if (master == nullptr) return nullptr;
    // The first entry with a nonzero id, the rank marker in low and the wanted rank in high is
    // taken. Callers must expect null, both for a valet without a table and for a rank without an
    // entry.
    for (const masterinf_entry_t& entry : master->entries)
        if (entry.id != 0 && entry.low == kRankEntry && entry.high == rank) return &entry;
    return nullptr;
}

bool takes_ranks(std::int32_t valet)
{
    // The existence test stands first, so find_companion is asked only about a companion that
    // exists.
    return companion_exists(valet) && find_unitinf(valet) != nullptr && !find_companion(valet).leaves_on_reset;
}

}  // namespace

// --- the shared list ------------------------------------------------------------------------------

std::vector<std::int32_t> listed_valets()
{
    // A multimap sorts by file order and keeps valets that share a key, which a plain map would
    // drop: orders 3, 1, 3 come out as 1, 3, 3. Records without unit data get the largest 32-bit
    // key and go to the end.
    std::multimap<std::int32_t, std::int32_t> ordered;
    for (const auto& [id, record] : dvalet_section()) {
        if (record.leaves_on_reset) continue;
        const info::unitinf_t* unit = find_unitinf(id);
        ordered.emplace(unit != nullptr ? unit->file_order : kNoSortKey, id);
    }
    std::vector<std::int32_t> valets;
    for (const auto& [key, id] : ordered) valets.push_back(id);
    return valets;
}

std::u16string base_valets_menu_t::data_t::name() const { return text(1, valet); }

std::u16string base_valets_menu_t::data_t::note() const
{
    // A valet without a companion record has an empty note instead of a level.
    return companion_exists(valet) ? decimal_text(companion_level(valet)) : std::u16string();
}

void base_valets_menu_t::data_t::describe(holders_t& holders, std::int32_t) const { describe_valet(holders); }

void base_valets_menu_t::data_t::describe_valet(holders_t& holders) const { add_sheet(holders, *system, valet, line); }

void base_valets_menu_t::plugin_t::menu_origin(D3DXVECTOR2& origin) const { origin = centred_list_origin(width()); }

void base_valets_menu_t::plugin_t::fill(widget::menu::menu_t& widget, itemlike_menu_t&)
{
    for (const std::int32_t valet : listed_valets()) add_row(widget, make_row(valet));
}

// Asks the question and, on yes, runs on_yes and shows a growth report. With close set, a yes ends
// the node and a no leaves it alone. Without it, the node is reopened directly after a no, and
// through the report's callback after a yes.
void valet_confirm(menu_node_t& node, std::int32_t valet, text_id question, std::function<void()> on_yes, bool close)
{
    system_t& system = *node.system;
    const auto& ask = CampLinks().ask;
    const auto reopen = reopener(node);
    // The system is captured by reference and must outlive the dialog, while the node is captured
    // weakly.
    const auto answered = [&system, valet, close, reopen, weak = std::weak_ptr<node_t>(node.lock_self()),
                           on_yes = std::move(on_yes)](bool yes) {
        // The locked pointer is kept for the whole callback, so the node cannot vanish between
        // on_yes and suicide().
        const auto alive = weak.lock();
        if (!yes || !alive) {
            if (!close) reopen();
            return;
        }
        // Taken before on_yes so that the report has the old values; the sheet and the panel are
        // made afterwards and show the new ones.
        growth_report_t report{valet, valet_snapshot_t::take(valet), {}};
        on_yes();
        add_sheet(report.parts, system, valet, valet_line_t::youkon);
        add_panel(report.parts, youkon_panel(valet, 0));
        show_growth_report(system, std::move(report), close ? std::function<void()>() : reopen);
        if (close) alive->suicide();
    };
    // The link may be unset, or the dialog may fail to open. Either way the question is dropped
    // with a buzz and nothing has been changed.
    if (!ask || !ask(system, with_name(question, valet), {}, answered, false)) {
        PlayCampSound(u"se003");
        return;
    }
    PlayCampSound(u"se001");
}

// --- buildup --------------------------------------------------------------------------------------

buildup_menu_t::plugin_t::plugin_t(system_t& system, text_id caption_text, text_id label_text)
    : list_plugin_t<data_t>(system, caption_text, label_text)
{
    buildup_flags().push_back(effect_flag);
}

std::u16string buildup_menu_t::data_t::note() const
{
    return companion_exists(valet) ? decimal_text(valet_buildup_level(valet)) : std::u16string();
}

std::uint32_t buildup_menu_t::data_t::colour(bool enabled) const
{
    // Grey also covers an enabled valet at the top level. The colour is only a hint: choosing such
    // a row is answered by the submenu's message.
    return enabled && valet_buildup_level(valet) < valet_max_level() ? kRowColour : kGreyRowColour;
}

void buildup_menu_t::data_t::describe_valet(holders_t& holders) const
{
    add_sheet(holders, *system, valet, line);
    if (!companion_exists(valet)) return;
    const std::int32_t level = valet_buildup_level(valet);
    // Asks for one level more, held to the maximum; the sum is widened so that it cannot overflow.
    const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{level} + 1, valet_max_level()));
    const std::vector<std::int32_t> next = build_up_cost_list(level, to, false);
    // The list is indexed by the number of levels gained, so entry 1 is the cost of the next
    // level. At the top there is no step to price, and the size test keeps the index valid.
    if (next.size() >= 2) add_money_preview(holders, *system, -std::int64_t{next[1]});
}

std::int32_t buildup_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    // A buildup menu with nothing to offer buzzes.
    return open_listing_row_menu<buildup_menu_t>(list, *this, frame, &buildup_menu_t::offered);
}

buildup_menu_t::buildup_menu_t(const pre_shared::self_t<buildup_menu_t>& self, system_t& system, const lineage_t& lineage,
                               const data_t& row)
    : itemlike_submenu_t(self, system, lineage, row), anchor_(submenu_anchor(*this, 0, 1))
{
    open();
}

void buildup_menu_t::open()
{
    // The index is a number of levels and the value their price, with entry 0 standing for no
    // level. A list of 4 entries therefore offers 3, 2 or 1 levels, and a list of fewer than 2
    // offers none. Both handlers below check their quantities against this list.
    costs = valet_stat_list(valet(), true);
    offered = costs.size() >= 2;
    const D3DXVECTOR2 at = offered ? anchor_ : D3DXVECTOR2{NAN, NAN};
    open_menu_at(at, [&](widget::menu::menu_t& built) {
        if (!offered) {
            // The second list, asked for with false, tells the two reasons apart. If it has no
            // step either, the valet has nothing left to build; otherwise the money is short.
            const bool nothing_left = valet_stat_list(valet(), false).size() <= 1;
            built.add_item(text(0, nothing_left ? kNothingToBuild : kShortOfMoney), any::CAny(), kRowColour, kMessageRowStyle);
            return;
        }
        const std::u16string format = text(0, kLevelsFormat);
        const auto most = static_cast<std::int32_t>(costs.size()) - 1;
        for (std::int32_t n = most; n >= 1; --n) built.add_item_styled(1, format_checked(format, {n}), any::CAny(n), kRowColour);
        built.add_item(text(0, kBackRow), any::CAny(true), kRowColour, 0);
        // Starts on a single level, the last of the quantity rows: with 3 levels on offer that is
        // row 2.
        built.set_pending_cursor_row(most - 1);
    }, {kBuildupFont, false, offered ? kRowsShown : 1, NAN});
}

void buildup_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    if (value.kind() == any::CAny::kBool) {
        if (!value.AsBool()) return;
        PlayCampSound(u"se002");
        frame.input_enabled = false;
        suicide();
        return;
    }
    const bool integer = value.kind() == any::CAny::kInt32 || value.kind() == any::CAny::kInt64;
    // The message row has an empty value, which becomes 0 here and closes the menu without a
    // sound.
    const std::int32_t levels = integer ? value.ReadInt() : 0;
    if (levels <= 0) {
        frame.input_enabled = false;
        suicide();
        return;
    }
    // Levels are known to be positive here, so the cast to an unsigned type cannot turn a negative
    // number into a huge one. A number beyond the list is refused and the menu stays open.
    if (static_cast<std::size_t>(levels) >= costs.size()) {
        PlayCampSound(u"se003");
        return;
    }
    // Must come before build_up_valet, or the report would start from the values already raised.
    growth_report_t report{valet(), valet_snapshot_t::take(valet()), {}};
    // The rules have the last word. On a refusal no report is shown and the menu stays open for
    // another choice.
    if (!build_up_valet(valet(), levels).success) {
        PlayCampSound(u"se003");
        return;
    }
    // The build gets no viewer to update, so the money display is refreshed here.
    if (system->money_viewer) system->money_viewer->refresh();
    play(*system);
    DebugPrintf("Camp: built up 0x%08x by %d levels to %d, money %d", static_cast<std::uint32_t>(valet()), levels,
                valet_buildup_level(valet()), money());
    add_sheet(report.parts, *system, valet(), valet_line_t::buildup);
    show_growth_report(*system, std::move(report));
    frame.input_enabled = false;
    suicide();
}

void buildup_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    if (value == nullptr) return;
    if (value->kind() == any::CAny::kBool) {
        // The back row costs nothing, so a change of 0 is previewed.
        add_money_preview(holders, *system, 0);
        if (value->AsBool() && system->balloon_viewer) add_page(holders, show_command_help(*system->balloon_viewer, kBackRow));
        return;
    }
    if (value->kind() != any::CAny::kInt32 && value->kind() != any::CAny::kInt64) {
        // The message row: the valet stays described beside it.
        add_sheet(holders, *system, valet(), valet_line_t::buildup);
        return;
    }
    const std::int32_t levels = value->ReadInt();
    // The same bounds as in on_decide; they guard the index into costs on the next line.
    if (levels <= 0 || static_cast<std::size_t>(levels) >= costs.size()) return;
    // The entry is already the price of that many levels together, so nothing is summed here.
    add_money_preview(holders, *system, -std::int64_t{costs[static_cast<std::size_t>(levels)]});
    add_sheet(holders, *system, [&](balloon_viewer_t& viewer) {
        return show_valet_page_with_levels(viewer, valet(), levels, valet_line_t::buildup);
    });
}

// --- youkon ---------------------------------------------------------------------------------------

std::u16string youkon_menu_t::data_t::note() const { return decimal_text(get_valet_youkon(valet, 4)); }

void youkon_menu_t::data_t::describe_valet(holders_t& holders) const
{
    add_sheet(holders, *system, valet, line);
    // What the youkon assigned bring, over the sheet.
    if (companion_exists(valet)) {
        const std::array<std::int32_t, 4> youkon = find_companion(valet).youkon;
        add_sheet(holders, *system, [&](balloon_viewer_t& viewer) { return show_valet_page_with_youkon(viewer, valet, youkon, line); });
    }
    add_panel(holders, youkon_panel(valet, 0));
}

std::int32_t youkon_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    // The submenu gets the valet's id and not the row, unlike the buildup and youriki menus. A
    // failure returns -1 without a sound from here.
    if (!open_row_menu<youkon_sub_menu_t>(list, frame, valet)) return -1;
    PlayCampSound(u"se001");
    return result_done;
}


// Works out what each slot can give back without lifting the pool above its cap, and changes
// nothing itself. The cursor's preview and the real reset both use it, so they agree as long as
// the values stay the same. An unknown valet gives four zeros.
std::array<std::int32_t, 4> youkon_reset_moves(std::int32_t valet)
{
    std::array<std::int32_t, 4> taken{};
    if (!companion_exists(valet)) return taken;
    const dvalet_record_t& record = find_companion(valet);
    const std::int64_t pool = get_ivalue(4);
    // The room left in the pool, with tuning value 186 as the cap and 999 if it is missing. A pool
    // at or above the cap leaves 0, and then nothing moves.
    std::int64_t left = std::max<std::int64_t>(0, std::int64_t{std::max(0, config::tuning_int(186, 999))} - pool);
    // Slots are emptied from 3 down to 1, and slot 0 is not touched. With a pool of 990, a cap of
    // 999 and slots 1 to 3 holding 4, 5 and 6, there is room for 9: slot 3 gives 6, slot 2 gives 3
    // and slot 1 keeps its 4.
    for (std::size_t slot = 3; slot >= 1 && left > 0; --slot) {
        taken[slot] = static_cast<std::int32_t>(std::min<std::int64_t>(std::max(0, record.youkon[slot]), left));
        left -= taken[slot];
    }
    return taken;
}

std::int32_t reset_valet_youkon(std::int32_t valet)
{
    const std::array<std::int32_t, 4> taken = youkon_reset_moves(valet);
    // Without a record to update, nothing is moved and the pool stays as it is.
    dvalet_record_t* record = find_companion_for_update(valet);
    if (record == nullptr) return 0;
    std::int64_t moved = 0;
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        record->youkon[slot] -= taken[slot];
        // The slots lose exactly what the pool gains below, so the valet's youkon and the pool
        // keep their common total. What found no room stays in its slot.
        moved += taken[slot];
    }
    // The result fits 32 bits, because the moves were limited to the room under the cap.
    if (moved != 0) set_youkon(static_cast<std::int32_t>(get_ivalue(4) + moved));
    return static_cast<std::int32_t>(moved);
}

youkon_sub_menu_t::youkon_sub_menu_t(const pre_shared::self_t<youkon_sub_menu_t>& self, system_t& system,
                                     const lineage_t& lineage, std::int32_t valet)
    : menu_node_t(self, system, lineage), valet(valet), anchor_(submenu_anchor(*this, -40, 0))
{
    open();
}

void youkon_sub_menu_t::open()
{
    // Index 4 lies outside the record's own slots 0 to 3. Its value serves here, and again in
    // on_decide, as the test for whether there is anything to reset.
    const bool assigned = get_valet_youkon(valet, 4) > 0;
    open_menu_at(anchor_, [&](widget::menu::menu_t& built) {
        built.add_item(text(0, kDistribute), any::CAny(kDistribute), kDistributeColour, 0);
        // With nothing assigned the row turns grey but keeps its command, so choosing it brings up
        // a notice that explains why.
        built.add_item(text(0, kResetYoukon), any::CAny(kResetYoukon), assigned ? kRowColour : kGreyRowColour, 0);
        built.add_item(text(0, kBackRow), any::CAny(kBackRow), kRowColour, 0);
    });
}

void youkon_sub_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const std::int32_t command = value.kind() == any::CAny::kInt32 ? value.ReadInt() : 0;
    if (command == kBackRow) {
        PlayCampSound(u"se002");
        frame.input_enabled = false;
        suicide();
        return;
    }
    if (command == kDistribute) {
        if (open_row_menu<distribute_menu_t>(*this, frame, valet)) PlayCampSound(u"se001");
        return;
    }
    if (command != kResetYoukon) {
        PlayCampSound(u"se003");
        return;
    }
    // Builds the reset row's preview by calling the cursor handler with the same value. The
    // callbacks below capture a copy of these holders, which keeps the preview alive as long as
    // the dialog keeps its callback.
    holders_t preview;
    on_cursor(&value, preview);
    // Checked again at the decision, since the row's colour dates from the opening of the menu.
    if (get_valet_youkon(valet, 4) < 1) {
        ShowCampNotice(*system, text(0, kNoYoukon), [preview, reopen = reopener(*this)] { reopen(); });
        PlayCampSound(u"se003");
        return;
    }
    // A plain copy of the id, so that the callback needs no pointer to this menu.
    const std::int32_t id = valet;
    // The amount is worked out when the answer comes, not when the question is asked. The closing
    // argument is false, so the submenu is reopened after either answer.
    valet_confirm(*this, valet, kYoukonQuestion, [id, preview] {
        PlayCampSound(u"ef098");
        const std::int32_t moved = reset_valet_youkon(id);
        DebugPrintf("Camp: youkon of 0x%08x reset, %d back in the pool (now %d)", static_cast<std::uint32_t>(id), moved,
                    get_ivalue(4));
    }, false);
}

void youkon_sub_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    if (value == nullptr || value->kind() != any::CAny::kInt32) return;
    DebugPrintf("Camp: cursor on row %d", value->ReadInt());
    if (value->ReadInt() == kResetYoukon) {
        // A reset costs no money, hence the preview of 0.
        add_money_preview(holders, *system, 0);
        std::array<std::int32_t, 4> taken = youkon_reset_moves(valet);
        // The page shows changes, so what is taken away turns negative: moves of 0, 0, 3, 6 become
        // 0, 0, -3, -6.
        for (std::int32_t& value : taken) value = difference(0, value);
        add_sheet(holders, *system, [&](balloon_viewer_t& viewer) { return show_valet_page_with_youkon_step(viewer, valet, taken, 4, 0); });
        return;
    }
    if (value->ReadInt() == kDistribute) {
        add_sheet(holders, *system, valet, valet_line_t::youkon);
        add_panel(holders, youkon_panel(valet, 0));
        return;
    }
    // Rows without a preview of their own, such as the back row, show the help of their command.
    if (system->balloon_viewer) add_page(holders, show_command_help(*system->balloon_viewer, value->ReadInt()));
}

// --- youriki --------------------------------------------------------------------------------------

namespace {

// The money from one rank to a higher one, as the rules price it.
std::int64_t youriki_price(std::int32_t valet, std::int32_t from, std::int32_t to)
{
    // Standing still or going down is free, which lets callers pass a reset or a held rank without
    // a test of their own.
    return to > from ? youriki_rank_plan(valet, from, to).cost : 0;
}

}  // namespace

// Makes one step for each rank from 1 to the valet's limit, including those already held; a limit
// below 1 gives an empty list. The purse, points and rank are read once before the loop, so the
// steps are judged against the same values.
std::vector<youriki_menu_t::skill_t> youriki_steps(std::int32_t valet)
{
    std::vector<youriki_menu_t::skill_t> steps;
    if (!companion_exists(valet)) return steps;
    const std::int32_t limit = valet_youriki_rank_limit(valet);
    const std::int32_t rank = valet_youriki_rank(valet);
    const std::int32_t points = valet_youriki(valet);
    const std::int64_t purse = money();
    const bool can_take = takes_ranks(valet);
    for (std::int32_t target = 1; target <= limit; ++target) {
        youriki_menu_t::skill_t step;
        step.rank = target;
        // Counted from the current rank: at rank 2, a target of 4 gains 2 and a target of 1 gives
        // -1.
        step.gain = difference(target, rank);
        step.points = youriki_required(target);
        // The price covers the whole way from the current rank, so a step two ranks up includes
        // the rank between.
        step.price = youriki_price(valet, rank, target);
        // The order decides which reason is given: a rank that lacks both points and money reports
        // the points. A requirement or price below 1 does not block. The state must be settled
        // before the price is replaced below, because that full price is for display and not what
        // would be paid.
        if (rank >= target) step.state = youriki_menu_t::skill_t::reached;
        else if (step.points >= 1 && step.points > points) step.state = youriki_menu_t::skill_t::short_of_points;
        else if (step.price >= 1 && step.price > purse) step.state = youriki_menu_t::skill_t::short_of_money;
        else step.state = can_take ? youriki_menu_t::skill_t::open : youriki_menu_t::skill_t::closed;
        // Ranks already held show their full price.
        if (step.price < 1) step.price = youriki_price(valet, 0, target);
        // Without a matching entry the step keeps its default skill, and the rank is still listed.
        if (const masterinf_entry_t* entry = rank_entry(valet, target)) step.skill = entry->id;
        steps.push_back(step);
    }
    return steps;
}

std::u16string youriki_menu_t::data_t::note() const { return decimal_text(valet_youriki(valet)); }

std::uint32_t youriki_menu_t::data_t::colour(bool enabled) const
{
    if (!enabled) return kGreyRowColour;
    const std::int32_t rank = valet_youriki_rank(valet);
    const std::int32_t limit = valet_youriki_rank_limit(valet);
    // Tested before the plain rank check, so a valet at its limit gets the special colour and not
    // the normal one.
    if (rank >= limit) return kTopColour;
    if (rank > 0) return kRowColour;
    // A valet without a rank shows the normal colour once its points reach what rank 1 requires.
    // Money is not considered here.
    return limit > 0 && valet_youriki(valet) >= youriki_required(1) ? kRowColour : kGreyRowColour;
}

void youriki_menu_t::data_t::describe_valet(holders_t& holders) const
{
    add_sheet(holders, *system, valet, line);
    const std::int32_t rank = valet_youriki_rank(valet);
    // Previews the next rank alone. At the limit there is no next rank, so no preview is added.
    if (rank < valet_youriki_rank_limit(valet)) add_money_preview(holders, *system, -youriki_price(valet, rank, rank + 1));
    add_panel(holders, youriki_panel(valet, 0));
}

std::int32_t youriki_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    if (!open_row_menu<youriki_menu_t>(list, frame, *this)) return -1;
    PlayCampSound(u"se001");
    return result_done;
}


youriki_menu_t::youriki_menu_t(const pre_shared::self_t<youriki_menu_t>& self, system_t& system, const lineage_t& lineage,
                               const data_t& row)
    : itemlike_submenu_t(self, system, lineage, row)
{
    open();
}

void youriki_menu_t::open()
{
    steps = youriki_steps(valet());
    // Kept for the cursor handler, which measures its differences and prices from this rank.
    // Reopening the menu reads it again.
    rank = valet_youriki_rank(valet());
    open_menu_at(default_submenu_position(), [&](widget::menu::menu_t& built) {
        built.add_label_row(text(1, valet()), kHeadingColour);
        std::int32_t cursor = -1;
        // Starts at 1 because the valet's name takes row 0.
        std::int32_t row = 1;
        for (const skill_t& step : steps) {
            const text_id format = step.state == skill_t::open ? kRankOffer : step.state == skill_t::reached ? kRankHeld : kRankClosed;
            const std::u16string skill = text(1, step.skill);
            // The whole step travels as the row's value, so the handlers get its rank, gain and
            // state back without looking it up.
            built.add_item(format_checked(text(0, format), {std::u16string_view(skill)}), any::CAny::Record(step),
                           step.state == skill_t::open ? kRowColour : kGreyRowColour, 0);
            // Later open steps overwrite earlier ones, so the cursor ends on the highest rank that
            // can be taken.
            if (step.state == skill_t::open) cursor = row;
            ++row;
        }
        // Without a rank the row looks the same but for its grey colour. It carries another value,
        // which on_decide answers with a refusal instead of the question.
        built.add_item(text(0, kResetYouriki), any::CAny(rank > 0 ? kResetYouriki : kNothingToResetRank),
                       rank > 0 ? kRowColour : kGreyRowColour, 0);
        built.add_item(text(0, kBackRow), any::CAny(kBackRow), kRowColour, 0);
        // With no open step the cursor goes to the back row. After two steps in rows 1 and 2, row
        // is 3, the reset row, and row + 1 is 4, the back row.
        built.set_pending_cursor_row(cursor >= 0 ? cursor : row + 1);
    });
}

void youriki_menu_t::refuse(text_id message)
{
    // The callback holds a copy of the cursor's holders, so what they show stays up during the
    // notice; afterwards the menu is reopened.
    ShowCampNotice(*system, text(0, message), [kept = cursor_holders, reopen = reopener(*this)] { reopen(); });
    PlayCampSound(u"se003");
}

void youriki_menu_t::reset_answered(bool yes)
{
    // The rank is read again, as it may have changed while the question was open. With none left,
    // a yes is treated like a no.
    if (!yes || valet_youriki_rank(valet()) == 0) {
        reopen();
        return;
    }
    set_valet_youriki_rank(valet(), valet_youriki_rank(valet()), 0);
    PlayCampSound(u"ef098");
    DebugPrintf("Camp: youriki rank of 0x%08x reset", static_cast<std::uint32_t>(valet()));
    // After a reset the menu ends with the notice instead of being reopened. The weak pointer
    // covers a menu that has gone before then.
    ShowCampNotice(*system, with_name(kRankCleared, valet()), [weak = std::weak_ptr<node_t>(lock_self())] {
        if (auto alive = weak.lock()) alive->suicide();
    });
}

void youriki_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    // Rank rows carry a record and the other rows a number, so the record is tried first.
    if (const skill_t* step = value.RecordAs<skill_t>()) {
        switch (step->state) {
        case skill_t::reached: refuse(kRankReached); return;
        case skill_t::short_of_points: refuse(kShortOfPoints); return;
        case skill_t::short_of_money: refuse(kShortOfMoney); return;
        case skill_t::closed: PlayCampSound(u"se003"); return;
        // Only an open step gets past this switch.
        default: break;
        }
        // The rules check the points and the price again: either may have changed since.
        growth_report_t report{valet(), valet_snapshot_t::take(valet()), {}};
        // The rules take the number of ranks to climb, not the target: from rank 2 to 4 that is 2.
        // A refusal buzzes and leaves the menu open.
        if (!youriki_rank_up(valet(), step->gain)) {
            PlayCampSound(u"se003");
            return;
        }
        if (system->money_viewer) system->money_viewer->refresh();
        play(*system);
        DebugPrintf("Camp: youriki rank of 0x%08x raised to %d, money %d", static_cast<std::uint32_t>(valet()), step->rank, money());
        add_sheet(report.parts, *system, valet(), valet_line_t::youriki);
        add_panel(report.parts, youriki_panel(valet(), 0));
        show_growth_report(*system, std::move(report));
        // Input is switched off before the menu removes itself; nothing may use its members after
        // suicide().
        frame.input_enabled = false;
        suicide();
        return;
    }
    const std::int32_t command = value.kind() == any::CAny::kInt32 ? value.ReadInt() : 0;
    if (command == kBackRow) {
        PlayCampSound(u"se002");
        frame.input_enabled = false;
        suicide();
    } else if (command == kNothingToResetRank) {
        refuse(kNothingToResetRank);
    } else if (command == kResetYouriki) {
        const auto& ask = CampLinks().ask;
        PlayCampSound(u"se001");
        // The answer goes through a weak pointer, so an answer to a menu that has gone is ignored.
        // The captured holders keep the preview up while the question is open.
        const auto answer = [weak = std::weak_ptr<node_t>(lock_self()), kept = cursor_holders](bool yes) {
            if (auto alive = std::dynamic_pointer_cast<youriki_menu_t>(weak.lock())) alive->reset_answered(yes);
        };
        if (!ask || !ask(*system, with_name(kRankQuestion, valet()), {}, answer, false)) PlayCampSound(u"se003");
    } else {
        PlayCampSound(u"se003");
    }
}

void youriki_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    if (value == nullptr) return;
    // Starts at the current rank, so a row that changes nothing previews a cost and a difference
    // of 0.
    std::int32_t target = rank;
    // Ranks already held are raised to the current one, so resting on them does not look like a
    // loss.
    if (const skill_t* step = value->RecordAs<skill_t>()) target = std::max(rank, step->rank);
    else if (value->kind() == any::CAny::kInt32 && value->ReadInt() == kResetYouriki) target = 0;
    else if (value->kind() == any::CAny::kInt32 && value->ReadInt() == kBackRow && system->balloon_viewer)
        add_page(holders, show_command_help(*system->balloon_viewer, kBackRow));
    // For a reset the target is 0, and youriki_price gives 0 for the way down. At rank 3 the money
    // stays unchanged while the sheet and panel show a difference of -3.
    add_money_preview(holders, *system, -youriki_price(valet(), rank, target));
    add_sheet(holders, *system, [&](balloon_viewer_t& viewer) {
        return show_valet_page_with_youriki(viewer, valet(), difference(target, rank), valet_line_t::youriki);
    });
    add_panel(holders, youriki_panel(valet(), difference(target, rank)));
}

void InstallValetMenus()
{
    // Each opener is stored under its command id and replaces one entered there before. It returns
    // false if the list could not be made.
    auto& openers = ListOpeners();
    openers[kBuildupCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<buildup_menu_t::plugin_t>(*parent.system, kBuildupCommand, kBuildupCaption)) != nullptr;
    };
    openers[kYoukonCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<youkon_menu_t::plugin_t>(*parent.system, kYoukonCommand, kYoukonLabel)) != nullptr;
    };
    openers[kYourikiCommand] = [](command_menu_t& parent) {
        return make_list(parent, std::make_unique<youriki_menu_t::plugin_t>(*parent.system, kYourikiCommand, kYourikiLabel)) != nullptr;
    };
}

}  // namespace rothmel::camp
