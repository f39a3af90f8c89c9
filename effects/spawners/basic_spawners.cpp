/*
 * Builds each glow as a particle of zero size, hands it to the framework with its texture, and
 * leaves the animation to its channels. The four quad spawners differ only in particle class,
 * orientation, easing and depth test, and share one helper that registers and animates. The two
 * ring spawners share another that builds a mesh and flattens it. Either path can yield null, so
 * callers check the result before changing it.
 */
#include "effects/spawners/basic_spawners.h"

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/vertex_manager.h"

namespace {

PrimitiveDesc GlowDesc(const D3DXVECTOR3& position, std::uint32_t colour)
{
    return PrimitiveDesc(position, D3DXVECTOR2(0.0f, 0.0f), colour);
}

// Registers the particle with its texture, then lets it grow to the size and fade from 70 % of
// its life; null when it could not be registered.
template <class Particle>
Particle* Grow(std::u16string_view texture, Particle* particle, float size, EaseFunction sizeEase, bool depthTest)
{
    // Registration comes first because a particle that fails it is already deleted; the channels
    // below must not touch it then.
    if (RegisterTexturedPrimitive(texture, particle) == nullptr) return nullptr;
    particle->SetChannel(kChannelSize, AnimLerp2, sizeEase, {size, size});
    // The two corners are fractions of the life: with a lifetime of 2 s the alpha is full from the
    // start and begins to fall at 1.4 s.
    particle->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.0f}, {0.7f});
    particle->DepthTest = depthTest;
    return particle;
}

CEffectModel* Tube(const D3DXVECTOR3& position, std::uint32_t colour0, float size, std::uint32_t colour1, float vExtent,
                   double duration)
{
    EffectModelDesc desc;
    desc.position = position;
    desc.scale = {0.0f, 0.0f, 0.0f};
    desc.colour0 = colour0;
    desc.colour1 = colour1;
    desc.uv = {0.0f, 0.0f, 8.0f, vExtent};
    auto* task = new CEffectModel(duration, desc, 5);
    // The task is still owned here when its mesh fails, so it is deleted before null goes back.
    if (!task->Model.CreateTube(32, 0.5f, 1.0f)) {
        delete task;
        return nullptr;
    }
    LoadEffectTexture(task->Texture, u"effect06");
    // The target height is 0 like the starting one, so the tube stays collapsed in its plane and
    // only the gap between its radii shows: a size of 4 ends as a ring from 2 to 4.
    task->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {size, 0.0f, size}, {}};
    task->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.0f}, {0.7f}};
    float inner[4], outer[4];
    ColorToFloats(colour0, inner);
    ColorToFloats(colour1, outer);
    task->Model.SetColorRamp(inner, outer, EaseLinear);
    return task;
}

}  // namespace

CBillboard* NewBillboard(std::u16string_view texture, const D3DXVECTOR3& position, double lifetime, float size,
                         std::uint32_t colour, std::int32_t renderType)
{
    return Grow(texture, new CBillboard(GlowDesc(position, colour), lifetime, renderType), size, EaseSqrt, false);
}

CBillboard* NewQuickBillboard(std::u16string_view texture, const D3DXVECTOR3& position, double lifetime, float size,
                              std::uint32_t colour, std::int32_t renderType)
{
    return Grow(texture, new CBillboard(GlowDesc(position, colour), lifetime, renderType), size, EaseRoot4, false);
}

CPrimitive* NewRingBillboard(std::u16string_view texture, const D3DXVECTOR3& position, double lifetime, float size,
                             std::uint32_t colour, std::int32_t renderType)
{
    auto* ring = new CPrimitive(GlowDesc(position, colour), renderType, kOrientSpin, kWorldUp, lifetime);
    return Grow(texture, ring, size, EaseRoot4, true);
}

CPrimitive* NewPrimitive(std::u16string_view texture, const D3DXVECTOR3& position, double lifetime, float size,
                         std::uint32_t colour, const D3DXVECTOR3* orientation)
{
    // A null orientation selects the flat form, and the pointer is read only in the other branch.
    auto* quad = orientation == nullptr
                     ? new CPrimitive(GlowDesc(position, colour), 5, kOrientSpin, kWorldUp, lifetime)
                     : new CPrimitive(GlowDesc(position, colour), 5, kOrientTurnTowards, *orientation, lifetime);
    return Grow(texture, quad, size, EaseSqrt, true);
}

CEffectModel* NewTubeEffect(const D3DXVECTOR3& position, std::uint32_t colour0, float size, std::uint32_t colour1,
                            float vExtent, double duration)
{
    return Tube(position, colour0, size, colour1, vExtent, duration);
}

CEffectModel* NewTubeEffectFlagged(const D3DXVECTOR3& position, std::uint32_t colour0, float size,
                                   std::uint32_t colour1, float vExtent, double duration)
{
    CEffectModel* task = Tube(position, colour0, size, colour1, vExtent, duration);
    // The flags may only be set on a ring that was built; a failed mesh passes through as null.
    if (task == nullptr) return nullptr;
    task->FaceCamera = true;
    task->DepthTest = false;
    return task;
}
