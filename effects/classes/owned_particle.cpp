/*
 * Ages and draws a particle that an effect keeps for itself; both functions accept a null
 * particle.
 */
#include "effects/classes/owned_particle.h"

#include "effects/framework/billboard.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"

double AdvanceOwnedParticle(const CEffect& owner, CBillboard* particle, double dt)
{
    const double step = (owner.UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0 ? dt : 0.0;
    if (particle != nullptr) {
        // A frame masked out for the owner still reaches Update, but with a step of 0, so the
        // particle keeps its age.
        particle->Elapsed += step;
        particle->Update(step);
    }
    return step;
}

bool DrawOwnedParticle(CBillboard* particle)
{
    using namespace rothmel::device_state;
    render_state_guard_t lighting(D3DRS_LIGHTING, 0, set_when::read);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorldTransform(identity);
    if (particle != nullptr) particle->Draw();
    return true;
}
