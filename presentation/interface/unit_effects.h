// Fixed catalogue figures started at a unit (pop-up numbers, the level-up and subject marks) and
// the one-shot effects of a btSingly record started from an actor's own place. The facade's
// operations compute their place when they are made; these callbacks look it up when they run.
#pragma once
#include <cstdint>

#include "framework/driver.h"
#include "presentation/interface/command.h"

namespace rothmel::Interface {

inline constexpr std::int32_t kSubjectFigure = 702;
inline constexpr std::int32_t kLevelUpFigure = 703;
inline constexpr std::int32_t kGainFigure = 706;
inline constexpr std::int32_t kLossFigure = 707;

// The figure of a popped number: a loss for a negative value, and for 0 when tie is set.
std::int32_t pop_figure(double value, bool tie);
// The number shown: the value truncated toward zero, without its sign (NaN shows 0, huge values saturate).
std::int32_t pop_shown_number(double value);

// Starts the record's effect at the unit's actor as it stands then, raised by the record's
// height and at the record's size (no actor: at the origin); a flash record flashes the screen.
driver::node_ptr make_actor_singly_callback(implement_t* implement, std::int32_t singly_id, unit_id_t unit);
// Plays the record on the unit's actor with the cells it stands on as both source and target
// (so the effect takes the actor's own size and height); no actor: nothing.
driver::node_ptr make_singly_callback(implement_t* implement, std::int32_t singly_id, unit_id_t unit);

}  // namespace rothmel::Interface
