// Small parts of a blow: a sound, a unit's voice, a one-shot effect on the acting unit, the
// hand-over of the action's preload list and an empty timing marker.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

struct chosen_sound_t {
    std::u16string name;
    float volume = 1.0f;
};

class se_t final : public part_t {
public:
    explicit se_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    // The part's own sound, or the hit sound when it asks for one and a target was hit hard.
    chosen_sound_t chosen(const action_t* action) const;

    std::u16string sound;
    float volume;
    bool hit_sound;
};

class voice_t final : public part_t {
public:
    explicit voice_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    // The sub-id that speaks; none when nobody may.
    std::optional<std::int32_t> chosen_speaker(const action_t& action) const;

    std::uint32_t voice_id;
    std::int32_t speaker;  // a unit's sub-id; 0: the acting unit's
};

class singly_t final : public part_t {
public:
    explicit singly_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    std::uint32_t singly_id;
};

class preload_t final : public part_t {
public:
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;
};

// Holds a place in a schedule, so that the walk still takes the tracks' nodes at its time.
class pause_bogey_t final : public part_t {
public:
    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;
};

}  // namespace rothmel::battle::act
