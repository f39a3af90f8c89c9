/*
 * Defines what differs between the facilities: the purse they show, the commands they list, the
 * first menu they open and the result they leave for the script. The scene asks for the viewers
 * first and then calls open(), which for most facilities creates the command menu; that menu calls
 * back into list_commands for its rows. Results gather in members while the menus run and reach
 * the variable "Result" when the facility is destroyed, or at once through camp_t::set_result.
 */
#include "camp/facilities.h"

#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/viewers/money_viewer.h"
#include "camp/viewers/status_viewer.h"
#include "script/host/script_variables.h"
#include "script/scene/scene_state.h"

namespace rothmel::camp {
namespace {

constexpr char kResultVariable[] = "Result";
// The system flags that allow saving and loading in the camp.
constexpr int kSaveAllowedFlag = 1;
constexpr int kLoadAllowedFlag = 0;

// A null interface counts as no battle, so callers need no test of their own.
bool in_battle(io_t* io) { return io != nullptr && io->is_battle(); }

}  // namespace

std::shared_ptr<balloon_viewer_t> facilitator_t::make_balloon_viewer(system_t& system)
{
    return make_pre_shared<balloon_viewer_t>(system, in_battle(system.io_raw));
}

std::shared_ptr<money_viewer_t> dynamic_money_facilitator_t::make_money_viewer(system_t& system)
{
    auto viewer = std::make_shared<dynamic_money_viewer_t>(currency);
    // This viewer changes over time and must be registered to be advanced; the static viewers
    // below are not registered.
    system.advancers.add(std::shared_ptr<advancer::node_t>(viewer));
    return viewer;
}

std::shared_ptr<money_viewer_t> barn_t::make_money_viewer(system_t& system)
{
    auto viewer = std::make_shared<dynamic_youkon_viewer_t>();
    system.advancers.add(std::shared_ptr<advancer::node_t>(viewer));
    return viewer;
}

std::shared_ptr<money_viewer_t> storage_t::make_money_viewer(system_t& system)
{
    return std::make_shared<static_money_viewer_t>(system.io_raw, false);
}

std::shared_ptr<money_viewer_t> delivery_t::make_money_viewer(system_t& system)
{
    return std::make_shared<static_money_viewer_t>(system.io_raw, false);
}

std::shared_ptr<money_viewer_t> camp_t::make_money_viewer(system_t& system)
{
    return std::make_shared<static_money_viewer_t>(system.io_raw, true);
}

std::shared_ptr<status_viewer_t> command_facilitator_t::make_status_viewer(system_t& system)
{
    return make_pre_shared<status_viewer_t>(system);
}

void command_facilitator_t::open(system_t& system)
{
    if (!command_menu_t::create(system)) PlayCampSound(u"se003");
}

// The mode is handed on as the currency too: mode 0 trades for money, mode 2 for "TMP_KOTODAMA".
// The goods are built once here from the script's numbers.
shop_t::shop_t(std::int32_t mode, const std::vector<std::uint32_t>& numbers)
    : dynamic_money_facilitator_t(mode), mode(mode), goods(build_shop_goods(mode, numbers))
{
}

// Sums the two flags into one number: both set give 3, bought alone 2, sold alone 1, neither 0. It
// replaces the 0 that launch_facility wrote.
shop_t::~shop_t() { SetVar(kResultVariable, (bought ? 2 : 0) + (sold ? 1 : 0)); }

void shop_t::list_commands(io_t*, bool, const add_command_t& add)
{
    if (mode == 0) {
        add(45, true, kTradeColour);
        add(46, true, kTradeColour);
    } else if (mode == 1 || mode == 2) {
        // A mode outside 0 to 2 gets no trade row, just the two common ones.
        add(53, true, kTradeColour);
    }
    add(35, true, kCommonColour);
    add(43, true, kCommonColour);
}

refinery_t::~refinery_t() { SetVar(kResultVariable, refined ? 1 : 0); }

void refinery_t::list_commands(io_t*, bool, const add_command_t& add)
{
    add(44, true, kTradeColour);
    add(46, true, kTradeColour);
    add(35, true, kCommonColour);
    add(43, true, kCommonColour);
}

void storage_t::list_commands(io_t*, bool, const add_command_t& add)
{
    add(47, true, kTradeColour);
    add(48, true, kTradeColour);
    add(35, true, kCommonColour);
    add(43, true, kCommonColour);
}

void delivery_t::list_commands(io_t*, bool, const add_command_t& add)
{
    add(49, true, kTradeColour);
    add(35, true, kCommonColour);
    add(43, true, kCommonColour);
}

void barn_t::list_commands(io_t*, bool, const add_command_t& add)
{
    add(54, true, kTradeColour);
    add(56, true, kTradeColour);
    add(61, true, kTradeColour);
    add(75, true, kCommonColour);
    add(43, true, kCommonColour);
}

camp_t::~camp_t()
{
    // A camp opened from a battle leaves the variable alone. One opened by the script writes its
    // result again here, 0 if nothing was chosen.
    if (no_battle_advance) SetVar(kResultVariable, result);
}

void camp_t::set_result(std::int32_t value)
{
    result = value;
    if (no_battle_advance) SetVar(kResultVariable, result);
}

void camp_t::list_commands(io_t* io, bool, const add_command_t& add)
{
    const auto shade = [](bool enabled) { return enabled ? kCommonColour : kGreyColour; };
    if (!in_battle(io)) {
        add(34, true, kCommonColour);
        add(69, true, kCommonColour);
        // The colour stays the common one even when the flag forbids saving, because the command
        // menu greys disabled rows itself.
        add(41, GetSystemFlag(kSaveAllowedFlag) != 0, kCommonColour);
        add(40, GetSystemFlag(kLoadAllowedFlag) != 0, kCommonColour);
        add(43, true, kCommonColour);
        return;
    }
    // The interface cannot be null past the battle test above. The cell has to be read before row
    // 36 is added, since underfoot() decides whether that row is enabled.
    io->get_player_surroundings(underfoot_);
    // With saving forbidden the row offers the return to the title (42) in place of save (41).
    // Either one is enabled only while can_save holds.
    const text_id save_command = GetSystemFlag(kSaveAllowedFlag) != 0 ? 41 : 42;
    const bool restricted = io->get_state_flag();
    const bool can_save = io->is_state_open();
    add(34, true, kCommonColour);
    add(36, underfoot() != nullptr, kCommonColour);
    add(37, true, kCommonColour);
    add(38, !restricted, shade(!restricted));
    add(60, !restricted, shade(!restricted));
    add(69, true, kCommonColour);
    add(save_command, can_save, shade(can_save));
    add(43, true, kCommonColour);
}

const io_t::surroundings_t* camp_t::underfoot() const
{
    // One item or one record is enough. The pointer leads into this object, and its contents
    // change with the next listing or clear_underfoot().
    return underfoot_.items.empty() && underfoot_.records.empty() ? nullptr : &underfoot_;
}

void shortcut_t::open(system_t& system)
{
    const auto& opener = ShortcutListOpener();
    // An opener that was never set and one that refuses end alike: a buzz and no menu.
    if (!opener || !opener(system, shortcut)) PlayCampSound(u"se003");
}

// Argument 0 sets both base flags, so the story scene advances; another value clears both, so the
// battle does.
std::shared_ptr<camp_t> make_shared_camp_t(std::int32_t argument) { return std::make_shared<camp_t>(argument == 0); }

}  // namespace rothmel::camp
