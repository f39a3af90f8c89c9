/*
 * Creates textured tube models and sets their scale, turn and fade channels once, at creation. A
 * height scale of 0 squashes a tube flat, so that its two radii become the edges of a ring. A
 * model whose mesh cannot be built is deleted on the spot; the functions that return a pointer
 * then give null, which has to be checked before any further setup.
 */
#include "effects/spawners/tube_models.h"

#include "effects/framework/effect_resources.h"
#include "effects/spawners/effect_draws.h"

CEffectModel* NewAxisTube(double duration, const EffectModelDesc& desc, const tube_shape_t& shape,
                          std::u16string_view texture, const D3DXVECTOR3& axis)
{
    auto* model = new CEffectModel(duration, desc, 5);
    // Registration is tested first, so no mesh is built for a model about to be deleted; the
    // texture is loaded only after both have succeeded.
    if (!model->Registered() || !model->Model.CreateTube(shape.segments, shape.radius0, shape.radius1)) {
        delete model;
        return nullptr;
    }
    LoadEffectTexture(model->Texture, texture);
    model->Axis = axis;
    model->AlignToAxis = true;
    model->CullBack = false;
    return model;
}

CEffectModel* NewMuzzleCone(const D3DXVECTOR3& at, const D3DXVECTOR3& axis, float width, std::uint32_t colour)
{
    const float a = kEffectTwoPi * DrawUnit();
    EffectModelDesc desc;
    desc.position = at;
    desc.scale = {0.7f * width, 4.0f * width, 0.7f * width};
    desc.angle = a;
    desc.colour0 = desc.colour1 = colour;
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    CEffectModel* cone = NewAxisTube(0.3, desc, {12, 1.5f, 1.0f}, u"effect09", axis);
    if (cone == nullptr) return nullptr;
    // Only colour0 loses its alpha; colour1 keeps the caller's.
    cone->Base.colour0 = WithAlpha(cone->Base.colour0, 0);
    // The sides grow from 0.7 to 1 width while the length falls from 4 widths to 0, which turns
    // the cone into a flat ring.
    cone->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {width, 0.0f, width}, {}};
    cone->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {a + 0.15707964f}, {}};
    cone->Channels[kModelAlpha] = {AnimEnvelope1, {EaseSquare, 0}, {0.2f}, {0.6f}};
    return cone;
}

void FadeModel(CEffectModel& model, float fadeIn, float fadeOut)
{
    model.Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {fadeIn}, {fadeOut}};
}

void RampModel(CEffectModel& model, std::uint32_t rgb0, std::uint32_t rgb1)
{
    float from[4], to[4];
    // The mask drops any alpha the caller's colours carry: 0xFFC83232 ramps as 0x00C83232.
    ColorToFloats(rgb0 & 0x00FFFFFFu, from);
    ColorToFloats(rgb1 & 0x00FFFFFFu, to);
    model.Model.SetColorRamp(from, to, EaseLinear);
}

void SpawnShrinkingTube(const D3DXVECTOR3& p, float width, std::uint32_t colour0, std::uint32_t colour1,
                        const tube_shape_t& shape, double delay)
{
    EffectModelDesc desc;
    desc.position = p;
    desc.scale = {width, 0.0f, width};
    desc.colour0 = colour0;
    desc.colour1 = colour1;
    desc.uv = {0.0f, 0.0f, 8.0f, 1.0f};
    auto* tube = new CEffectModel(0.7, desc, 5);
    if (!tube->Model.CreateTube(shape.segments, shape.radius0, shape.radius1)) {
        delete tube;
        return;
    }
    LoadEffectTexture(tube->Texture, u"effect06");
    tube->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {0.0f, 0.0f, 0.0f}, {}};
    // Of the 0.7 s life, the fade in ends at 0.28 s and the fade out starts at 0.63 s.
    tube->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.4f}, {0.9f}};
    float first[4], last[4];
    // Unlike in RampModel, the alpha bytes are not masked off before the ramp.
    ColorToFloats(colour0, first);
    ColorToFloats(colour1, last);
    tube->Model.SetColorRamp(first, last, EaseLinear);
    tube->Elapsed = -delay;
}

CEffectModel* SpawnTubeRing(const D3DXVECTOR3& point, std::uint32_t colour, float startSize, float endSize,
                            float vExtent, std::int32_t renderType, double lifetime, double delay)
{
    EffectModelDesc desc;
    desc.position = point;
    desc.scale = {startSize, 0.0f, startSize};
    desc.colour0 = desc.colour1 = colour;
    desc.uv = {0.0f, 0.0f, 8.0f, vExtent};
    auto* ring = new CEffectModel(lifetime, desc, renderType);
    if (!ring->Registered() || !ring->Model.CreateTube(32, 0.5f, 1.0f)) {
        delete ring;
        return nullptr;
    }
    LoadEffectTexture(ring->Texture, u"effect01");
    // A flat ring can be seen from above or below, so neither face may be culled.
    ring->CullBack = false;
    // The square root widens the ring fast at first: from 2 to 10, it is already at 6 after a
    // quarter of its life.
    ring->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {endSize, 0.0f, endSize}, {}};
    FadeModel(*ring, 0.0f, 0.7f);
    RampModel(*ring, colour, colour);
    ring->Elapsed = -delay;
    return ring;
}
