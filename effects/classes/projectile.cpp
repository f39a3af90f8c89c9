/*
 * Flies a mesh, a picture or both from a start to an end point, steered by a control point and a
 * table indexed by kind. Each Update finds the point and direction for the current progress and
 * builds one world matrix from them, which Draw uses for whatever the kind has. On arrival some
 * kinds set off an impact and end at once, while the others rest briefly at the end point. The
 * picture is owned by the projectile and drawn by it, not handed to a particle manager.
 */
#include "effects/classes/projectile.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/arrow.h"
#include "effects/classes/explode.h"
#include "effects/classes/flight.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

constexpr double kRestAfterArrival = 0.2;
constexpr double kLaunchMoment = 0.01;
constexpr double kTrailInterval = 0.02;
constexpr float kSheetSide = 128.0f;
constexpr float kPicturePivotY = 0.8f;
constexpr std::int32_t kGlowArrow = 1;
constexpr std::int32_t kBurstingArrow = 2;
constexpr std::int32_t kShuriken = 4;
constexpr std::int32_t kExplodingPicture = 7;

struct projectile_kind_t {
    const char16_t* model;
    std::int32_t layer;
    float axisOffset;
    // Pixels of the "throw" sheet (left, top, right, bottom) and the width per size; a zero
    // width factor means no picture.
    float pixels[4];
    float widthFactor;
};

// The row number is the kind, so the order is fixed: the named kinds 1, 2, 4 and 7 and callers
// passing plain numbers rely on it. New kinds belong at the end, with kProjectileKinds raised to
// match.
constexpr projectile_kind_t kKinds[kProjectileKinds] = {
    {u"arrow01", 0, 3.0f, {}, 0.0f},
    {u"arrow01", 5, 3.0f, {}, 0.0f},
    {u"arrow01", 0, 3.0f, {}, 0.0f},
    {u"kunai", 0, 3.0f, {}, 0.0f},
    {u"syuriken", 0, 0.0f, {}, 0.0f},
    {u"rock01", 0, 2.5f, {}, 0.0f},
    {nullptr, 0, 0.0f, {4.0f, 6.0f, 28.0f, 33.0f}, 0.6f},
    {nullptr, 0, 0.0f, {36.0f, 4.0f, 61.0f, 37.0f}, 0.8f},
    {nullptr, 0, 0.0f, {3.0f, 55.0f, 54.0f, 93.0f}, 1.4f},
    {nullptr, 0, 0.0f, {60.0f, 44.0f, 100.0f, 95.0f}, 0.8f},
};

const projectile_kind_t* KindOf(std::int32_t kind)
{
    return kind >= 0 && kind < kProjectileKinds ? &kKinds[kind] : nullptr;
}

// Needed by the base class initialiser, which runs before any member is set; an unknown kind gets
// layer 0.
std::int32_t LayerOf(std::int32_t kind)
{
    const projectile_kind_t* row = KindOf(kind);
    return row == nullptr ? 0 : row->layer;
}

// A flight of no time, of negative time or of no number at all is over at once.
double UsableFlightTime(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

// The world's up made perpendicular to the unit direction d; straight up or down, the world's
// forward instead.
D3DXVECTOR3 UpAcross(const D3DXVECTOR3& d)
{
    constexpr float kTooShort = 0.000001f;
    // Takes away the part of up that lies along d. The dot product of the two is just d.y, which
    // holds only while d has length 1.
    const D3DXVECTOR3 up = D3DXVECTOR3(0.0f, 1.0f, 0.0f) - d * d.y;
    if (Length(up) >= kTooShort) return Normalised(up);
    return Normalised(D3DXVECTOR3(0.0f, 0.0f, 1.0f) - d * d.z);
}

D3DXQUATERNION TurnBetween(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    float angle = 0.0f;
    const D3DXVECTOR3 axis = AxisAngleBetween(from, to, angle);
    D3DXQUATERNION turn;
    D3DXQuaternionRotationAxis(&turn, &axis, angle);
    return turn;
}

// A shuriken lies flat in its flight: its face (z) along the way, its y kept as near the world's
// up as the way allows.
D3DXQUATERNION FlatTurn(float spin, const D3DXVECTOR3& d)
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXQUATERNION spun, face, level, turn;
    D3DXQuaternionRotationAxis(&spun, &up, spin);
    face = TurnBetween(D3DXVECTOR3(0.0f, 0.0f, 1.0f), d);
    D3DXMATRIX faceMatrix;
    D3DXMatrixRotationQuaternion(&faceMatrix, &face);
    D3DXVECTOR3 movedUp;
    D3DXVec3TransformNormal(&movedUp, &up, &faceMatrix);
    // Both vectors lie across d, so turning one onto the other rolls about the way and keeps the
    // face on it. If they are exactly opposite, the axis is whatever AxisAngleBetween picks.
    level = TurnBetween(movedUp, UpAcross(d));
    // D3DXQuaternionMultiply applies its first factor first: the spin about the shuriken's own y,
    // then the facing, then the levelling. Another order would spin it about a world axis.
    D3DXQuaternionMultiply(&turn, &spun, &face);
    D3DXQuaternionMultiply(&turn, &turn, &level);
    return turn;
}

