// Moving what a puppet shows over to the puppet that replaces it (a warp's new body, an actor's
// new record).
#pragma once
#include <memory>
#include <vector>

#include "presentation/puppet/puppet.h"

namespace rothmel::Interface {

// The values of a source list that someone still holds.
template <class T>
std::vector<std::shared_ptr<T>> live_sources(const std::unique_ptr<puppet::source_list_t<T>>& list)
{
    std::vector<std::shared_ptr<T>> live;
    if (list)
        for (const std::weak_ptr<T>& source : list->sources)
            if (std::shared_ptr<T> value = source.lock())
                live.push_back(std::move(value));
    return live;
}

// Place, offset, tilt, the sprite's layout hint and turn.
void carry_place(const puppet::implement_t& from, puppet::implement_t& to);
// Registers alpha values with the puppet beside its own.
void add_alpha_sources(puppet::implement_t& to, const std::vector<std::shared_ptr<double>>& alphas);

}  // namespace rothmel::Interface
