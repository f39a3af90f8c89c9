// Fire shots: an undrawn head billboard carries the flight, a shrinking "smoke" ball with
// afterimages follows it, and smoke billows trail behind it every 0.025 s. Shots are made
// unregistered: their owner registers them (keeping them after their end) or updates them
// itself, and deletes them. A flight that has no positive, finite time ends at once and shows
// nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CGroundFlame;

// The flight and its trail, shared by the shots.
class CFireShot : public CEffect {
public:
    ~CFireShot() override;
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    double FlightTime = 0.0;
    D3DXVECTOR3 Start{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 Target{0.0f, 0.0f, 0.0f};
    float Size;
    std::uint32_t Colour;
    std::unique_ptr<CBillboard> Head;

protected:
    CFireShot(double startElapsed, float size, std::uint32_t colour);
    // A shot on the effect classes' usual layer, registered in a slot at once.
    CFireShot(float size, std::uint32_t colour);
    // The head and the visible ball along a position motion, and the launch sounds; nothing when
    // the flight time is not positive and finite.
    void Launch(MotionFunction motion, const std::array<float, 4>& a, const std::array<float, 4>& b, bool depthTest);
    // The time step of this update: 0 while the update mask is not met.
    double Step(double dt) const;
    // Advances the head and trails billows; false when the flight is over.
    bool Fly(double step, bool depthTest);
};

class CFireShoot final : public CFireShot {
public:
    CFireShoot(const D3DXVECTOR3& start, std::uint32_t colour, float speed, float flightTime, float arcHeight,
               bool groundFlames, double startElapsed, float facing, float size);
    ~CFireShoot() override;
    bool Update(double dt) override;
    void CollectBounds(std::vector<BoundsRect>* out) override;

    std::vector<CGroundFlame*> GroundFlames;
};

class CFireBall final : public CFireShot {
public:
    CFireBall(const D3DXVECTOR3& start, std::uint32_t colour, float directionY, double startElapsed, float directionX,
              float size);
};

class CFireBreath2 final : public CFireShot {
public:
    CFireBreath2(const D3DXVECTOR3& start, std::uint32_t colour, float dive, double startElapsed, float facing,
                 float size);
};

class CRotateFireBall final : public CFireShot {
public:
    CRotateFireBall(const D3DXVECTOR3& centre, float phase, double startElapsed, float size);
};

// The bounds of a ball: its head's screen rectangle shrunk by a fifth on every side.
void CollectShrunkHead(const CBillboard& head, std::vector<BoundsRect>* out);

}  // namespace efEffect

// A fire ball: the returned head (never registered, owned by the caller) follows the position
// motion undrawn, and a registered "smoke" ball with afterimages shrinks along the same path.
CBillboard* NewFireBallHead(const D3DXVECTOR3& p, float size, std::uint32_t colour, double lifetime,
                            MotionFunction motion, const std::array<float, 4>& a, const std::array<float, 4>& b,
                            bool depthTest);
CBillboard* SpawnSmokeBillow(const D3DXVECTOR3& p, std::uint32_t colour, float size, const D3DXVECTOR3* velocity,
                             double lifetime);
// The billow of a fire breath: a gentler push, no added velocity, a render type of its own.
CBillboard* SpawnBreathPuff(const D3DXVECTOR3& p, std::uint32_t colour, float size, std::int32_t renderType,
                            double lifetime);
efEffect::CFireShoot* LaunchFireShoot(const EffectRequest& request, std::uint32_t colour, bool lobbed,
                                      bool groundFlames);
efEffect::CFireShoot* LaunchFireShootFlash(const EffectRequest& request);
