// Small framework nodes that a core makes or that scenes attach to a core: the letterbox bars,
// the world-transform reset, the booster that switches the frame step into fixed substeps, the
// take-along holders that keep objects alive while others live, and the timed and watching
// holders of the `general` namespace.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/node_pool.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "platform/win/win_types.h"

namespace rothmel::core {

// Clears the margins around the picture, drawn after almost everything.
class letterbox_t final : public draw::node_t, public suicider::node_t {
public:
    // Bars from `letterboxRect` inside the client area of the screen size.
    letterbox_t();
    void draw(draw::context_t& context) override;

    RECT bars[2]{};
};

// Puts the identity world transform back for the nodes drawn after it.
class restore_t final : public draw::node_t, public suicider::node_t {
public:
    restore_t() : draw::node_t(1, 1.0f) {}
    void draw(draw::context_t& context) override;
};

class core_t::advance_booster_t final : public advancer::node_t,
                                       public suicider::node_t,
                                       public std::enable_shared_from_this<advance_booster_t> {
public:
    advance_booster_t(core_t* core, double seconds) : advancer::node_t(0), core(core), remaining(seconds) {}
    // Counts down while frames run; at the end it waits in the core's release queue, which
    // keeps the step boosted until the next draw.
    void advance(frame_t& frame) override;

    core_t* core;
    double remaining;
};

namespace TAKE_ALONG_HOLDER {

class holder_i {
public:
    virtual ~holder_i() = default;
    virtual bool empty() const = 0;
    // Drops entries from the back whose watched object is gone, up to the first live one.
    virtual void update() = 0;
};

// Entries of (watched object, kept value): each value lives while its watched object lives.
template <class Kept>
class take_along_holder_t final : public holder_i {
public:
    void add(std::weak_ptr<void> watched, Kept kept) { entries.emplace_back(std::move(watched), std::move(kept)); }
    bool empty() const override { return entries.empty(); }
    void update() override
    {
        while (!entries.empty() && entries.back().first.expired()) entries.pop_back();
    }

    std::vector<std::pair<std::weak_ptr<void>, Kept>> entries;
};

class implement_i {
public:
    virtual ~implement_i() = default;
    virtual bool is_held() const = 0;
};

class implement_t final : public enable_pre_shared_from_this<implement_t>,
                          public implement_i,
                          public advancer::node_t,
                          public suicider::node_t {
public:
    implement_t(const pre_shared::self_t<implement_t>& self, std::shared_ptr<holder_i> holder)
        : enable_pre_shared_from_this<implement_t>(self), advancer::node_t(0), holder(std::move(holder))
    {
    }
    // Every frame, whatever the record says: updates the holder and leaves once it is empty.
    void advance(frame_t& frame) override;
    bool is_held() const override { return owner != nullptr; }

    std::shared_ptr<holder_i> holder;
};

// A node that updates the holder every frame, in the core's advancers and keeper.
std::shared_ptr<implement_t> make(core_t& core, std::shared_ptr<holder_i> holder);

}  // namespace TAKE_ALONG_HOLDER
}  // namespace rothmel::core

namespace rothmel::general {
namespace detail {

class base_holder_t : public advancer::node_t, public suicider::node_t {};

class holder_t : public base_holder_t {
public:
    // Recycled blocks: a watcher is made with the motion requests it keeps.
    std::vector<std::shared_ptr<void>, node_pool::allocator_t<std::shared_ptr<void>>> held;
};

}  // namespace detail

// Keeps its object for a time of running frames. Its advance leaves the keeper last, so that
// it may be entered pinned into an advancer container. Made with its counts in one recycled
// block (node_pool::make_shared) and holding its one object in place: a hold is made and let go
// with every run.
class unsell_t final : public detail::base_holder_t {
public:
    unsell_t(double seconds, std::shared_ptr<void> kept) : remaining(seconds), kept(std::move(kept)) {}
    void advance(core::frame_t& frame) override;

    double remaining;
    std::shared_ptr<void> kept;
};

// Keeps its objects while the watched object lives.
class watcher_1_t final : public enable_pre_shared_from_this<watcher_1_t>, public detail::holder_t {
public:
    watcher_1_t(const pre_shared::self_t<watcher_1_t>& self, std::weak_ptr<void> watched)
        : enable_pre_shared_from_this<watcher_1_t>(self), watched(std::move(watched))
    {
    }
    void advance(core::frame_t& frame) override;

    std::weak_ptr<void> watched;
};

}  // namespace rothmel::general
