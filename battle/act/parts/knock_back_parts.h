// Parts that throw units about: the knock-back slides every struck unit from its start cell to
// its end cell (a blocked one bumps instead) and starts the units it ran into just after each
// crash; the toss sends the acting unit along an arc.
#pragma once
#include <cstdint>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"
#include "battle/act/unit_records.h"

namespace rothmel::battle::act {

class blow_t final : public part_t {
public:
    explicit blow_t(part_params_t& params);

    // Works out when every crash of every pile-up happens, writes it into the pile-up records and
    // lengthens the action by the time the chains take. Runs only when another part of the motion
    // asks for the prepare walk.
    void prepare(play_context_t& context, action_t* action, double time, motion_clock_t& clock) const override;
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
              motion_clock_t& clock, const motion_t& motion, bool second_motion) const override;

    // Seconds a slide between the two cells takes, bump allowance not included.
    double distance_time(stratum::horizontal_t from, stratum::horizontal_t to) const;
    // The extra time of a slide or bump in the direction: none for a direction outside 0-7.
    double bump_allowance(std::int32_t direction) const;
    // Seconds the target's knock-back lengthens the action by; writes its pile-ups' timing.
    double chain_time(subject_t& target, std::int32_t facing) const;

    const double seconds_per_cell;
    const bool turn;       // units turn to their after-hit facing
    const bool cube_root;  // slides take the cube root of the distance
    const float bump_reach = 0.9f;
    const double crash_gap = 0.15;

private:
    // The slide or bump of a target or of a unit it ran into, from the node; it may turn the
    // working direction toward the unit's own way.
    template <class Record>
    driver::node_ptr slide(const Interface::interface_t& facade, const driver::node_ptr& at, const Record& record,
                           std::int32_t& direction, const std::shared_ptr<const void>& token) const;
};

class toss_t final : public part_t {
public:
    explicit toss_t(part_params_t& params);
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
              motion_clock_t& clock, const motion_t& motion, bool second_motion) const override;

    const float height;        // of the arc's peak
    const double first_time;   // the flight's length
    const double second_time;  // how much of the arc is flown
};

void register_knock_back_parts(part_kinds_t& kinds);

}  // namespace rothmel::battle::act
