/*
 * Builds three blade skills from textured quads, tube models, billboards and lightning bolts. The
 * sword skill places its pieces along a horizontal line given by the yaw, while the other two open
 * with SpawnPillar in their constructors and add rings from Update. NewBladeTube and
 * NewUprightQuad do the creation and registration and return null on refusal, so callers test the
 * result before styling it. Update turns elapsed time into spawn counts, and the public counters
 * TubeSets, Tubes and Ticks limit the spawning or end the effect. Delayed pieces get a negative
 * Elapsed, which holds them back until their clock reaches zero.
 */
#include "effects/classes/sword_skill.h"

#include <array>
#include <cmath>

#include "base/random.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

const D3DXVECTOR3 kBladeUp(0.0f, 1.0f, 0.0f);
// A fixed height shared by the beam and the bolts, so they stay equally tall whatever the skill's
// size; changing it affects both pillar skills.
constexpr float kPillarHeight = 40.0f;

// The settings in which the blade tubes differ. The uvWidth is the texture's extent around the
// tube: 3 lays it around three times, 2 twice.
struct blade_tube_t {
    D3DXVECTOR3 position;
    D3DXVECTOR3 scale;
    float angle;
    std::uint32_t colour;
    float uvWidth;
};

// A two-sided twelve-sided "effect09" tube fading along its length, on layer 5 for 0.4 s; null
// when it cannot be made.
CEffectModel* NewBladeTube(const blade_tube_t& tube)
{
    EffectModelDesc desc;
    desc.position = tube.position;
    desc.scale = tube.scale;
    desc.angle = tube.angle;
    desc.colour0 = desc.colour1 = tube.colour;
    desc.uv = {0.0f, 0.0f, tube.uvWidth, 1.0f};
    auto* model = new CEffectModel(0.4, desc, 5);
    // Registration is tested first, so no mesh is built for a refused model. Either failure
    // deletes the model here, and callers get a finished tube or null.
    if (!model->Registered() || !model->Model.CreateTube(12, 1.5f, 1.0f)) {
        delete model;
        return nullptr;
    }
    LoadEffectTexture(model->Texture, u"effect09");
    model->Base.colour0 = WithAlpha(model->Base.colour0, 0);
    model->CullBack = false;
    model->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.2f}, {0.8f}};
    return model;
}

}  // namespace

CEffectModel* NewWideningRing(const D3DXVECTOR3& p, const D3DXVECTOR3& scale, const D3DXVECTOR3& endScale,
                              std::uint32_t colour)
{
    // The angle is drawn before the tube is attempted, so a failed tube uses up the random draw
    // too. The same phi starts the turn and is the base of its end angle, 18 degrees further on.
    const float phi = kEffectTwoPi * DrawUnit();
    CEffectModel* ring = NewBladeTube({p, scale, phi, colour, 2.0f});
    if (ring == nullptr) return nullptr;
    ring->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {endScale.x, endScale.y, endScale.z}, {}};
    ring->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {phi + kEffectPi / 10.0f}, {}};
    return ring;
}

