// Drain streams: a glowing head flies from a source, bending away upward first and then homing in
// on the target, with a beam trail behind it and sparks dropping from it; and motes rising from a
// disc.
#pragma once
#include <cstdint>
#include <memory>

#include "effects/framework/effect_task.h"

struct EffectRequest;
class CBillboard;
class CEffectBeam;

namespace efEffect {

struct drain_colours_t {
    std::uint32_t beam;
    std::uint32_t head;
    std::uint32_t sparks;
};

inline constexpr drain_colours_t kDrainBlue{0xC82828B4u, 0x78283CFFu, 0xA05050B4u};
inline constexpr drain_colours_t kDrainPurple{0xC8B428B4u, 0x78FF3CFFu, 0xA0B450B4u};
inline constexpr drain_colours_t kDrainGreen{0xC828B428u, 0x7828FF3Cu, 0xA050B450u};

class CDrain final : public CEffect {
public:
    // Registers itself to start after the delay, with its own upward launch direction and the
    // stream sound at that delay.
    CDrain(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float size, const drain_colours_t& colours, double speed,
           double delay);
    // Flies the head; false in the frame it reaches the target.
    bool Update(double dt) override;

    // The beam while it lives: it is a task of its own, so every use checks the link first.
    CEffectBeam* Beam() const { return beam_ != nullptr ? *beam_ : nullptr; }

    bool Arrived = false;
    double TrailTime = 0.3;
    D3DXVECTOR3 Head;
    D3DXVECTOR3 Target;
    D3DXVECTOR3 Launch;
    float Size;
    double Speed;
    drain_colours_t Colours;

private:
    bool StartBeam();
    void Arrive(double t);
    void DropSpark() const;

    std::shared_ptr<CEffectBeam*> beam_;
    CBillboard* head_ = nullptr;
};

}  // namespace efEffect

void SpawnDrainBlue(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale);
void SpawnDrainPurple(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale);
void SpawnDrainBlueDelayed(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale, double delay);
void SpawnDrainPurpleDelayed(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale, double delay);
void SpawnDrainGreenDelayed(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale, double delay);
// Six fast purple streams into the request's point from beside it.
void SpawnDrainFromRequest(const EffectRequest& request);

// 120 motes rising from the disc of the radius, a hundredth of a second apart.
void SpawnRisingMotes(const D3DXVECTOR3& p, std::uint32_t colour, float radius, std::int32_t renderType);
void SpawnVioletMotes(const D3DXVECTOR3& p, float radius);

// A beam 1.6 w wide on "beam_00" that narrows with the age of its points, starting at the head
// point and carrying a "par01" head sprite 6 w across that lives until FadeBeamHead; drawn over
// everything when on top. Null when it cannot be registered.
CEffectBeam* NewHeadedBeam(const D3DXVECTOR3& head, std::uint32_t beamColour, std::uint32_t headColour,
                           double pointLifetime, float w, bool onTop);
// The head sprite fades out over the fade time from the moment t of its life.
void FadeBeamHead(CBillboard& head, double t, double fadeTime);
