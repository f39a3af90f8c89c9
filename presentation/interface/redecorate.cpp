#include "presentation/interface/redecorate.h"

#include <cstddef>

#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

namespace {

constexpr std::int32_t kFirstRevealedKind = 1;
constexpr std::int32_t kLastRevealedKind = 6;

// Every set slot is made again with the actor's aura pair, so the auras sit on the new body.
void refit_auras(actor_t& actor)
{
    for (std::int32_t kind = 0; kind < kAuraKinds; ++kind) {
        if (actor.auras[static_cast<std::size_t>(kind)])
            actor.set_condition_aura({kind, actor.aura_params.first, actor.aura_params.second}, true);
    }
}

}  // namespace

void redecorate(actor_t& actor, bool rebuilt)
{
    if (rebuilt)
        refit_auras(actor);
    const actorinf_t* record = actor.record();
    actor.set_floating(record != nullptr && (record->actor_flags & kFlagFloating) != 0);
    if (actor.display_kind >= kFirstRevealedKind && actor.display_kind <= kLastRevealedKind)
        actor.marker.unlatch(actor.implement);
}

}  // namespace rothmel::Interface