namespace {

// A flat-standing quad of render type 5 facing up, registered and textured; null when refused.
CPrimitive* NewUprightQuad(std::u16string_view texture, const PrimitiveDesc& desc, double lifetime)
{
    auto* quad = new CPrimitive(desc, 5, kOrientSpin, kBladeUp, lifetime);
    if (RegisterTexturedPrimitive(texture, quad) == nullptr) return nullptr;
    return quad;
}


// The lightning pillar both pillar skills open with: a scrolling beam, three glows and four bolts
// down its sides. Returns the bolts so that the caller can style them.
std::array<CLightningVolt*, 4> SpawnPillar(const D3DXVECTOR3& p, float size, const pillar_t& pillar, double delay,
                                           bool depthTest)
{
    SpawnLightPillar(p, size, pillar, delay, depthTest);
    const float o = pillar.boltOffset;
    // One bolt on each side along x and z, at equal distance from the axis.
    const D3DXVECTOR3 offsets[4] = {{o, 0.0f, 0.0f}, {-o, 0.0f, 0.0f}, {0.0f, 0.0f, o}, {0.0f, 0.0f, -o}};
    std::array<CLightningVolt*, 4> bolts{};
    for (int i = 0; i < 4; ++i) {
        const D3DXVECTOR3 foot = p + offsets[i];
        // The middle point lies exactly halfway, at height 20, so the three points form a straight
        // vertical line from 40 down to the foot.
        bolts[i] = new CLightningVolt(foot + D3DXVECTOR3(0.0f, kPillarHeight, 0.0f),
                                      foot + D3DXVECTOR3(0.0f, kPillarHeight / 2.0f, 0.0f), foot, pillar.boltWidth, 0.0f, 0,
                                      pillar.lifetime);
        bolts[i]->Taper = true;
        bolts[i]->Elapsed = -delay;
        bolts[i]->DepthTest = depthTest;
    }
    return bolts;
}

}  // namespace

void SpawnLightPillar(const D3DXVECTOR3& p, float size, const pillar_t& pillar, double delay, bool depthTest)
{
    // The beam starts with zero width and gets its width from the size channel below; the v range
    // sets how often the texture repeats along the height.
    PrimitiveDesc beamDesc(p, D3DXVECTOR2(0.0f, kPillarHeight), 0xA0FFFFFFu, {0.25f, 0.0f, 0.5f, pillar.vRepeat});
    beamDesc.pivotY = 1.0f;
    if (CPrimitive* beam = NewUprightQuad(pillar.beam, beamDesc, pillar.lifetime)) {
        SizeTo(*beam, pillar.beamWidth, kPillarHeight, EaseRiseHoldFall);
        // Both v edges drift by the same -5, so the texture scrolls along the beam without
        // stretching.
        beam->SetChannel(kChannelUV, AnimDrift4, EaseLinear, {0.0f, -5.0f, 0.0f, -5.0f});
        beam->FaceCamera = true;
        beam->Elapsed = -delay;
        beam->DepthTest = depthTest;
    }
    float glow = size;
    // The growth sits in the loop header, so a refused glow does not change the size of the next.
    // Size 10 with growth 1.2 gives 10, 12 and 14.4.
    for (int i = 0; i < 3; ++i, glow *= pillar.glowGrowth) {
        CPrimitive* ball = NewUprightQuad(u"ball_02", PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), pillar.glowColour), pillar.lifetime);
        if (ball == nullptr) continue;
        SizeTo(*ball, glow, glow, EaseRiseHoldFall);
        ball->Elapsed = -delay;
        ball->DepthTest = depthTest;
    }
}

D3DXMATRIX VerticalToViewRotation() { return UpOntoRotation(EffectView::Instance().Direction); }

