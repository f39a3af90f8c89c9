/*
 * Runs the list of commands a facility offers, from building the rows to acting on the chosen one.
 * The facility supplies the rows through list_commands, and populate packs each command into its
 * row's value, with the sign telling whether it is enabled. on_decide reads that value back and
 * explains a refusal, handles saving, loading and the title itself, or looks up an opener in the
 * ListOpeners table. An action that succeeds ends the frame's input, closes the menus or leaves a
 * question open; one that fails buzzes.
 */
#include "camp/command_menu.h"

#include <cstdlib>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/shell_services.h"
#include "base/debug_log.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/menu_rows.h"
#include "camp/menus/config_menu.h"
#include "camp/text/description_texts.h"
#include "framework/frame.h"
#include "platform/win/window_system.h"
#include "script/host/script_engine.h"
#include "zentlib/store/game_store.h"

namespace rothmel::camp {
namespace {

const D3DXVECTOR2 kCommandMenuPosition{70.0f, 133.0f};

constexpr text_id kLoad = 40;
constexpr text_id kSave = 41;
constexpr text_id kReturnToTitle = 42;
// The question and its second line, and the notice before the title returns.
constexpr text_id kTitleQuestion = 31;
constexpr text_id kTitleSecond = 32;
constexpr text_id kTitleNotice = 33;

// The script that takes the player back to the title; without it the window's restart command
// does.
void run_return_to_title()
{
    // PostMessage queues the command, so the restart is handled after the current call has
    // returned to the message loop.
    if (!CallScript(u"battle", "return_title"))
        win::PostMessage(mainWindow, WM_COMMAND, MAKEWPARAM(cmdRestartScripts, 0), 0);
}

// Opens the system's save or load screen; false when one is open already or none can be opened.
bool open_save_load_screen(bool save)
{
    const app::menu_services_t& menus = app::ShellServices().menus;
    const auto& open = save ? menus.open_save_menu : menus.open_load_menu;
    // CallOr supplies false when the query link is empty, so a missing query does not block the
    // attempt.
    if (!open || app::CallOr(menus.save_load_menu_open, false)) return false;
    open();
    return app::CallOr(menus.save_load_menu_open, false);
}

}  // namespace

std::map<text_id, list_opener_t>& ListOpeners()
{
    static std::map<text_id, list_opener_t> openers;
    return openers;
}

std::function<bool(system_t& system, std::int32_t shortcut)>& ShortcutListOpener()
{
    static std::function<bool(system_t&, std::int32_t)> opener;
    return opener;
}

std::shared_ptr<command_menu_t> command_menu_t::create(system_t& system)
{
    auto menu = make_pre_shared<command_menu_t>(system, lineage_t{});
    // Without a widget the new menu is dropped here, and the facility's open() buzzes on the null
    // result.
    if (!menu->menu) return nullptr;
    DebugPrintf("Camp: command menu with %d commands", menu->menu->grid().GetRowCount());
    return menu;
}

command_menu_t::command_menu_t(const pre_shared::self_t<command_menu_t>& self, system_t& system, const lineage_t& lineage)
    : menu_node_t(self, system, lineage), commands(dynamic_cast<command_facilitator_t*>(system.facility_raw))
{
    // The cast leaves commands null for a facility without commands; open() then does nothing, and
    // create() returns null for lack of a widget.
    if (commands != nullptr && commands->shows_balloon() && system.balloon_viewer) balloon_hold = system.balloon_viewer->show();
    open();
}

void command_menu_t::open()
{
    if (commands == nullptr) return;
    // Must come before the rows are listed: a camp over a battle reads the player's cell anew
    // during list_commands, and outside a battle the result has to stay empty.
    commands->clear_underfoot();
    open_menu_at(kCommandMenuPosition, [this](widget::menu::menu_t& widget) { populate(widget); });
}

void command_menu_t::populate(widget::menu::menu_t& widget)
{
    const bool in_battle = io != nullptr && io->is_battle();
    const bool several_members = exist_section().size() > 1;
    commands->list_commands(io, several_members, [&](text_id command, bool enabled, std::uint32_t colour) {
        // In a battle the back command becomes the close button of the widget instead of a row.
        if (command == kBackRow && in_battle) {
            if (enabled) widget.add_close_button(any::CAny(command));
            return;
        }
        // The sign carries the state to on_decide: command 41 is stored as 41 when enabled and as
        // -41 when not. A disabled row turns grey here whatever colour the facility passed.
        widget.add_item(CampText(0, command), any::CAny(enabled ? command : -command), enabled ? colour : kGreyColour);
    });
}

void command_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    const auto command = value != nullptr ? row_value(*value) : std::nullopt;
    if (command) DebugPrintf("Camp: cursor on command %d", *command);
    if (!command || *command == 0 || !commands->shows_balloon() || !system->balloon_viewer) return;
    if (auto page = show_command_help(*system->balloon_viewer, *command)) holders.push_back(std::move(page));
}

