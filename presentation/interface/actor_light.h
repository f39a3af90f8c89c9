// The light an actor's model is drawn under: the presentation names a device light and an
// ambient colour for the actor; while the model draws, that light is off and the ambient colour
// is the actor's, and both come back afterwards.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "presentation/interface/command.h"
#include "presentation/puppet/puppet.h"

namespace rothmel::Interface {

struct actor_light_t {
    std::int32_t index = -1;  // device light
    std::uint32_t ambient = 0;
};

// Answers which light lights a unit's actor (nullopt: none).
using actor_light_query_t = std::function<std::optional<actor_light_t>(unit_id_t unit)>;

// The model puppet's render callback for a unit; it never skips a drawing.
std::function<bool(const puppet::render_pass_t&)> make_actor_light_callback(std::weak_ptr<actor_light_query_t> query,
                                                                             unit_id_t unit);

}  // namespace rothmel::Interface
