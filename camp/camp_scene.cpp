/*
 * Opens the camp and keeps the processes around it in order while it runs. A launch call pairs a
 * game interface with a facility and starts the camp process around a new system_t; its
 * constructor builds the viewers, picks the process beneath that must keep moving and lets the
 * facility open its first menu. From then on process_advancer_t updates the story script or the
 * battle underneath, and sysmenu_care_t restores the stacking when a top-level menu closes. They
 * meet in shared state: the process list, the camp process handle and the script variable
 * "Result".
 */
#include "camp/camp_scene.h"

#include <algorithm>

#include "battle/io/battle_io.h"
#include "battle/support/battle_main.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_io.h"
#include "camp/camp_links.h"
#include "camp/facilities.h"
#include "camp/menu_node.h"
#include "camp/viewers/status_viewer.h"
#include "effects/framework/effect_task.h"
#include "framework/frame.h"
#include "framework/process_body.h"
#include "script/host/script_variables.h"
#include "script/scene/scene_resume_hold.h"
#include "ui/list_menu.h"

namespace rothmel::camp {
namespace {

constexpr D3DCOLOR kListShadowColour = 0xff000000;

// The topmost process of that name, or null.
CProcess* topmost_named(const char* name)
{
    // FindProcess answers a position counted from 1, with 0 for not found: position 3 is element 2
    // of the list. The zero test must come before the subtraction, which would wrap round.
    const std::size_t position = FindProcess(name);
    return position == 0 ? nullptr : ProcessList()[position - 1];
}

bool in_process_list(const CProcess* process)
{
    // Compares addresses without following the pointer, so it can be asked about a process that no
    // longer exists.
    const std::vector<CProcess*>& list = ProcessList();
    return std::find(list.rbegin(), list.rend(), process) != list.rend();
}

}  // namespace

std::weak_ptr<system_t>& current_camp()
{
    static std::weak_ptr<system_t> camp;
    return camp;
}

system_t* running_camp()
{
    auto& handle = process::CampProcess();
    // The cast is unchecked: it relies on launch() starting the camp process with a system_t as
    // its core.
    return handle.body != nullptr ? static_cast<system_t*>(handle.body->core_ptr) : nullptr;
}

// --- system_t ---------------------------------------------------------------------------------

system_t::system_t(const pre_shared::self_t<system_t>& self, std::shared_ptr<facilitator_t> facility, std::shared_ptr<io_t> io)
    : core::core_t(self), pre_system_t(self.reference()), io(std::move(io)), facility(std::move(facility)),
      io_raw(this->io.get()), facility_raw(this->facility.get())
{
    // The parameters io and facility are moved from by now and hide the members of the same name,
    // so the body works through the raw pointers. The viewers must exist before open() below,
    // because the first menu already reads them from the scene.
    status_viewer = facility_raw->make_status_viewer(*this);
    balloon_viewer = facility_raw->make_balloon_viewer(*this);
    money_viewer = facility_raw->make_money_viewer(*this);
    overlay = true;
    widget::menu::menu_t::DefaultShadowColour() = kListShadowColour;
    // An interface of a battle fails this cast and is left as it is; the camp's own one learns its
    // scene here. Facilities other than the barn pass an empty picture name.
    if (auto* own = dynamic_cast<camp_io_t*>(io_raw)) {
        const auto* barn = dynamic_cast<const barn_t*>(facility_raw);
        own->attach_scene(this, this, barn != nullptr ? barn->bg_name : std::u16string());
    }
    advance_beneath();
    lifetime_holds.push_back(std::make_shared<sysmenu_care_t>());
    if (status_viewer) status_viewer->refresh();
    facility_raw->open(*this);
    on_activate();
}

system_t::~system_t()
{
    if (effects_used) ::ClearTasks();
    // The menus go while the scene is whole: they hand their widgets to the scene on the way.
    keeper.clear();
}

void system_t::advance_beneath()
{
    CProcess* beneath = nullptr;
    bool bring_to_top = false;
    // The script flag is tested first. A camp opened by the script has both flags set and lifts
    // "Script"; one opened from a battle has both clear and advances "Battle" in place; a shop has
    // just no_battle_advance set, so nothing beneath it moves.
    if (facility_raw->advance_script) {
        beneath = topmost_named("Script");
        bring_to_top = true;
    } else if (!facility_raw->no_battle_advance) {
        beneath = topmost_named("Battle");
    }
    if (beneath == nullptr) return;
    auto advancer = std::make_shared<process_advancer_t>(beneath, bring_to_top);
    advancers.add(std::shared_ptr<advancer::node_t>(advancer));
    keeper.adopt(advancer);
}

void system_t::switch_player(std::int32_t unit)
{
    // The iterator moves on only past a live listener, since erase already returns the next entry.
    // The lock keeps a listener alive through its own call. A listener must not add to the list
    // from inside the call: growth of the vector would invalidate the iterator.
    for (auto entry = listeners.begin(); entry != listeners.end();) {
        if (const std::shared_ptr<on_switch_player_t> listener = entry->lock()) {
            listener->on_switch_player(unit);
            ++entry;
        } else {
            entry = listeners.erase(entry);
        }
    }
}

// --- process_advancer_t -----------------------------------------------------------------------

void process_advancer_t::advance(core::frame_t& frame)
{
    // The pointer owns nothing, so the process is looked up in the list each frame before it is
    // touched. Once it has left the list the advancer ends itself.
    if (process_ == nullptr || !in_process_list(process_)) {
        suicide();
        return;
    }
    CProcess* camp = bring_to_top_ ? topmost_named("Camp") : nullptr;
    if (camp == nullptr) {
        process_->Update(frame.delta);
        return;
    }
    // The scene runs its presentation above the camp for one update, without resuming its
    // script; then the camp is on top again.
    camp->AddRef();
    // A count rather than a switch: the matching decrement below leaves holds taken elsewhere in
    // force.
    ++SceneResumeHold();
    const std::uint8_t camp_updates = camp->updateEnabled;
    // Whatever is on top now is remembered, which may be something other than the camp, so that
    // the order can be put back after the update.
    CProcess* top = GetTopProcess();
    BringProcessToTop(process_);
    camp->updateEnabled = 0;
    process_->Update(frame.delta);
    // The saved value returns rather than a plain 1, so a camp that was already halted stays
    // halted. The extra reference taken above keeps the camp valid for this write.
    camp->updateEnabled = camp_updates;
    BringProcessToTop(top);
    --SceneResumeHold();
    camp->Release();
}

// --- sysmenu_care_t ---------------------------------------------------------------------------

sysmenu_care_t::sysmenu_care_t()
{
    const auto& add = CampLinks().add_toplevel_listener;
    // Stays false when the link is empty or refuses, and the destructor then removes nothing.
    // Removal passes the same function and user pointer as here.
    registered_ = add && add(&sysmenu_care_t::on_toplevel_change, this);
}

sysmenu_care_t::~sysmenu_care_t()
{
    const auto& remove = CampLinks().remove_toplevel_listener;
    if (registered_ && remove) remove(&sysmenu_care_t::on_toplevel_change, this);
}

void sysmenu_care_t::on_toplevel_change(bool open, bool flag, void* user, int)
{
    if (open || flag || user == nullptr) return;
    // The camp is raised first and "SystemMenu" after it, so the system menus end up above the
    // camp. The other way round the camp would cover them.
    if (CProcess* camp = topmost_named("Camp")) {
        BringProcessToTop(camp);
        if (GetTopProcess() != nullptr && process::CampProcess().body != nullptr) refocus_top_menu();
    }
    if (!ProcessList().empty())
        if (CProcess* menus = topmost_named("SystemMenu")) BringProcessToTop(menus);
}

// --- launching --------------------------------------------------------------------------------

std::shared_ptr<core::core_t> make_system(std::shared_ptr<io_t> io, std::shared_ptr<facilitator_t> facility)
{
    auto system = make_pre_shared<system_t>(std::move(facility), std::move(io));
    current_camp() = system;
    return system;
}

std::int32_t launch(std::shared_ptr<io_t> io, std::shared_ptr<facilitator_t> facility)
{
    auto& handle = process::CampProcess();
    if (handle.body != nullptr) handle.body->Release();
    // The lambda captures the parameters by reference and moves out of them, so it may run once at
    // most, and before this function returns.
    return process::StartCampProcess([&] { return make_system(std::move(io), std::move(facility)); });
}

bool launch_facility(std::shared_ptr<facilitator_t> facility)
{
    // The script reads "Result" once the camp has closed, which may come before the facility is
    // released and reports: until then it reads "nothing asked", never a value left by an
    // earlier choice.
    SetVar("Result", 0);
    // Over a running battle the camp's menus act on the battle; the command the script took is
    // done with.
    std::shared_ptr<io_t> io = battle::make_io();
    battle::command_taken_flag() = 0;
    if (!io)
        io = std::make_shared<camp_io_t>();
    launch(std::move(io), std::move(facility));
    return true;
}

bool launch_barn(const std::u16string& background) { return launch_facility(std::make_shared<barn_t>(background)); }

std::weak_ptr<core::core_t> launch_from_battle(std::shared_ptr<io_t> battle_io, std::int32_t command, std::int32_t argument)
{
    std::shared_ptr<facilitator_t> facility;
    // Command 1 ignores the argument; command 10 with argument 3 makes shortcut_t(3). Another
    // command leaves the facility empty, and no process is touched.
    if (command == 1)
        facility = make_shared_camp_t(1);
    else if (command == 10)
        facility = std::make_shared<shortcut_t>(argument);
    if (!facility) {
        PlayCampSound(u"se003");
        return {};
    }
    launch(std::move(battle_io), std::move(facility));
    if (system_t* system = running_camp()) return system->lock_self();
    return {};
}

}  // namespace rothmel::camp
