/*
 * Drops a model onto a target and builds one-shot bursts from tubes, rings, smoke and streaks. The
 * strike runs on its own elapsed time: its update works out height, squash and alpha afresh from
 * that clock, and the landing burst goes off in the frame that crosses the fall time. The free
 * spawners set their particles up once and leave the motion to animation channels. Pieces are
 * staggered by a negative Elapsed, which delays their start.
 */
#include "effects/classes/falling_strike.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/smoke.h"
#include "effects/classes/special_fire.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "graphics/field/model.h"

namespace {

// Scales first, then turns about the vertical axis, then moves, so a squash follows the model's
// own axes. Does nothing while there is no model.
void PlaceModel(EffectFieldModel& model, const D3DXVECTOR3& scale, float yaw, const D3DXVECTOR3& at)
{
    CModel* shown = model.Model();
    if (shown == nullptr) return;
    D3DXQUATERNION turn;
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXQuaternionRotationAxis(&turn, &up, yaw);
    D3DXMATRIX m;
    D3DXMatrixTransformation(&m, nullptr, nullptr, &scale, nullptr, &turn, &at);
    shown->SetMatrix(m);
}

// The start value is a head start: a positive one makes the ring begin partway through its
// emission.
void SpawnSmokeRing(const D3DXVECTOR3& at, float radius, std::uint32_t colour, double interval, double start)
{
    auto* ring = new efEffect::CSmoke(at, radius, colour, nullptr, interval, 1.0f, 0.0f);
    ring->Elapsed = start;
}

// Two identical tubes, the second 0.07 s behind the first. NewTubeEffect can give null, so the
// result is tested before its clock is set back.
void SpawnShockTubes(const D3DXVECTOR3& at, float size)
{
    NewTubeEffect(at, 0x506464C8u, size, 0x64C85032u, 1.0f, 0.7);
    if (CEffectModel* second = NewTubeEffect(at, 0x506464C8u, size, 0x64C85032u, 1.0f, 0.7)) second->Elapsed = -0.07;
}

}  // namespace

namespace efEffect {

// A scale of 7 shows the model at its own size; the yaw is half a turn from the given angle.
CMarrikStrike::CMarrikStrike(const D3DXVECTOR3& position, float scale, float angle)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterBackOnLayers12),
      modelScale_(scale / 7.0f),
      size_(scale),
      position_(position),
      yaw_(angle + kEffectPi)
{
    // Zero scale keeps the model unseen at the drop height until the first Update gives it a real
    // size.
    if (Model.LoadEffectFieldMap(u"effect\\obj033", 20, true))
        PlaceModel(Model, {0.0f, 0.0f, 0.0f}, 0.0f, position + D3DXVECTOR3(0.0f, dropHeight_, 0.0f));
    PlaySE(u"ef70z", 100, 0.0);
}

bool CMarrikStrike::Update(double dt)
{
    if (Model.Model() == nullptr || Elapsed >= fallTime_ + squashTime_ + fadeTime_) return false;
    // The fall is linear and the clamp holds the model on the target afterwards. At 0.25 s u is
    // 0.5, so the model is 12.5 units up.
    const auto u = static_cast<float>(std::min(1.0, Elapsed / fallTime_));
    const float y = position_.y + (1.0f - u) * dropHeight_;
    const float m = modelScale_;
    D3DXVECTOR3 scale(m, m, m);
    // The squash takes the first 0.35 s after landing and w runs 0, 1, 0 over it. At the peak,
    // 0.675 s, the model is twice as wide and half as high; at both ends the scale is m again, so
    // nothing jumps.
    if (Elapsed >= fallTime_ && Elapsed < fallTime_ + 0.7 * squashTime_) {
        const auto w = static_cast<float>(std::sin(kEffectPi * (Elapsed - fallTime_) / (0.7 * squashTime_)));
        scale = {m * (1.0f + w), m * (0.5f + 0.5f * (1.0f - w)), m * (1.0f + w)};
    }
    PlaceModel(Model, scale, yaw_ + u * spin_, D3DXVECTOR3(position_.x, y, position_.z));
    // The fade starts at 1.0 s; at 1.25 s the alpha is 0.5, and it nears 0 as the effect ends.
    if (Elapsed >= fallTime_ + squashTime_)
        Model.SetAlpha(static_cast<float>(1.0 - (Elapsed - fallTime_ - squashTime_) / fadeTime_));
    // Goes off once, in the landing frame. By then u is 1, so y is the target's own height.
    if (CrossedMoment(Elapsed, dt, fallTime_)) {
        for (int i = 0; i < 2; ++i)
            SpawnSmokeRing(D3DXVECTOR3(position_.x, y + 0.7f * size_ * 0.25f, position_.z), 0.7f * size_, 0xA0F0F0F0u, 0.015,
                           0.4);
        SpawnShockTubes(D3DXVECTOR3(position_.x, y, position_.z), 2.0f * size_);
        for (const char16_t* name : {u"ef060", u"ef061", u"ef803"}) PlaySE(name, 100, 0.0);
    }
    return true;
}

}  // namespace efEffect

