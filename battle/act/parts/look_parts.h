// Parts that change how the battle looks while an action plays, moving nobody: a screen shake, a
// timed transparency or size of the acting unit and its targets, a darkening of the screen, a
// flash on the valets and a puppet motion of the acting unit. All of them queue on the free
// track only.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

struct subject_t;

class shake_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 9;

    explicit shake_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    float amplitude;
    double duration;
};

// How a target fares in the action, by the tests that fill the action's two target lists.
enum class target_group_t { struck, secondary, rest };
target_group_t target_group(const subject_t& target);

// Which units a timed look change reaches, from the entry's flags: bit 21 the acting unit, bit 22
// the targets of no list, with bit 26 also the secondary and with bit 16 also the struck ones.
// Neither bit 21 nor 22: everybody.
struct look_selection_t {
    explicit look_selection_t(const part_params_t& params);

    // The acting unit first, then the selected targets in order.
    std::vector<std::int32_t> units(const action_t& action) const;

    bool self;
    bool rest;
    bool secondary;
    bool struck;
};

class alpha_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 18;

    explicit alpha_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    look_selection_t selection;
    double alpha;  // 1 is opaque
    double total;  // seconds, like the fades
    double fade_in;
    double fade_out;
};

class scale_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 21;

    explicit scale_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    // A negative fade is that fraction of the total.
    double fade_in_seconds() const { return fade_in < 0.0 ? -fade_in * total : fade_in; }
    double fade_out_seconds() const { return fade_out < 0.0 ? -fade_out * total : fade_out; }

    look_selection_t selection;
    float scale;
    double total;
    double fade_in;
    double fade_out;
};

// Darkens the screen by the strength, holds it and lifts it again.
class dark_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 24;

    explicit dark_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    double strength;
    double hold;  // seconds
};

// The one-shot flash on every valet of the action.
class valets_flash_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 19;
    static constexpr std::int32_t kFlashSingly = 11;

    bool marks_exclusive() const override { return true; }
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;
};

// A puppet motion of the acting unit, bound to a token let go after the duration.
class passive_anime_t final : public part_t {
public:
    static constexpr std::uint32_t kind = 26;

    explicit passive_anime_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    std::uint32_t motion;  // 0: none
    double duration;
};

}  // namespace rothmel::battle::act
