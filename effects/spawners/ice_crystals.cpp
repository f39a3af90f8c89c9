/*
 * Builds the shared ice crystal, its wind and frost, and the way it breaks. NewIceCrystal sets the
 * start state from CrystalDesc, then gives the alpha, texture, scale and, for an icicle, position
 * channels their targets. It also stores ShatterIceCrystal as the finish callback together with
 * the word that callback later reads as the reach of the thrown crosses. Wind and frost are
 * separate calls, so a crystal whose mesh fails does not stop them.
 */
#include "effects/spawners/ice_crystals.h"

#include <string>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/ground_glows.h"
#include "graphics/device/texture.h"

namespace {

// The file name of the crystal's texture without folder and extension, so the fragments share
// the texture by its effect name; empty without a texture.
std::u16string TextureStem(const D3DTexture* texture)
{
    if (texture == nullptr || !texture->path.has_value()) return {};
    const std::u16string& path = *texture->path;
    const std::size_t slash = path.find_last_of(u"\\/");
    // The folder goes before the extension, so a dot in a folder name cannot be mistaken for the
    // extension: "fx.v2/ice_00.dds" gives "ice_00".
    std::u16string stem = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = stem.find_last_of(u'.');
    if (dot != std::u16string::npos) stem.resize(dot);
    return stem;
}

void ThrowIceCross(const D3DXVECTOR3& at, float reach)
{
    const double lifetime = DrawBetween(0.7f, 1.1f);
    const float size = DrawBetween(0.6f, 1.2f);
    // A reach of 17 puts the target between 11.9 and 22.1 away from the crystal.
    const float r = DrawBetween(0.7f, 1.3f) * reach;
    const std::uint32_t alpha = 80 + NextRandom() % 100;
    const float a = kEffectTwoPi * DrawBelowOne();
    const float b = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 target = at + DirectionFromAngles(a, b) * r;
    // The colour's top byte is 0, so adding the shifted alpha, 80 to 179, cannot carry into it.
    // The cast gives null both for a failed spawn and for another primitive type, and the
    // afterimage is then left alone.
    if (auto* cross = dynamic_cast<CBBAfter*>(SpawnHomingCross(at, target, (alpha << 24) + 0x6464C8u, lifetime, size)))
        cross->AfterimageLifetime = lifetime / 3.0;
}

EffectModelDesc CrystalDesc(const ice_crystal_t& crystal)
{
    EffectModelDesc desc;
    desc.position = crystal.position;
    // A crystal starts at full width and no height, so it grows only along its length.
    desc.scale = {crystal.width, 0.0f, crystal.width};
    if (crystal.icicle) desc.scale = {0.0f, kEffectTwoPi * DrawUnit(), 0.0f};
    desc.angle = 0.0f;
    desc.colour0 = desc.colour1 = 0x006464C8u;
    desc.uv = {0.0f, 0.0f, 2.0f, 3.0f};
    return desc;
}

}  // namespace