namespace efEffect {

CSwordSkill::CSwordSkill(const D3DXVECTOR3& position, float reach, float height, float yaw, bool lightning)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      Reach(reach),
      Height(height),
      Yaw(yaw),
      Lightning(lightning)
{
    for (const char16_t* name : {u"ef908", u"ef933", u"ef060"}) PlaySE(name, 100, 0.0);
}

// A unit vector in the ground plane, so multiplying it by a length gives a true distance. A yaw of
// half pi points along +x.
D3DXVECTOR3 CSwordSkill::Along() const { return D3DXVECTOR3(std::sin(Yaw), 0.0f, std::cos(Yaw)); }

void CSwordSkill::SpawnTubeSet(const D3DXVECTOR3& centre) const
{
    // The flashes are 2 shorter than the reach, so the reach has to exceed 2 for a positive
    // length: a reach of 5 gives 3.
    const float blade = Reach - 2.0f;
    if (CEffectModel* tube = NewBladeTube({centre, D3DXVECTOR3(1.0f, 0.1f * Reach, blade), Yaw, 0x786464C8u, 3.0f})) {
        // The length stays at blade while width and height change, so the flash rises and narrows
        // without sliding along the line.
        tube->Channels[kModelScale] = {AnimLerp3, {EaseSineArch, 0}, {0.1f, Height, blade}, {}};
        tube->Channels[kModelUV] = {AnimDrift4, {EaseLinear, 0}, {0.5f, 0.0f, 0.5f, 0.0f}, {}};
    }
    const PrimitiveDesc glow(centre, D3DXVECTOR2(1.5f, 1.5f * blade), 0x786464C8u, {0.0f, 0.0f, 1.0f, 1.0f}, Yaw);
    if (CPrimitive* ball = NewUprightQuad(u"ball_02", glow, 0.4)) Envelope(*ball, 0.2f, 0.8f);
    // Starts with no width and opens to 1.4, while its length grows by a fifth.
    const PrimitiveDesc flash(centre, D3DXVECTOR2(0.0f, blade), 0x786464C8u, {0.0f, 0.0f, 1.0f, 1.0f}, Yaw);
    if (CPrimitive* ring = NewUprightQuad(u"circle_11", flash, 0.4)) {
        SizeTo(*ring, 1.4f, 1.2f * blade, EaseSqrt);
        Envelope(*ring, 0.0f, 0.8f);
    }
}

void CSwordSkill::SpawnSpark(const D3DXVECTOR3& centre) const
{
    const double lifetime = 0.2 + 0.1 * Random01();
    const float w = Height / 2.5f * DrawBetween(0.02f, 0.06f);
    const float h = Height / 2.5f * DrawBetween(0.4f, 0.8f);
    const float s = DrawBetween(0.7f, 0.9f);
    // Runs from -1 to 1, so sparks start on both sides of the centre, at most 0.9 of the reach
    // away.
    const float k = 2.0f * DrawUnit() - 1.0f;
    const D3DXVECTOR3 u = Along();
    const D3DXVECTOR3 from = centre + u * (k * s * Reach);
    CPrimitive* spark = NewUprightQuad(u"effect06", PrimitiveDesc(from, D3DXVECTOR2(w, h), 0x646464C8u), lifetime);
    if (spark == nullptr) return;
    // The sideways offset grows by a fifth during the climb, so sparks fan out from the centre.
    // With Reach 5, s = 0.8 and k = 0.5 a spark moves from 2.0 to 2.4 along the line.
    const D3DXVECTOR3 to = centre + u * (1.2f * k * s * Reach) + D3DXVECTOR3(0.0f, Height * DrawBetween(0.6f, 0.9f), 0.0f);
    MoveTo(*spark, to);
    // The quad is created standing upright; its axis is replaced by the flight direction so that
    // the long side follows the path. The rise keeps the path from having zero length as long as
    // Height is not zero.
    const D3DXVECTOR3 path = to - from;
    D3DXVec3Normalize(&spark->Orientation, &path);
    spark->OrientMode = kOrientTurnTowards;
    spark->FaceCamera = true;
    Envelope(*spark, 0.2f, 0.8f);
}

void CSwordSkill::SpawnArcs() const
{
    const D3DXVECTOR3 u = Along();
    const D3DXVECTOR3 q1 = Position + u * (0.3f * Reach);
    const D3DXVECTOR3 q2 = Position + u * (1.7f * Reach);
    // The ends lie at 0.3 and 1.7 of the reach, so their midpoint is the blade centre that Update
    // computes. The three arcs share both ends and differ in how high the middle is lifted.
    const D3DXVECTOR3 m = (q1 + q2) * 0.5f;
    for (const float c : {0.3f, 0.6f, 0.9f}) {
        auto* arc = new CLightningVolt(q1, m + D3DXVECTOR3(0.0f, c * Height, 0.0f), q2, 0.1f * Reach, 0.4f * Reach, 0, 0.5);
        arc->Taper = true;
    }
    PlaySE(u"ef153", 100, 0.0);
    PlaySE(u"ef931", 100, 0.0);
}

bool CSwordSkill::Update(double dt)
{
    const D3DXVECTOR3 centre = Position + Along() * Reach;
    // The limit is tested per set, so a long frame cannot make a fourth. The centre is recomputed
    // at each update, and a changed Position or Yaw moves later pieces.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0 && TubeSets < 3; --n) {
        SpawnTubeSet(centre);
        ++TubeSets;
    }
    if (Elapsed >= 0.1)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.02); n > 0; --n) SpawnSpark(centre);
    if (Lightning && CrossedMoment(Elapsed, dt, 0.1)) SpawnArcs();
    return Elapsed < 0.6;
}

