// Suborders: the small steps an action carries besides its motion (a log line at the hit, a
// reference let go at the end, a HUD value that changes ...). The action playback runs each one
// once; it queues its commands on the action's free track (never on the action track) at one of the action's anchors, so that
// its effect shows in step with the motion. A body may move its data out: a suborder is used once.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/basic_string.h"
#include "battle/act/motion.h"
#include "battle/act/timeline.h"
#include "framework/driver.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle::act {

class suborder_t {
public:
    suborder_t() = default;
    virtual ~suborder_t() = default;
    suborder_t(const suborder_t&) = delete;
    suborder_t& operator=(const suborder_t&) = delete;

    virtual void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) = 0;
};

using suborder_list_t = std::vector<std::unique_ptr<suborder_t>>;

// The time of a timing index: 0 the free track's start, 1 anchor_200, 2 motion_base, 3
// anchor_400, 4 anchor_800, 5 anchor_1000, 6 anchor_end, 7 latest, 8 one frame after latest;
// any other index the start.
double timing_time(const motion_clock_t& clock, std::int32_t timing);

// Only the instance for 0 exists: the base of every timing member. A member's instance for 0
// does the work and takes the index; its instance for N passes N.
template <int N>
class timing_suborder_t;

template <>
class timing_suborder_t<0> : public suborder_t {
public:
    explicit timing_suborder_t(std::int32_t timing_index) : timing(timing_index) {}

    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) final;
    // Pushes the member's commands behind the node.
    virtual void at_time(Interface::interface_t& facade, const driver::node_ptr& node) = 0;

    std::int32_t timing;
};

// A battle log line (dropped when the skip flag is set by then).
template <int N>
class show_log_t;

template <>
class show_log_t<0> : public timing_suborder_t<0> {
public:
    show_log_t(std::int32_t timing_index, std::uint64_t key, basic_string_t<char16_t> line,
               std::shared_ptr<const bool> skip)
        : timing_suborder_t<0>(timing_index), order_key(key), text(std::move(line)), skip_flag(std::move(skip))
    {
    }
    void at_time(Interface::interface_t& facade, const driver::node_ptr& node) override;

    std::uint64_t order_key;
    basic_string_t<char16_t> text;
    std::shared_ptr<const bool> skip_flag;
    std::weak_ptr<void> holder;
};

template <int N>
class show_log_t : public show_log_t<0> {
public:
    show_log_t(std::uint64_t key, basic_string_t<char16_t> line, std::shared_ptr<const bool> skip)
        : show_log_t<0>(N, key, std::move(line), std::move(skip))
    {
    }
};

// Lets go of one reference at the time, so the object ends then unless others hold it.
template <int N>
class discard_object_t;

template <>
class discard_object_t<0> : public timing_suborder_t<0> {
public:
    discard_object_t(std::int32_t timing_index, std::shared_ptr<const void> held)
        : timing_suborder_t<0>(timing_index), object(std::move(held))
    {
    }
    void at_time(Interface::interface_t& facade, const driver::node_ptr& node) override;

    std::shared_ptr<const void> object;
};

template <int N>
class discard_object_t : public discard_object_t<0> {
public:
    explicit discard_object_t(std::shared_ptr<const void> held) : discard_object_t<0>(N, std::move(held)) {}
};

// The same for a list of references, let go by one command.
template <int N>
class discard_objects_t;

template <>
class discard_objects_t<0> : public timing_suborder_t<0> {
public:
    discard_objects_t(std::int32_t timing_index, std::vector<std::shared_ptr<const void>> held)
        : timing_suborder_t<0>(timing_index), objects(std::move(held))
    {
    }
    void at_time(Interface::interface_t& facade, const driver::node_ptr& node) override;

    std::vector<std::shared_ptr<const void>> objects;
};

template <int N>
class discard_objects_t : public discard_objects_t<0> {
public:
    explicit discard_objects_t(std::vector<std::shared_ptr<const void>> held)
        : discard_objects_t<0>(N, std::move(held))
    {
    }
};

}  // namespace rothmel::battle::act
