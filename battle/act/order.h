// Presentation orders: what the battle logic records for the player to see after it has settled a
// step of play. An order draws nothing itself; its run turns it into driver nodes pushed into the
// two containers of the battle presentation, starting behind the work already queued for its units.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/driver.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle::act {

class play_context_t;

class order_t {
public:
    order_t() = default;
    virtual ~order_t() = default;
    order_t(const order_t&) = delete;
    order_t& operator=(const order_t&) = delete;

    virtual void run(play_context_t& context) = 0;
};

class base_t : public order_t {};

// Where a body may start: a node to push behind, or a container to start in at once.
using start_t = std::shared_ptr<driver::has_push_t>;

// Orders placed at the end of their units' work; each kind has its own body.
class toppable_t : public base_t {
public:
    toppable_t(std::int32_t subject_unit, std::int32_t mode) : unit(subject_unit), wait_mode(mode) {}
    explicit toppable_t(std::int32_t mode) : wait_mode(mode) {}

    void run(play_context_t& context) override;
    virtual bool can_run() const { return true; }
    // Returns in out the node the order's work ends with.
    virtual void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) = 0;

    std::int32_t unit = 0;
    std::vector<std::int32_t> targets;
    bool chain = false;
    bool wait_units = true;
    std::int32_t wait_mode = 0;  // 2: wait in the unit container; otherwise in the command container
    play_context_t* context = nullptr;  // set only while body runs
    bool fresh = true;
};

// Toppable kinds that carry a target: the battle logic writes the order's unit id here.
struct has_target_t {
    std::int32_t target = 0;
};

// Orders that occupy their units while they play (actions, moves, standing still).
class busiable_t : public base_t {};

class turnend_t : public base_t {
public:
    turnend_t(bool first_flag, bool reset) : first(first_flag), reset_rhythm(reset) {}
    void run(play_context_t& context) override;

    bool first = false;  // copied from the turn record; no run reads it
    bool reset_rhythm = false;
};

// The sign of the last leader move (0, 1 or -1); kept across batches until a turn end resets it.
extern std::int32_t move_rhythm;

using order_list_t = std::vector<std::shared_ptr<order_t>>;

// Plays one batch: every non-null order runs into one play context, which finishes at the end.
void play_orders(Interface::interface_t* facade, const order_list_t& orders);

}  // namespace rothmel::battle::act
