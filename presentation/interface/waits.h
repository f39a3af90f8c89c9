// Wait commands: they show nothing and hold their chain until a time has passed, a watched
// object is gone, every one of several is gone, or the adventure host has served its requests.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "presentation/interface/command.h"

namespace rothmel::Interface {

class wait_time_t final : public sustained_command_t {
public:
    wait_time_t(implement_t* implement, double seconds) : sustained_command_t(implement), remaining(seconds) {}
    double remaining;

protected:
    void advance_command(core::frame_t& frame) override;
};

class wait_watch_t : public sustained_command_t {
public:
    wait_watch_t(implement_t* implement, const std::shared_ptr<const void>& watched)
        : sustained_command_t(implement), watched(watched)
    {
    }
    std::weak_ptr<const void> watched;

protected:
    void advance_command(core::frame_t& frame) override;
};

// A watch that every busy query counts as a command of every unit.
class odd_t final : public wait_watch_t {
public:
    using wait_watch_t::wait_watch_t;
    std::int64_t selection_key() const override { return kEveryKey; }
};

class waits_watch_t final : public sustained_command_t {
public:
    waits_watch_t(implement_t* implement, std::vector<std::weak_ptr<const void>> watched)
        : sustained_command_t(implement), watched(std::move(watched))
    {
    }
    std::vector<std::weak_ptr<const void>> watched;

protected:
    void advance_command(core::frame_t& frame) override;
};

class wait_adv_t final : public sustained_command_t {
public:
    using sustained_command_t::sustained_command_t;

protected:
    void advance_command(core::frame_t& frame) override;
};

std::shared_ptr<wait_time_t> make_wait_time(implement_t* implement, double seconds);
std::shared_ptr<wait_watch_t> make_wait_watch(implement_t* implement, const std::shared_ptr<const void>& watched);
std::shared_ptr<odd_t> make_odd(implement_t* implement, const std::shared_ptr<const void>& watched);
std::shared_ptr<waits_watch_t> make_waits_watch(implement_t* implement, std::vector<std::weak_ptr<const void>> watched);
std::shared_ptr<wait_adv_t> make_wait_adv(implement_t* implement);

// Calls the function once the presentation's first container has drained, then removes itself.
// Dropping the handle does not cancel it.
std::shared_ptr<void> make_wait_drive(implement_t* implement, std::function<void()> function);

// One wait per delay within a batch of orders: asking twice for the same delay gives the same
// wait, pushed once into the target.
class wait_cache_t {
public:
    wait_cache_t(implement_t* implement, std::shared_ptr<driver::has_push_t> target)
        : implement_(implement), target_(std::move(target))
    {
    }
    driver::node_ptr wait_time(double seconds);

private:
    implement_t* implement_;
    std::shared_ptr<driver::has_push_t> target_;
    std::map<double, driver::node_ptr> waits_;
};

}  // namespace rothmel::Interface
