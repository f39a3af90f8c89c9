/*
 * Saves and sets a sampler's two filters on construction and puts them back in reverse order on
 * destruction.
 */
#include "graphics/device/state_guards.h"

namespace rothmel::device_state {

filter_pair_guard_t::filter_pair_guard_t(IDirect3DDevice9* device, std::uint32_t filter, set_when rule,
                                         std::uint32_t sampler)
    : device_(device)
{
    // The keys come first: reading, setting and restoring all address the device state through
    // them.
    min.key = {sampler, D3DSAMP_MINFILTER};
    mag.key = {sampler, D3DSAMP_MAGFILTER};
    min.save_and_set(filter, rule, device_);
    mag.save_and_set(filter, rule, device_);
}

filter_pair_guard_t::~filter_pair_guard_t()
{
    mag.restore(device_);
    min.restore(device_);
}

}  // namespace rothmel::device_state