CYayoiSkill7::CYayoiSkill7(const D3DXVECTOR3& position, float size, bool blue, double delay)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Position(position), Size(size), Blue(blue)
{
    // Size is a divisor here and must not be zero. Size 10 gives a beam 2.5 wide with 2 texture
    // repeats, and bolts 0.875 wide set 2.5 from the axis.
    const pillar_t pillar{blue ? u"beam_00" : u"beam_02", 1.3, size / 4.0f, 20.0f / size,
                          blue ? 0xA06464C8u : 0xA0C86432u, 1.2f, size / 4.0f, 0.35f * size / 4.0f};
    // The orange scheme replaces the bolts' texture; blue keeps the one they were created with.
    for (CLightningVolt* bolt : SpawnPillar(position, size, pillar, delay, false))
        if (!blue) LoadEffectTexture(bolt->Texture, u"thunder_04");
    if (delay > 0.0) {
        const double lifetime = delay + 1.0;
        const PrimitiveDesc desc(position, D3DXVECTOR2(size, size), blue ? 0xFF6464C8u : 0xFFC86432u);
        if (CPrimitive* glow = NewUprightQuad(u"ball_02", desc, lifetime)) {
            // The envelope takes fractions of the life, so the times are divided by it. A delay of
            // 1 s gives a life of 2 s and fractions 0.5 and 0.75: full brightness as the pillar
            // starts, fading from 1.5 s on.
            Envelope(*glow, static_cast<float>(delay / lifetime), static_cast<float>((lifetime - 0.5) / lifetime));
            glow->DepthTest = false;
        }
    }
    for (const char16_t* name : {u"ef909", u"ef153", u"ef933", u"ef931", u"ef930b", u"ef803"}) PlaySE(name, 100, delay);
}

bool CYayoiSkill7::Update(double dt)
{
    if (CrossedMoment(Elapsed, dt, 0.01)) {
        const std::uint32_t ring = Blue ? 0x646464C8u : 0x64C86432u;
        NewBillboard(u"circle_11", Position, 0.4, 2.0f * Size, ring, 5);
        // The negative clock makes the second, otherwise equal ring follow 0.08 s behind the
        // first.
        if (CBillboard* late = NewBillboard(u"circle_11", Position, 0.4, 2.0f * Size, ring, 5)) late->Elapsed = -0.08;
        NewBillboard(u"circle_04", Position, 0.4, 4.0f * Size, 0x64FFFFFFu, 5);
    }
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n) {
        const float s = Size;
        CEffectModel* ring = NewWideningRing(Position, D3DXVECTOR3(0.3f * s, 1.2f * s, 0.3f * s), D3DXVECTOR3(s, 0.3f * s, s),
                                             Blue ? 0x786464C8u : 0x78C86432u);
        if (ring != nullptr) ring->DepthTest = false;
        // Counted even when the tube was refused, so the effect ends on time, near 0.9 s.
        // Returning inside the loop drops ticks left over from a long frame.
        if (++Tubes == 9) return false;
    }
    return true;
}

