/*
 * Turns a level into an alpha and moves the opacity of one large picture toward it. set_level
 * stores the target, step rolls shown toward it on running frames, and apply writes the result to
 * the picture. A NaN in shown means that no level has been set yet.
 */
#include "presentation/hud/miasma.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core.h"
#include "presentation/hud/alert.h"
#include "presentation/hud/hud_object.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/value_animator.h"
#include "ui/image_box.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kMiasmaPriority = 3;
constexpr std::int32_t kLevelCountId = 53;
constexpr std::int32_t kFirstLevelId = 55;
constexpr double kRollingPace = 0.2;

}  // namespace

std::int32_t miasma_alpha(implement_t& presentation, std::int32_t level)
{
    const auto count = static_cast<std::int32_t>(presentation.tuning_value(kLevelCountId, 0.0));
    const auto last = static_cast<std::uint32_t>(std::max(count - 1, 0));
    // As unsigned, a level of -1 becomes 0xFFFFFFFF, so min() turns it into the last level without
    // a separate test.
    const std::uint32_t chosen = std::min(static_cast<std::uint32_t>(level), last);
    // The alphas lie three ids apart: level 2 reads id 61. A value of 0.5 gives 127, as the cast
    // below truncates.
    const double a = presentation.tuning_value(kFirstLevelId + 3 * static_cast<std::int32_t>(chosen), 0.0);
    return static_cast<std::int32_t>(a * 255.0);
}

miasma_t::miasma_t(const pre_shared::self_t<miasma_t>& self, implement_t& presentation)
    : enable_pre_shared_from_this<miasma_t>(self),
      presentation(presentation),
      shown(std::numeric_limits<double>::quiet_NaN()),
      image(std::make_shared<widget::image_box_t>(kMiasmaPicture, 640.0f, 360.0f, 1.0f, 1.0))
{
    image->set_alpha(0.0);
    image->set_order(kMiasmaPriority, 1.0f);
    presentation.core.draw_nodes.add(std::shared_ptr<draw::node_t>(image));
    enter_core(presentation.core, self);
}

void miasma_t::set_level(std::int32_t level, bool immediate)
{
    target = miasma_alpha(presentation, level);
    // The first level is taken over without rolling, because there is no earlier value to start
    // from. Unless immediate is set, the picture changes at the next step.
    if (std::isnan(shown)) {
        shown = target;
        rolling = false;
    } else if (immediate) {
        shown = target;
        rolling = true;
    } else {
        rolling = shown != target;
    }
    dirty = true;
    if (immediate)
        apply();
}

void miasma_t::advance(core::frame_t& frame)
{
    const step_time_t t = step_time(frame);
    if (t.runs)
        step(t.dt);
}

void miasma_t::step(double dt)
{
    // NaN would survive the addition, and casting it to an integer in apply() is undefined.
    if (std::isnan(shown))
        return;
    shown += rolling_step(target - shown, dt * kRollingPace);
    apply();
}

void miasma_t::apply()
{
    image->set_alpha(static_cast<std::int32_t>(shown) / 255.0);
    dirty = static_cast<std::int32_t>(shown) != target;
}

}  // namespace rothmel::Interface
