/*
 * Holds the small parts of an action: running it plays it and ignores the returned end node, and
 * the accessors give reactions a view of its data.
 */
#include "battle/act/action.h"

#include <tuple>

#include "zentlib/data/record_fields.h"

namespace rothmel::battle::act {

// Compares all five fields, so a set can hold one unit several times with different cells.
bool operator<(const area_unit_t& a, const area_unit_t& b)
{
    return std::tie(a.unit, a.cells.low_x, a.cells.low_z, a.cells.high_x, a.cells.high_z) <
           std::tie(b.unit, b.cells.low_x, b.cells.low_z, b.cells.high_x, b.cells.high_z);
}

action_t::action_t() = default;
action_t::~action_t() = default;

void action_t::run(play_context_t& context)
{
    play(context);
}

std::uint8_t action_t::skill_byte(std::size_t offset) const
{
    return offset < sizeof(skill) ? fields::read_at<std::uint8_t>(skill, offset) : 0;
}

reaction_scene_t action_t::reaction_scene() const
{
    reaction_scene_t scene;
    // The scene points into this action, so it must not outlive it.
    scene.skill = &skill;
    scene.user = &user;
    scene.marks_at_source = marks_at_source != 0;
    scene.strike_flag = strike_flag != 0;
    return scene;
}

}  // namespace rothmel::battle::act
