#include "platform/gfx/present_pacer.h"

#include <algorithm>

namespace rothmel::gfx {
namespace {

constexpr int kDefaultRefreshHz = 60;
// Frames are let through a tenth faster than the refresh: where the display does wait for its
// blank, a swap that returns just after one must not be held past the next.
constexpr double kHeadroom = 1.1;

}  // namespace

void present_pacer_t::Configure(int refreshHz, bool waitForBlank)
{
    const int hz = refreshHz > 0 ? refreshHz : kDefaultRefreshHz;
    interval_ = waitForBlank ? 1.0 / (hz * kHeadroom) : 0;
}

double present_pacer_t::WaitBefore(double now) const
{
    if (interval_ <= 0 || last_ < 0) return 0;
    return std::max(0.0, last_ + interval_ - now);
}

void present_pacer_t::Presented(double now)
{
    last_ = now;
}

}  // namespace rothmel::gfx
