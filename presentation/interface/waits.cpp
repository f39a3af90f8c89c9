/*
 * Finishes each wait command when its condition holds. The commands act only while their own time
 * runs, and one already finished does nothing more. The make functions build commands without
 * queuing them, whereas wait_cache_t also pushes the wait it makes into its target. wait_drive_t
 * is not a command: it is a node that the core advances until it ends itself.
 */
#include "presentation/interface/waits.h"

#include "framework/core.h"
#include "framework/frame.h"
#include "framework/suicider.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

void wait_time_t::advance_command(core::frame_t& frame)
{
    const step_time_t time = own_time(frame);
    if (finished || !time.runs)
        return;
    remaining -= time.dt;
    if (remaining <= 0.0)
        finish();
}

void wait_watch_t::advance_command(core::frame_t& frame)
{
    if (!finished && own_time(frame).runs && watched.expired())
        finish();
}

void waits_watch_t::advance_command(core::frame_t& frame)
{
    if (finished || !own_time(frame).runs)
        return;
    // Checking only the tail is enough, because the list can empty only when each entry has
    // expired: [live, gone, gone] loses two entries and waits on for the first.
    while (!watched.empty() && watched.back().expired())
        watched.pop_back();
    if (watched.empty())
        finish();
}

void wait_adv_t::advance_command(core::frame_t& frame)
{
    if (!finished && own_time(frame).runs_on_top && implement->adv_requests.empty())
        finish();
}

std::shared_ptr<wait_time_t> make_wait_time(implement_t* implement, double seconds)
{
    return node_pool::make_shared<wait_time_t>(implement, seconds);
}

std::shared_ptr<wait_watch_t> make_wait_watch(implement_t* implement, const std::shared_ptr<const void>& watched)
{
    return node_pool::make_shared<wait_watch_t>(implement, watched);
}

std::shared_ptr<odd_t> make_odd(implement_t* implement, const std::shared_ptr<const void>& watched)
{
    return node_pool::make_shared<odd_t>(implement, watched);
}

std::shared_ptr<waits_watch_t> make_waits_watch(implement_t* implement, std::vector<std::weak_ptr<const void>> watched)
{
    return node_pool::make_shared<waits_watch_t>(implement, std::move(watched));
}

std::shared_ptr<wait_adv_t> make_wait_adv(implement_t* implement)
{
    return node_pool::make_shared<wait_adv_t>(implement);
}

namespace {

class wait_drive_t final : public suicider::node_t, public advancer::node_t {
public:
    wait_drive_t(implement_t* implement, std::function<void()> function)
        : advancer::node_t(static_cast<std::int32_t>(0x80000004u)), implement_(implement), function_(std::move(function))
    {
    }
    void advance(core::frame_t&) override
    {
        if (!implement_->front->engine->is_empty())
            return;
        // The function is moved out before the call and the member cleared, since a moved-from
        // std::function has an unspecified state. An empty function is skipped, yet the node still
        // ends.
        if (std::function<void()> function = std::move(function_)) {
            function_ = nullptr;
            function();
        }
        suicide();
    }

private:
    implement_t* implement_;
    std::function<void()> function_;
};

}  // namespace

std::shared_ptr<void> make_wait_drive(implement_t* implement, std::function<void()> function)
{
    auto node = std::make_shared<wait_drive_t>(implement, std::move(function));
    implement->core.advancers.add(std::shared_ptr<advancer::node_t>(node));
    implement->core.keeper.adopt(std::shared_ptr<suicider::node_t>(node));
    return node;
}

driver::node_ptr wait_cache_t::wait_time(double seconds)
{
    // operator[] adds a null entry on the first request for a delay. Keys compare exactly, so 0.3
    // and 0.1 + 0.2 are two waits.
    driver::node_ptr& entry = waits_[seconds];
    if (!entry)
        entry = target_->push(make_wait_time(implement_, seconds));
    return entry;
}

}  // namespace rothmel::Interface
