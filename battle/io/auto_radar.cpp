/*
 * Keeps the radar out of its wide mode for the lifetime of one token: the constructor saves the
 * mode and switches only from 2 to 1, and the destructor restores it only after such a switch.
 */
#include "battle/io/auto_radar.h"

#include "base/debug_log.h"
#include "presentation/hud/radar.h"
#include "presentation/interface/cockpit.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kWideMode = 2;
constexpr std::int32_t kCornerMode = 1;

}  // namespace

auto_radar_t::auto_radar_t(const std::shared_ptr<Interface::cockpit_t>& cockpit) : cockpit_(cockpit)
{
    if (cockpit == nullptr)
        return;
    saved_mode_ = cockpit->radar ? cockpit->radar->mode : kCornerMode;
    changed_ = saved_mode_ == kWideMode;
    // The narrow log is held whatever the radar mode was, and this token's share of it goes with
    // the token.
    narrow_log_ = cockpit->narrow_log();
    if (changed_)
        cockpit->set_radar_mode(kCornerMode);
    DebugPrintf("battle: a menu holds the radar (mode %d%s)", saved_mode_, changed_ ? ", shown in the corner" : "");
}

auto_radar_t::~auto_radar_t()
{
    const std::shared_ptr<Interface::cockpit_t> cockpit = cockpit_.lock();
    if (cockpit == nullptr || !changed_)
        return;
    cockpit->set_radar_mode(saved_mode_);
    DebugPrintf("battle: the menus let the radar go back to mode %d", saved_mode_);
}

}  // namespace rothmel::battle
