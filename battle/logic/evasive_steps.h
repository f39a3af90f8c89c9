// An enemy's evasive side step and back step (granted by passive kinds 157 and 158): once per
// battle turn a chance on a game-wide random stream decides whether the enemy steps away this
// turn, and from which unit. What the AI then does with the answer is its own.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

namespace unit {
class unit_t;
}

namespace logic {

// The direction 0..7 that moves area a straight away from area b; -1 when their centres meet.
std::int32_t direction_away(const stratum::both_edge_t& a, const stratum::both_edge_t& b);

class bs_step_t {
public:
    // The unit's step state, made once the unit is known to carry the passive.
    class data_t {
    public:
        data_t(unit::unit_t& unit, std::int32_t kind);
        virtual ~data_t() = default;

        // Whether the step may be taken from `other` at all this turn.
        virtual bool applicable(unit::unit_t& self, unit::unit_t& other) = 0;
        // 1 the candidate is a threat, -1 it is not, 0 no step this turn at all.
        virtual std::int32_t threat_test(unit::unit_t& self, unit::unit_t& candidate) = 0;

        // The turn's decision, made at the first call of a turn; later calls change nothing.
        void observe(std::int32_t stream_id, unit::unit_t& self, unit::unit_t& other);
        // `other` when it answers 1; otherwise the lowest-serial unit answering 1 before any
        // answered 0.
        std::shared_ptr<unit::unit_t> find_threat(unit::unit_t& self, unit::unit_t& other);

        std::int32_t last_turn = -1;
        std::weak_ptr<unit::unit_t> target;
        double chance = 0.0;
        bool triggered = false;
    };

    bs_step_t(std::int32_t stream_id, std::int32_t passive_kind) : stream_id(stream_id), passive_kind(passive_kind) {}
    bs_step_t(const bs_step_t&) = delete;
    bs_step_t& operator=(const bs_step_t&) = delete;
    virtual ~bs_step_t() = default;

    // Ends the set-up; makes the state when the unit has the passive.
    void refresh(unit::unit_t& unit);
    void observe(unit::unit_t& self, unit::unit_t& other);
    // The unit to step away from (null without one), forgotten once taken.
    std::shared_ptr<unit::unit_t> take_target();
    // After an act that did something: a target found this turn stays one turn more.
    void expire();

    bool pending_setup = true;
    std::unique_ptr<data_t> data;
    std::int32_t stream_id;
    std::int32_t passive_kind;

protected:
    virtual std::unique_ptr<data_t> make_data(unit::unit_t& unit, std::int32_t kind) = 0;
};

// The keys of the two steps' streams.
inline constexpr std::int32_t kSideStepStream = 1;
inline constexpr std::int32_t kBackStepStream = 0;

// Within a room, away from a unit next to it.
class side_step_t : public bs_step_t {
public:
    class data_t : public bs_step_t::data_t {
    public:
        using bs_step_t::data_t::data_t;
        bool applicable(unit::unit_t& self, unit::unit_t& other) override;
        std::int32_t threat_test(unit::unit_t& self, unit::unit_t& candidate) override;
    };

    side_step_t() : bs_step_t(kSideStepStream, 157) {}

protected:
    std::unique_ptr<bs_step_t::data_t> make_data(unit::unit_t& unit, std::int32_t kind) override;
};

// Straight back from a unit next to it, onto a free cell; never while the first player-side
// unit able to attack stands next to it.
class back_step_t : public bs_step_t {
public:
    class data_t : public bs_step_t::data_t {
    public:
        data_t(unit::unit_t& unit, std::int32_t kind);
        bool applicable(unit::unit_t& self, unit::unit_t& other) override;
        std::int32_t threat_test(unit::unit_t& self, unit::unit_t& candidate) override;

        // Sources that, on the other unit, forbid the step (sorted, distinct, non-zero).
        std::vector<std::int32_t> blockers;
        bool first_check = false;
    };

    back_step_t() : bs_step_t(kBackStepStream, 158) {}

protected:
    std::unique_ptr<bs_step_t::data_t> make_data(unit::unit_t& unit, std::int32_t kind) override;
};

// The keyed stream of a step kind (its holders' stream_id) as the store keeps it, made from the
// run's seed variables when no enemy has drawn from it yet; a save carries it with the rest of the
// store (saves of an older form carried it at the end of each enemy's controller record).
std::uint64_t step_stream_state(std::int32_t stream_id);
void set_step_stream_state(std::int32_t stream_id, std::uint64_t state);

}  // namespace logic

}  // namespace rothmel::battle
