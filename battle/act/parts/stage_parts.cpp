/*
 * Fills the factory table with the stage part classes, each as a maker stored under the class's
 * own `kind`. A maker turns a parameter reader into a shared, immutable part.
 */
#include "battle/act/parts/stage_parts.h"

#include <memory>
#include <type_traits>

#include "battle/act/parts/approach_parts.h"
#include "battle/act/parts/look_parts.h"
#include "battle/act/parts/scene_parts.h"

namespace rothmel::battle::act {

namespace {

// Registers the class under its own kind; a class without parameters is made without reading any.
template <class Part>
void add_kind(part_kinds_t& kinds)
{
    kinds.add(Part::kind, [](part_params_t& params) -> std::shared_ptr<const part_t> {
        // Decided at compile time, and the branch not taken is not instantiated, so a class needs
        // only one of the two constructors.
        if constexpr (std::is_constructible_v<Part, part_params_t&>)
            return std::make_shared<const Part>(params);
        else
            return std::make_shared<const Part>();
    });
}

}  // namespace

void register_stage_parts(part_kinds_t& kinds)
{
    add_kind<user_move_t>(kinds);
    add_kind<recipro_t>(kinds);
    add_kind<shake_t>(kinds);
    add_kind<alpha_t>(kinds);
    add_kind<scale_t>(kinds);
    add_kind<dark_t>(kinds);
    add_kind<valets_flash_t>(kinds);
    add_kind<passive_anime_t>(kinds);
    add_kind<end_regard_t>(kinds);
    add_kind<resume_music_t>(kinds);
    add_kind<support_t>(kinds);
}

}  // namespace rothmel::battle::act
