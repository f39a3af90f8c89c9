// Motion requests and the motion player. A request is a shared handle a caller keeps for as
// long as it wants its motion; the puppet plays the best live one. The player walks one
// motion's compiled timeline, handing its steps to the puppet's main part and firing its events.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "presentation/puppet/definition.h"

namespace rothmel::puppet {

// An object a caller hands in with a request, kept alive with it.
class keepsake_t {
public:
    virtual ~keepsake_t() = default;
    virtual std::unique_ptr<keepsake_t> copy() const = 0;
};

struct passive_t {
    name_t name;
    std::int32_t face = -1;
    bool face_flag = false;
    std::unique_ptr<keepsake_t> keepsake;
    std::int32_t priority = 0;
    bool random_phase = false;
    bool restart = false;
};

// What a motion shows through its events: it ends with its player.
struct motion_attachments_t {
    std::vector<std::shared_ptr<void>> shown;  // show tokens by accessory slot
    std::weak_ptr<void> trail;                 // the sword trail this motion started
};

// Step callback results.
enum plaied_t : std::int32_t { not_played = 0, played = 1, skipped = 2 };

class player_t {
public:
    // Called with each step whose time has come, and with none at the motion's end.
    using step_callback_t = std::function<plaied_t(const anime_part_t* step)>;

    player_t(std::shared_ptr<const anime_inf_t> motion, bool direct, bool random_phase, bool restart,
             double min_length);

    // Advances the clock by dt, fires the events and plays the steps that are due; played when
    // some step played. The end callback may replace the player: nothing is touched after it.
    plaied_t step(event_target_t& target, const step_callback_t& callback, double dt);

    std::shared_ptr<const anime_inf_t> motion;
    // The steps and events still due: the rest of the motion's own timeline, which stays as
    // compiled while a player holds the motion, so starting a motion copies nothing.
    std::multimap<double, anime_part_t>::const_iterator next_step;
    std::multimap<double, std::unique_ptr<event_t>>::const_iterator next_event;
    double now = 0.0;
    double end = 0.0;
    bool random_phase = false;
    bool settled = false;
    bool direct = false;
    bool restart = false;
    std::unique_ptr<motion_attachments_t> attachments;
    // Set when the puppet dropped this player while it was being stepped.
    bool retired = false;
};

}  // namespace rothmel::puppet