CBillboard* NewThrownPicture(const projectile_kind_t& row, const D3DXVECTOR3& at, float size, double lifetime)
{
    const float u0 = row.pixels[0] / kSheetSide, v0 = row.pixels[1] / kSheetSide;
    const float u1 = row.pixels[2] / kSheetSide, v1 = row.pixels[3] / kSheetSide;
    const float width = row.widthFactor * size;
    // The sheet is square, so the ratio of the texture spans is the ratio of pixels. Kind 6 is 24
    // by 27 pixels and becomes 0.6 by 0.675 at size 1.
    const float height = row.widthFactor * ((v1 - v0) / (u1 - u0)) * size;
    PrimitiveDesc desc(at, D3DXVECTOR2(width, height), 0xFFFFFFFFu, {u0, v0, u1, v1});
    desc.pivotY = kPicturePivotY;
    auto* picture = new CBillboard(desc, lifetime, 0);
    LoadEffectTexture(picture->Texture, u"throw");
    return picture;
}

CBillboard* NewGlow(const D3DXVECTOR3& at, float size, double lifetime)
{
    auto* glow = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(1.5f * size, 1.5f * size), 0xFF6464C8u), lifetime, 5);
    LoadEffectTexture(glow->Texture, u"ball_02");
    return glow;
}

}  // namespace

