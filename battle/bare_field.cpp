/*
 * Points the core's and the layer's containers at members of bare_field_t and back again in the
 * destructor, so the object must live as long as the drawing it redirects and be destroyed before
 * the core and the layer.
 */
#include "battle/bare_field.h"

#include <cstdlib>
#include <string_view>

#include "framework/core.h"

namespace rothmel::battle {

bool bare_field_wanted()
{
    const char* value = std::getenv(kBareFieldSwitch);
    return value != nullptr && std::string_view(value) == "1";
}

bare_field_t::bare_field_t(core::core_t& core, core::has_3d_t& layer, bool on)
    : core_(core), layer_(layer), floor_nodes_(on ? &drawn_ : &core.draw_nodes), on_(on)
{
    if (!on)
        return;
    core.active.draw = &drawn_;
    layer.nodes = &undrawn_bodies_;
    layer.shadows = &undrawn_shadows_;
}

bare_field_t::~bare_field_t()
{
    if (!on_)
        return;
    core_.active.draw = &core_.draw_nodes;
    layer_.nodes = &layer_.impl->nodes;
    layer_.shadows = &layer_.impl->shadow_list;
}

}  // namespace rothmel::battle
