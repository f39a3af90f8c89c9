// How every HUD object joins its core: made pre-shared (framework/pre_shared.h), its constructor
// enters the object into the core's families it belongs to — draw, advance, input, in that
// order — and last hands the owning reference to the core's keeper, which holds it until the
// object removes itself (suicide). The containers hold it only weakly, so the keeper's release
// takes it out of every family at once; the cockpit keeps mostly weak references.
#pragma once
#include <memory>
#include <type_traits>

#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"

namespace rothmel::Interface {

// Called last in T's constructor body with its self reference: once the keeper holds the object
// nothing may throw, since a half-built object must not stay in the keeper.
template <class T>
void enter_core(core::core_t& core, const pre_shared::self_t<T>& self)
{
    const std::shared_ptr<T> node = self.reference().lock();
    if (!node)
        throw std::bad_weak_ptr();
    if constexpr (std::is_base_of_v<draw::node_t, T>)
        core.draw_nodes.enter(std::shared_ptr<draw::node_t>(node));
    if constexpr (std::is_base_of_v<advancer::node_t, T>)
        core.advancers.enter(std::shared_ptr<advancer::node_t>(node));
    if constexpr (std::is_base_of_v<inputter::node_t, T>)
        core.inputters.enter(std::shared_ptr<inputter::node_t>(node));
    if constexpr (std::is_base_of_v<suicider::node_t, T>)
        core.keeper.adopt(std::shared_ptr<suicider::node_t>(node));
}

}  // namespace rothmel::Interface