CEffectModel* NewIceCrystal(const ice_crystal_t& crystal)
{
    auto* model = new CEffectModel(crystal.duration, CrystalDesc(crystal), 5);
    // Drawn for an icicle too, although its mesh takes five sides; moving the draw into the choice
    // below would shift the random values that follow.
    const std::uint32_t sides = 3 + (NextRandom() & 1u);
    if (!model->Model.CreateArc(crystal.icicle ? 5u : sides, 2, 0.0f, kEffectPi)) {
        delete model;
        return nullptr;
    }
    LoadEffectTexture(model->Texture, u"ice_00");
    model->Finish = ShatterIceCrystal;
    model->FinishWord = crystal.finishWord;
    // An icicle is opaque all over; a crystal fades from its tip to nothing at the bottom pole, so
    // only its upper half shows.
    model->Model.SetAlphaRamp(255, crystal.icicle ? 255 : -240, EaseLinear);
    model->Channels[kModelAlpha] = {AnimLerp1, {EaseOne, 0}, {1.0f}, {}};
    const float u0 = 0.1f * DrawUnit();
    const float v0 = DrawBetween(0.1f, 0.3f);
    model->Channels[kModelUV] = {AnimLerp4B, {EaseLinear, 0}, {u0, v0, 2.0f, 3.0f}, {}};
    // An icicle skips the alignment, so its axis field has no effect.
    if (!crystal.icicle) {
        model->Axis = crystal.axis;
        model->AlignToAxis = true;
    }
    model->Channels[kModelScale] = {AnimLerp3, {EaseSharpRise, 0}, {crystal.width, crystal.length, crystal.width}, {}};
    // Only an icicle gets a position target; a crystal stays at the position in its description.
    if (crystal.icicle) {
        const D3DXVECTOR3& to = crystal.landing;
        model->Channels[kModelPosition] = {AnimLerp3, {EaseSquareRise, 0}, {to.x, to.y, to.z}, {}};
    }
    return model;
}

void SpawnIceWindPair(const D3DXVECTOR3& at, std::uint32_t colour, float baseWidth, double delay)
{
    const double lifetime = 0.7 + 0.2 * Random01();
    // Both streaks share one drawn width, which keeps their proportions. A base width of 9 gives
    // 7.2 to 10.8.
    const float w = baseWidth * DrawBetween(0.8f, 1.2f);
    for (CPrimitive* streak : {SpawnWindStreak(at, colour, lifetime, 0.4f * w, w, 2),
                               SpawnWindStreak(at, colour, lifetime, 0.2f * w, 0.7f * w, 2)})
        if (streak != nullptr && delay != 0.0) streak->Elapsed = -delay;
}

void SpawnIceFrost(const D3DXVECTOR3& at, float width, float length, double lifetime, float sparkleSize, double delay)
{
    // Captures by reference, which holds because the lambda is called only inside this function.
    // The glows share the crystal's lifetime and the delay.
    const auto glow = [&](const D3DXVECTOR3& p, float size, std::uint32_t colour) {
        const PrimitiveDesc desc(p, D3DXVECTOR2(size, size), colour);
        if (CBillboard* ball = StartParticle(u"ball_02", new CBillboard(desc, lifetime, 5), delay)) Envelope(*ball, 0.1f, 0.9f);
    };
    glow(at, 1.2f * width, 0x406464C8u);
    for (const std::uint32_t colour : {0xA0643296u, 0xA03232C8u})
        glow(at + D3DXVECTOR3(0.0f, DrawBelowOne() * length, 0.0f), 0.8f * width, colour);
    // At 1.5 to 2.2 s the twinkle outlives a crystal of 0.8 s and still shows after the burst.
    const double twinkleLifetime = 1.5 + 0.7 * Random01();
    const float y = DrawBelowOne() * length;
    const float size = DrawBetween(4.0f, 8.0f) * sparkleSize;
    SpawnCrossSparkle(at + D3DXVECTOR3(0.0f, y, 0.0f), 0xFF6464C8u, twinkleLifetime, size, kEffectPi / 4.0f, delay);
}

bool ShatterIceCrystal(CEffectModel* crystal)
{
    // Both matrices are taken at the moment of finishing, so the fragments start from the
    // crystal's current place, size and texture drift.
    const D3DXMATRIX world = crystal->GetWorldMatrix();
    const D3DXMATRIX uv = crystal->GetTextureMatrix();
    crystal->Model.Shatter(TextureStem(crystal->Texture), crystal->Layer, &world, &uv, 1.0, 13.0f);
    // A zero word skips only the crosses; the fragments have already been made.
    if (crystal->FinishWord == 0) return false;
    const auto reach = static_cast<float>(crystal->FinishWord);
    for (int i = 0; i < 2; ++i) ThrowIceCross(crystal->Position, reach);
    return false;
}
