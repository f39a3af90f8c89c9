#include "framework/core_companions.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "framework/node_pool.h"
#include "framework/shared_records.h"

namespace rothmel::core {

letterbox_t::letterbox_t() : draw::node_t(0x7FFFFFFE, 1.0f)
{
    const RECT& l = letterboxRect;
    const std::int32_t width = screenWidth, height = screenHeight;
    if (l.left > 0) {
        bars[0] = RECT{0, 0, l.left, height};
        bars[1] = RECT{l.right, 0, width, height};
    } else if (l.top > 0) {
        bars[0] = RECT{0, 0, width, l.top};
        bars[1] = RECT{0, l.bottom, width, height};
    }
}

void letterbox_t::draw(draw::context_t&)
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return;
    const D3DRECT rects[2] = {{bars[0].left, bars[0].top, bars[0].right, bars[0].bottom},
                              {bars[1].left, bars[1].top, bars[1].right, bars[1].bottom}};
    device->Clear(2, rects, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 0.0f, 0);
}

void restore_t::draw(draw::context_t&)
{
    ::SetWorldTransform(*GetIdentityBone());
}

void core_t::advance_booster_t::advance(frame_t& frame)
{
    if (!frame.running) return;
    remaining -= frame.delta;
    if (remaining > 0.0) return;
    core->release_queue.push_back(shared_from_this());
    suicide();
}

void core_t::add_advance_booster(double seconds)
{
    auto live = booster.lock();
    if (live && live->owner == nullptr) {
        if (seconds > 0.0 && seconds > live->remaining) live->remaining = seconds;
        return;
    }
    if (live && live->owner == active.keeper) {
        // A booster still held would be replaced by a new one of this time, and nothing reads it
        // afterwards: it starts over as that new one instead, at the back of the advancers and
        // the keeper, where the new one would stand, so that runs asking for one each do not
        // leave a booster apiece counting down.
        live->remaining = seconds;
        // Already last in both, as after the runs of one frame that ask for it in turn: it
        // stands where the move would put it.
        if (active.advancers->is_last(live.get()) && active.keeper->is_last(*live)) return;
        active.advancers->remove(live.get());
        live->detach();
    } else {
        live = node_pool::make_shared<advance_booster_t>(this, seconds);
        booster = live;
    }
    active.advancers->add(live);
    active.keeper->adopt(live);
}

namespace TAKE_ALONG_HOLDER {

void implement_t::advance(frame_t&)
{
    holder->update();
    if (holder->empty()) suicide();
}

std::shared_ptr<implement_t> make(core_t& core, std::shared_ptr<holder_i> holder)
{
    auto node = make_pre_shared<implement_t>(std::move(holder));
    core.active.advancers->add(node);
    core.active.keeper->adopt(node);
    return node;
}

}  // namespace TAKE_ALONG_HOLDER
}  // namespace rothmel::core

namespace rothmel::general {

void unsell_t::advance(core::frame_t& frame)
{
    if (!frame.running) return;
    remaining -= frame.delta;
    if (remaining > 0.0) return;
    kept.reset();
    suicide();
}

void watcher_1_t::advance(core::frame_t& frame)
{
    if (!frame.running || !watched.expired()) return;
    held.clear();
    suicide();
}

}  // namespace rothmel::general
