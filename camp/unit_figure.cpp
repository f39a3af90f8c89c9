/*
 * Counts down a wait on the frame clock and loads the unit's puppet when it ends. The handle given
 * to callers is the holder itself, which owns both the countdown and the loaded figure. A list of
 * weak references lets a later request for the same unit find that holder without keeping it
 * alive.
 */
#include "camp/unit_figure.h"

#include <algorithm>
#include <vector>

#include "camp/camp_scene.h"
#include "framework/frame.h"
#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "input/input_devices.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/screen_figure.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/data_io.h"

namespace rothmel::camp {
namespace {

constexpr D3DXVECTOR2 kFigurePosition{1184.0f, 684.0f};
constexpr float kFigureScale = 0.4f;
constexpr double kExtraWait = 0.1;

class holder_t final : public advancer::node_t, public enable_pre_shared_from_this<holder_t> {
public:
    holder_t(const pre_shared::self_t<holder_t>& self, system_t& system, std::int32_t race)
        : enable_pre_shared_from_this<holder_t>(self), system(&system), race(race), delay(figure_delay())
    {
        // Registering from the constructor works because the self handle is passed in before
        // construction; an ordinary shared_from_this would not be ready yet.
        system.advancers.add(std::shared_ptr<advancer::node_t>(lock_self()));
    }

    void advance(core::frame_t& frame) override
    {
        // Frames that are not running do not shorten the wait.
        if (!frame.running) return;
        delay -= frame.delta;
        if (delay > 0.0) return;
        io_t* io = system->io_raw;
        const float scale = config::tuning_float(81, 1.0f) * kFigureScale;
        figure = Interface::interface_t::load_puppet(*system, io != nullptr ? io->get_3d_layer() : nullptr,
                                                     io != nullptr ? io->get_interface() : nullptr, race, kFigurePosition,
                                                     scale, 0, 1.0);
        // The load happens once: the node leaves the frame list and only keeps the figure from
        // here on.
        system->advancers.remove(this);
    }

    std::shared_ptr<Interface::puppet_t> figure;
    system_t* system;
    std::int32_t race;
    double delay;
};

std::vector<std::weak_ptr<holder_t>>& holders()
{
    static std::vector<std::weak_ptr<holder_t>> live;
    return live;
}

}  // namespace

// With a repeat interval of 0.05 the wait is 0.15 seconds; without an input device it is 0.1.
double figure_delay() { return (diApplication != nullptr ? diApplication->repeat_interval : 0.0) + kExtraWait; }

std::shared_ptr<void> show_figure(system_t& system, std::int32_t race)
{
    if (race == 0) return {};
    auto& live = holders();
    // Dead entries go first because the loop below uses the locked pointer without testing it.
    std::erase_if(live, [](const std::weak_ptr<holder_t>& entry) { return entry.expired(); });
    for (const std::weak_ptr<holder_t>& entry : live) {
        std::shared_ptr<holder_t> holder = entry.lock();
        if (holder->race != race || holder->system != &system) continue;
        // Still waiting: the wait starts again, so a cursor passing by loads nothing.
        if (holder->delay > 0.0) holder->delay = figure_delay();
        return holder;
    }
    auto holder = make_pre_shared<holder_t>(system, race);
    live.push_back(holder);
    return holder;
}

}  // namespace rothmel::camp