void command_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    // A value that is no row value counts as 0 and takes the refusal path. For -41 the notice is
    // the refusal element of text 41.
    const std::int32_t command = row_value(value).value_or(0);
    if (command <= 0) {
        DebugPrintf("Camp: command %d refused", -command);
        PlayCampSound(u"se003");
        ShowCampNotice(*system, CampText(0, std::abs(command), kRefusalElement));
        return;
    }
    switch (command) {
    case kBackRow: cancel(frame); return;
    case kLoad: save_or_load(false, frame); return;
    case kSave: save_or_load(true, frame); return;
    case kReturnToTitle: return_to_title(frame); return;
    default: open_child(command, frame); return;
    }
}

void command_menu_t::open_child(text_id command, core::frame_t& frame)
{
    const auto opener = ListOpeners().find(command);
    // Taken before the opener runs, because opening a child may change the menu, but stored only
    // after success. A refused command leaves the earlier stored place as it was.
    const store_t position = capture_position();
    if (opener == ListOpeners().end() || !opener->second || !opener->second(*this)) {
        PlayCampSound(u"se003");
        return;
    }
    store = position;
    // Ends the input for this frame, so the press that opened the child is not used a second time.
    frame.input_enabled = false;
    PlayCampSound(u"se001");
}

void command_menu_t::save_or_load(bool save, core::frame_t& frame)
{
    if (save) {
        if (const auto& request = CampLinks().request_save_point) request(true);
    }
    // A camp opened outside a battle shows no screen itself: it reports 1 for save or 2 for load
    // to the script and closes all menus. Over a battle no script waits for that result, so the
    // system's screen opens directly.
    if (auto* camp = dynamic_cast<camp_t*>(commands); camp != nullptr && camp->no_battle_advance) {
        camp->set_result(save ? 1 : 2);
        PlayCampSound(u"se001");
        handle_result(result_close_all, frame);
        return;
    }
    if (!open_save_load_screen(save)) {
        PlayCampSound(u"se003");
        return;
    }
    frame.input_enabled = false;
    PlayCampSound(u"se001");
}

void command_menu_t::return_to_title(core::frame_t& frame)
{
    const auto& ask = CampLinks().ask;
    // The answer arrives frames later, when this menu may be gone; the weak reference lets the
    // callbacks notice that.
    const std::weak_ptr<node_t> weak = weak_self();
    system_t* scene = system;
    // Yes leads to a save point request and then the notice; the title returns when that notice
    // closes, even if the menu has died meanwhile. No leaves the menu as it is.
    const auto answered = [weak, scene](bool yes) {
        if (!yes) return;
        if (const auto& request = CampLinks().request_save_point) request(true);
        ShowCampNotice(*scene, CampText(0, kTitleNotice), [weak] {
            if (const std::shared_ptr<node_t> node = weak.lock()) node->close_all();
            run_return_to_title();
        });
    };
    // The last argument makes "no" the preselected answer.
    if (!ask || !ask(*system, CampText(0, kTitleQuestion), CampText(0, kTitleSecond), answered, false)) {
        PlayCampSound(u"se003");
        return;
    }
    frame.input_enabled = false;
    PlayCampSound(u"se001");
}

}  // namespace rothmel::camp