// The low two bits of the note pick the column and the rest the row: note 6 gives column 2, row 1
// and the cell from (0.5, 0.25) to (0.75, 0.5). Only 0 to 15 lie on the sheet. The tilt is at most
// 18 degrees either way.
void SpawnMusicNote(const D3DXVECTOR3& p, std::int32_t note, float size)
{
    const D3DXVECTOR3 target(p.x, p.y + (2.0f * DrawUnit() - 1.0f) * size, p.z);
    const float s = (0.8f + 0.19999999f * DrawUnit()) * size;
    const float g = (1.1f + 0.39999998f * DrawUnit()) * s;
    const float rotation = 0.62831855f * DrawUnit() - 0.31415927f;
    const auto column = static_cast<float>(note & 3);
    const auto row = static_cast<float>(note >> 2);
    const PrimitiveDesc desc(p, D3DXVECTOR2(s, s), 0xFFFFFFFFu,
                             {0.25f * column, 0.25f * row, 0.25f * column + 0.25f, 0.25f * row + 0.25f}, rotation);
    auto* sheetNote = new CBillboard(desc, static_cast<double>(0.8f), 2);
    if (RegisterTexturedPrimitive(u"musical01", sheetNote) == nullptr) return;
    MoveTo(*sheetNote, target, EaseSinePulse2);
    SizeTo(*sheetNote, g, g, EaseSinePulse4);
    Envelope(*sheetNote, 0.1f, 0.9f);
}

// The tube starts at zero scale and the scale channel opens it. One end has the colour with alpha
// 0, so the tube fades out along its length. A caller that keeps the result must test it for null.
CEffectModel* NewRisingTube(const D3DXVECTOR3& p, std::uint32_t colour, float radius, float height, float topRadius,
                            std::int32_t layer, double duration, double delay)
{
    EffectModelDesc desc;
    desc.position = p;
    desc.scale = {0.0f, 0.0f, 0.0f};
    desc.colour0 = WithAlpha(colour, 0);
    desc.colour1 = colour;
    desc.uv = {0.0f, 0.0f, 4.0f, 1.0f};
    auto* tube = new CEffectModel(duration, desc, layer);
    if (!tube->Model.CreateTube(12, topRadius, 1.0f)) {
        delete tube;
        return nullptr;
    }
    LoadEffectTexture(tube->Texture, u"effect01");
    tube->Channels[kModelScale] = {AnimArcLerp3, {EaseLinear, 0}, {radius, height, radius}, {}};
    tube->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.1f}, {0.9f}};
    // Layer 2 tubes keep their back faces, so the inside of the far wall shows too.
    tube->CullBack = layer != 2;
    tube->Elapsed = -delay;
    return tube;
}

