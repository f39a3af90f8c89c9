// Effects that own a particle instead of handing it to a vertex manager advance it in their
// update and draw it in their own draw.
#pragma once
#include "effects/framework/effect_task.h"

class CBillboard;

// What effects that own their particle share: the time step of the owner's update (0 while its
// update group is not in the frame's mask), by which the particle is advanced and updated.
double AdvanceOwnedParticle(const CEffect& owner, CBillboard* particle, double dt);
// Draws an owned particle (when there is one) unlit with an identity world transform, putting the
// lighting state back afterwards.
bool DrawOwnedParticle(CBillboard* particle);
