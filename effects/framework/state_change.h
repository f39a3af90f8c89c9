// A device state set for a scope only where it differs from what the device holds, and put back
// only then. The effects draw meshes, particle batches and bolts many times a frame with states
// the device mostly holds already; a guard that set them anyway, and set them back, made each
// draw pay for calls that change nothing. As with set_when::read, a state that cannot be read is
// left alone.
#pragma once
#include "graphics/device/state_guards.h"

template <class Kind>
class state_change_t {
public:
    state_change_t(typename Kind::key_type key, const typename Kind::value_type& value)
    {
        record_.key = key;
        changed_ = record_.save() && record_.value != value;
        if (changed_) record_.set(value);
    }
    ~state_change_t()
    {
        if (changed_) record_.restore();
    }
    state_change_t(const state_change_t&) = delete;
    state_change_t& operator=(const state_change_t&) = delete;

private:
    rothmel::device_state::record_t<Kind> record_;
    bool changed_ = false;
};

using render_state_change_t = state_change_t<rothmel::device_state::render_state>;
using sampler_state_change_t = state_change_t<rothmel::device_state::sampler_state>;
using stage_state_change_t = state_change_t<rothmel::device_state::stage_state>;