CHoumeizan::CHoumeizan(const D3DXVECTOR3& position, float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Position(position), Size(size)
{
    // Size divides here as well and must not be zero; size 10 gives a beam 5 wide with one texture
    // repeat. The opening billboards below have fixed sizes and do not scale with it.
    const pillar_t pillar{u"beam_00", 1.0, size / 2.0f, 10.0f / size, 0xA06464C8u, 1.4f, 0.4f * size, 0.175f * size};
    SpawnPillar(position, size, pillar, 0.0, true);
    NewBillboard(u"circle_11", position, 0.4, 30.0f, 0x646464C8u, 5);
    if (CBillboard* late = NewBillboard(u"circle_11", position, 0.4, 30.0f, 0x646464C8u, 5)) late->Elapsed = -0.05;
    NewBillboard(u"circle_04", position, 0.4, 60.0f, 0x64FFFFFFu, 5);
    for (const char16_t* name : {u"ef077", u"ef078b", u"ef153", u"ef933", u"ef931", u"ef930", u"ef803"})
        PlaySE(name, 100, 0.0);
}

void CHoumeizan::SpawnRing() const
{
    const float s = Size;
    NewWideningRing(Position, D3DXVECTOR3(0.45f * s, 1.8f * s, 0.45f * s), D3DXVECTOR3(1.5f * s, 0.45f * s, 1.5f * s),
                    0x786464C8u);
    // The start is 0.3 of the end size, the same ratio as the tube's width, so the flat ring and
    // the tube spread in step.
    const PrimitiveDesc desc(Position, D3DXVECTOR2(0.6165f * s, 0.6165f * s), 0x646464C8u);
    if (CPrimitive* flat = NewUprightQuad(u"circle_19", desc, 0.4)) SizeTo(*flat, 2.055f * s, 2.055f * s);
}

void CHoumeizan::SpawnBolts(const D3DXMATRIX& toView) const
{
    const float r = DrawBetween(40.0f, 60.0f);
    const float psi = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 flat(r * std::cos(psi), 0.0f, r * std::sin(psi));
    D3DXVECTOR3 w;
    // The turn carries the horizontal plane onto the plane square to the view direction, so bolts
    // run across the picture at full length whatever the camera's tilt.
    D3DXVec3TransformNormal(&w, &flat, &toView);
    // Two bolts share one path, a thin one and one about three times as wide; their widths are
    // drawn separately.
    for (const float k : {1.0f, 3.0f}) {
        auto* bolt = new CLightningVolt(Position, Position + w * 0.5f, Position + w, k * DrawBetween(0.1f, 0.15f) * Size,
                                        0.0f, 0, 0.7);
        bolt->Taper = true;
        bolt->DepthTest = false;
    }
    for (int j = 0; j < 6; ++j) {
        const float size = DrawBetween(0.8f, 1.6f) * Size * (j % 2 == 0 ? 0.5f : 1.0f);
        // The balls use the same angle without the view turn, so they fly level in the ground
        // plane, stopping at 0.6 to 0.9 of the bolt length.
        const D3DXVECTOR3 to = Position + D3DXVECTOR3(std::cos(psi), 0.0f, std::sin(psi)) * (DrawBetween(0.6f, 0.9f) * r);
        if (CBillboard* spark = SpawnHomingBall(Position, to, j < 2 ? 0xFF643296u : 0xFF6464C8u, 0.7, size))
            spark->DepthTest = false;
    }
}

bool CHoumeizan::Update(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.08); n > 0; --n) SpawnRing();
    const std::uint64_t ticks = CrossedTicks(Elapsed, dt, 0.02);
    // Frames without a tick leave before the matrix is built; otherwise one matrix serves the
    // whole batch.
    if (ticks == 0) return true;
    const D3DXMATRIX toView = VerticalToViewRotation();
    for (std::uint64_t n = ticks; n > 0; --n) {
        SpawnBolts(toView);
        // Twenty ticks of 0.02 s end the effect near 0.4 s, by which time about five rings have
        // been made. Rings are spawned earlier in the call, so the last frame still gets its own.
        if (++Ticks == 20) return false;
    }
    return true;
}

}  // namespace efEffect
