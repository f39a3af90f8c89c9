/*
 * Advances an engine by 0 to 12 steps picked from the clock and a shared counter.
 */
#include "battle/unit/reseed.h"

#include <utility>

#include "platform/clock.h"

namespace rothmel::battle::unit {

namespace {

reseed_clock_t& clock_in_use()
{
    static reseed_clock_t clock = [] { return timeGetTime(); };
    return clock;
}

std::uint32_t reseed_counter = 0;

}  // namespace

void set_reseed_clock(reseed_clock_t clock)
{
    clock_in_use() = clock ? std::move(clock) : reseed_clock_t([] { return timeGetTime(); });
}

void reseed(Xorshift::xorshift_t<64>& engine)
{
    // Clock 1100 and counter 3 give (20 + 3) % 13 = 10 steps; the counter separates calls within
    // one 55 ms span.
    const std::uint32_t steps = (clock_in_use()() / 55 + reseed_counter++) % 13;
    engine.discard(steps);
}

}  // namespace rothmel::battle::unit