CProjectile::CProjectile(std::int32_t kind, const D3DXVECTOR3& start, const D3DXVECTOR3& control,
                         const D3DXVECTOR3& end, float size, double flightTime)
    : CEffect(LayerOf(kind), kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Kind(kind),
      FlightTime(UsableFlightTime(flightTime)),
      Start(start),
      Control(control),
      End(end),
      Size(size)
{
    D3DXMatrixIdentity(&World);
    const projectile_kind_t* row = KindOf(kind);
    // An unknown kind remains a registered task that runs out its flight with nothing to draw.
    if (row == nullptr) return;
    if (row->model != nullptr) LoadEffectMesh(Model, row->model, row->model);
    // The glow goes into the same holder as the thrown pictures, which works because its row has a
    // width factor of 0 and so skips the next step.
    if (kind == kGlowArrow) Picture.reset(NewGlow(start, size, FlightTime));
    if (row->widthFactor > 0.0f) Picture.reset(NewThrownPicture(*row, start, size, FlightTime));
    AxisOffset = row->axisOffset;
}

CProjectile::~CProjectile()
{
    Picture.reset();
    // The mesh reference taken by LoadEffectMesh has to be given back by hand.
    ReleaseD3DObjectRef(Model);
}

float CProjectile::Progress(double seconds) const
{
    // Guards the division: a flight of no time counts as arrived. Otherwise progress is capped at
    // 1, which holds the projectile at its end while it rests; 0.3 s of a 0.4 s flight gives 0.75,
    // 0.5 s gives 1.
    if (!(FlightTime > 0.0)) return 1.0f;
    return static_cast<float>(std::min(1.0, seconds / FlightTime));
}

void CProjectile::PlayLaunchSounds() const
{
    if (Kind == kGlowArrow) PlaySE(u"ef933", 100, 0.0);
    if (Kind == kBurstingArrow) PlaySE(u"ef044", 100, 0.0);
    if (Kind == kGlowArrow || Kind == kBurstingArrow) PlaySE(u"ef037", 100, 0.0);
}

// Returns whether this kind has an impact, which tells Update to end the task; a kind added here
// must return true or its impact would repeat on each update of the rest period.
bool CProjectile::SetOffImpact() const
{
    const float s = Size;
    if (Kind == kBurstingArrow) {
        SpawnArrowBurst(End, 0xC8C86432u, 4.0f * s);
        new CExplode(End + D3DXVECTOR3(0.0f, s, 0.0f), 0.0f, false, 0xC8C85032u, 1, true, 0.1, 2.5f * s, 0.0f);
        NewRingBillboard(u"circle_04", End, 0.6, 15.0f * s, 0xC86464C8u, 5);
        PlaySE(u"ef803", 100, 0.0);
        return true;
    }
    if (Kind == kExplodingPicture) {
        const float s2 = 2.0f * s;
        new CExplode(End + D3DXVECTOR3(0.0f, s2 / 2.0f, 0.0f), 2.2f * s2, false, 0x00C85032u, 0xFFFFFFFFu, true, 0.8, s2,
                     0.8f * s2);
        PlaySE(u"ef060", 100, 0.0);
        PlaySE(u"ef061", 100, 0.0);
        return true;
    }
    return false;
}

D3DXQUATERNION CProjectile::Turn(float t, const D3DXVECTOR3& d) const
{
    // The count is cut to a whole number of half turns, so the spin reaches a multiple of pi on
    // arrival. A 0.3 s flight gives an arrow 19 (from 19.2) and a shuriken 4 (from 4.8); an
    // arrow's flight under 1/64 s does not spin.
    const double turns = std::trunc((Kind == kShuriken ? 16.0 : 64.0) * FlightTime);
    const auto spin = static_cast<float>(turns * 3.141592653589793 * t);
    return Kind == kShuriken ? FlatTurn(spin, d) : FlightTurn(spin, d);
}

bool CProjectile::Update(double dt)
{
    const double e = Elapsed;
    // Comes before the arrival tests so that a frame long enough to cross both launch and arrival
    // still plays the launch sounds.
    if (CrossedMoment(e, dt, kLaunchMoment)) PlayLaunchSounds();
    // The time test stands first, so the impact is not set off before arrival.
    if (e >= FlightTime && SetOffImpact()) return false;
    if (e >= FlightTime + kRestAfterArrival) return false;
    const float t = Progress(e);
    const D3DXVECTOR3 p = FlightPathPoint(Start, Control, End, t);
    D3DXVECTOR3 d = FlightPathPoint(Start, Control, End, t, true) - p;
    // Turn needs a unit direction, because UpAcross projects with it.
    D3DXVec3Normalize(&d, &d);
    // The offset along the model's axis shrinks to a fifth on the way: 3.0 at launch, 1.8 halfway
    // and 0.6 at the end for an arrow.
    World = FlightWorld((1.0f - 0.8f * t) * AxisOffset, Size, Turn(t, d), p);
    // One batch a frame at most, however many steps a long frame crossed.
    if (Kind == kGlowArrow && CrossedTicks(e, dt, kTrailInterval) > 0) SpawnFlightSparks(World, d, Size);
    return true;
}

bool CProjectile::Draw()
{
    // The glowing arrow has both parts, and the shared matrix keeps them together.
    if (Model != nullptr) DrawMeshWithWorld(*Model, World);
    if (Picture != nullptr) DrawHeldPicture(*Picture, World);
    return true;
}

}  // namespace efEffect

void SpawnArrowProjectile(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, double flightTime)
{
    // The control point is the midpoint, on the straight line between the ends, so it pulls the
    // path to neither side. The constructor registers the task, so the pointer is not kept.
    new efEffect::CProjectile(1, start, (start + end) * 0.5f, end, 1.5f * size, flightTime);
}