// A narrow tall tube and a wider, lower one that flares to twice its radius, both made on layer 2
// in blue and again on layer 5 in faint white.
void SpawnLightPillar(const D3DXVECTOR3& p, float size, double delay)
{
    NewRisingTube(p, 0xFF5AC8FFu, 0.8f * size, 8.0f * size, 1.0f, 2, 0.5, delay);
    NewRisingTube(p, 0xFF5AC8FFu, size, 4.0f * size, 2.0f, 2, 0.5, delay);
    NewRisingTube(p, 0x40FFFFFFu, 0.8f * size, 8.0f * size, 1.0f, 5, 0.5, delay);
    NewRisingTube(p, 0x40FFFFFFu, size, 4.0f * size, 2.0f, 5, 0.5, delay);
    SpawnDebris(u"ball_03", p, 1.2f * size, 8.0f * size, 0.2f * size, 0x6487CDEBu, 5, 12, false, delay);
    for (int i = 0; i < 6; ++i) {
        const float w = (0.8f + 0.40000004f * DrawUnit()) * size;
        CPrimitive* streak = SpawnWindStreak(D3DXVECTOR3(p.x, p.y + 0.1f, p.z), i % 2 == 1 ? 0xA087CDEBu : 0xA0FFFFFFu, 0.6,
                                             0.5f * w, 2.0f * w, 5);
        // Streaks start 0.08 s apart, from 0.25 s to 0.65 s after the delay. The tubes last 0.5 s,
        // so the last two streaks rise after they are gone.
        if (streak != nullptr) streak->Elapsed = -(0.25 + 0.08 * i + delay);
    }
}

namespace {

void SpawnShockColumn(const D3DXVECTOR3& p, float size, double delay)
{
    EffectModelDesc desc;
    desc.position = p;
    desc.scale = {0.0f, 1.6f * size, 0.0f};
    desc.angle = kEffectTwoPi * DrawUnit();
    desc.colour0 = desc.colour1 = 0x3287CDEBu;
    desc.uv = {0.0f, 0.0f, 3.0f, 0.8f};
    auto* column = new CEffectModel(0.4, desc, 5);
    if (!column->Model.CreateTube(16, 1.0f, 1.0f)) {
        delete column;
        return;
    }
    LoadEffectTexture(column->Texture, u"effect01");
    column->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {0.4f * size, 0.2f * size, 0.4f * size}, {}};
    column->Channels[kModelUV] = {AnimLerp4B, {EaseSqrt, 0}, {0.0f, 0.0f, 1.0f, 1.0f}, {}};
    column->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.3f}, {0.6f}};
    const float low[4] = {135.0f / 255.0f, 205.0f / 255.0f, 235.0f / 255.0f, 0.0f};
    const float high[4] = {200.0f / 255.0f, 80.0f / 255.0f, 50.0f / 255.0f, 0.0f};
    column->Model.SetColorRamp(low, high, EaseLinear);
    column->AlignToAxis = true;
    // Both colours share one rgb, so these alphas, 50 and 100, are what tells the two ends apart.
    column->Base.colour0 = WithAlpha(column->Base.colour0, 0x32);
    column->Base.colour1 = WithAlpha(column->Base.colour1, 0x64);
    column->Elapsed = -delay;
}

// Grows from nothing to half the size. It lives 0.29 s against the column's 0.4 s, so it is gone
// first.
void SpawnShockRing(const D3DXVECTOR3& p, float size, double delay)
{
    auto* ring = new CPrimitive(PrimitiveDesc(p, {0.0f, 0.0f}, 0x64C89664u), 5, kOrientTurnTowards,
                                D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.29);
    if (RegisterTexturedPrimitive(u"Circle_11", ring) == nullptr) return;
    SizeTo(*ring, 0.5f * size, 0.5f * size, EaseSqrt);
    Envelope(*ring, 0.2f, 0.3f);
    ring->Elapsed = -delay;
}

}  // namespace

void SpawnGroundShock(const D3DXVECTOR3& p, float size)
{
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            // Two volleys of three: delays 0, 0.05 and 0.1 s, then 0.2, 0.25 and 0.3 s. Column and
            // ring share the delay so that they start together.
            const double delay = 0.05 * i + 0.2 * j;
            SpawnShockColumn(p, size, delay);
            SpawnShockRing(p, size, delay);
        }
    SpawnShockTubes(p, 1.5f * size);
    for (int i = 0; i < 2; ++i)
        SpawnSmokeRing(D3DXVECTOR3(p.x, p.y + 0.0625f * size, p.z), 0.5f * size, 0x78F0F0F0u, 0.012, 0.2);
    for (const char16_t* name : {u"se910", u"ef060", u"ef073"}) PlaySE(name, 100, 0.0);
}
