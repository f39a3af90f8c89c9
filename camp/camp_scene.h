// The camp scene: a core run as the process "Camp" over the story scene or a battle. It holds the
// facility it was opened for, the game interface every camp screen goes through and the viewers
// the menus share; it lives while at least one of its menus lives and ends by itself after the
// last one closed. Only one camp runs at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/process.h"
#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/suicider.h"
#include "zentlib/store/data_io.h"

namespace rothmel::camp {

class balloon_viewer_t;
class captions_t;
class facilitator_t;
class money_viewer_t;
class status_viewer_t;
class system_t;

// Told when the battle's active party member changes while the camp is open.
class on_switch_player_t {
public:
    virtual ~on_switch_player_t() = default;
    virtual void on_switch_player(std::int32_t unit) = 0;
};

// The newest camp scene; expires by itself when the scene dies.
std::weak_ptr<system_t>& current_camp();

// Publishes the scene as the current camp before anything of it is built.
class pre_system_t {
protected:
    explicit pre_system_t(const std::weak_ptr<system_t>& self) { current_camp() = self; }
};

class system_t final : public core::core_t, public pre_system_t {
public:
    system_t(const pre_shared::self_t<system_t>& self, std::shared_ptr<facilitator_t> facility, std::shared_ptr<io_t> io);
    ~system_t() override;

    // The camp is never fast-forwarded.
    double fast_forward_rate() override { return 1.0; }
    void on_fast_forward(bool) override {}

    // Tells every live listener, in registration order, and drops the dead ones.
    void switch_player(std::int32_t unit);

    // Declared in release order (last first): the interface outlives the facility, whose end
    // reports the outcome to the script, and the viewers go before both.
    std::shared_ptr<io_t> io;
    std::shared_ptr<facilitator_t> facility;
    io_t* io_raw;
    facilitator_t* facility_raw;
    // The panel at the right of a command facility's screens; none for the shortcut list.
    std::shared_ptr<status_viewer_t> status_viewer;
    std::shared_ptr<balloon_viewer_t> balloon_viewer;
    // Made on first use (get_captions), before the money viewer that shows itself in it.
    std::shared_ptr<captions_t> captions;
    std::shared_ptr<money_viewer_t> money_viewer;
    std::vector<std::weak_ptr<on_switch_player_t>> listeners;
    // Set once the scene started effects; its end then clears every effect task.
    bool effects_used = false;

private:
    void advance_beneath();
};

// Whether the camp runs over a battle.
inline bool in_battle(const system_t& system) { return system.io_raw != nullptr && system.io_raw->is_battle(); }

// Advances a process beneath the camp each frame. With bring_to_top the process is lifted above
// the camp for its update, with the story scene's script held, and put back afterwards.
class process_advancer_t final : public suicider::node_t, public advancer::node_t {
public:
    process_advancer_t(CProcess* process, bool bring_to_top) : process_(process), bring_to_top_(bring_to_top) {}
    void advance(core::frame_t& frame) override;

private:
    CProcess* process_;
    bool bring_to_top_;
};

// Carried along with the scene's core: while the system menus are open above the camp it listens
// for them to close, then puts the camp back on top under them and refocuses its top menu.
class sysmenu_care_t {
public:
    sysmenu_care_t();
    ~sysmenu_care_t();
    sysmenu_care_t(const sysmenu_care_t&) = delete;
    sysmenu_care_t& operator=(const sysmenu_care_t&) = delete;

    static void on_toplevel_change(bool open, bool flag, void* user, int extra);

private:
    bool registered_;
};

// 1 when a camp process was made, -1 when one already runs (after dropping one reference of it).
std::int32_t launch(std::shared_ptr<io_t> io, std::shared_ptr<facilitator_t> facility);
std::shared_ptr<core::core_t> make_system(std::shared_ptr<io_t> io, std::shared_ptr<facilitator_t> facility);
// Opens the facility over the scene with the camp's own interface; always true.
bool launch_facility(std::shared_ptr<facilitator_t> facility);
// Opens the barn with its background picture.
bool launch_barn(const std::u16string& background);
// From a running battle: command 1 the camp, 10 the shortcut list with the argument; any other
// command buzzes and opens nothing. The new scene, or empty.
std::weak_ptr<core::core_t> launch_from_battle(std::shared_ptr<io_t> battle_io, std::int32_t command, std::int32_t argument);

// The scene of the running camp process, or null.
system_t* running_camp();

}  // namespace rothmel::camp
