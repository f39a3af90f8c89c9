// The charm effects: a paper charm ("fuda") flies from a start point to a target. The plain
// charm only flies; the thunder charm sheds sparks on the way, spins at the target and calls
// down a thunder strike below it; the fire charm spins in flight and bursts into flames at the
// target; pink charms fly out among spirals of hearts. Each effect owns its charm and draws it
// itself. Times that are not positive and finite count as 0: the charm arrives at once.
#pragma once
#include <cstdint>
#include <memory>

#include "effects/framework/effect_task.h"

class CBillboard;

namespace efEffect {

// What the charms share: the owned charm, advanced by the update and drawn unlit.
class CHakutoCharm : public CEffect {
public:
    ~CHakutoCharm() override;
    bool Draw() override;

    CBillboard* Charm() const { return charm_.get(); }

protected:
    // Appended to the table on layer 2; the charm starts at the start point with the base
    // angle and lives the total time.
    CHakutoCharm(const D3DXVECTOR3& start, float size, float baseAngle, double total, bool flat, std::uint32_t colour);
    // Advances the charm by this update's step and puts it at the point with the rotation; the
    // step (0 while the update group is not in the frame's mask).
    double MoveCharm(double dt, const D3DXVECTOR3& at, float rotation);

    std::unique_ptr<CBillboard> charm_;
};

class CHakutoAttack final : public CHakutoCharm {
public:
    CHakutoAttack(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, float baseAngle, double duration);
    bool Update(double dt) override;

private:
    double duration_;
    D3DXVECTOR3 start_;
    D3DXVECTOR3 end_;
};

class CHakutoGourai final : public CHakutoCharm {
public:
    CHakutoGourai(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float size, float baseAngle, double flightTime,
                  double holdTime);
    // Sparks every 0.02 s in flight and every 0.15 s once arrived; the strike once on arrival.
    bool Update(double dt) override;

    // The charm's point at a fraction of the total time.
    D3DXVECTOR3 PathAt(double f) const;

private:
    double Fraction(double t) const;
    void ThrowSparks(double step, double f) const;
    void CallStrike() const;

    double total_;
    float flight_;
    D3DXVECTOR3 start_;
    D3DXVECTOR3 target_;
    float size_;
    float baseAngle_;
    bool arrived_ = false;
};

class CHakutoHold final : public CHakutoCharm {
public:
    CHakutoHold(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float size, float baseAngle, double flightTime,
                double holdTime);
    // Three turns in flight; the fire burst once on arrival.
    bool Update(double dt) override;

private:
    void Burst() const;

    double total_;
    double flightTime_;
    double holdTime_;
    D3DXVECTOR3 start_;
    D3DXVECTOR3 target_;
    float size_;
    float baseAngle_;
    bool arrived_ = false;
};

class CHakutoSexy final : public CHakutoCharm {
public:
    CHakutoSexy(const D3DXVECTOR3& start, const D3DXVECTOR3& end);
    // Three turns in its 0.3 s of flight.
    bool Update(double dt) override;

private:
    double duration_ = 0.3;
    D3DXVECTOR3 start_;
    D3DXVECTOR3 end_;
};

}  // namespace efEffect

// Three pink charms thrown toward the first of 80 directions, and six hearts and a shine on each
// direction of a double spiral of the radius around the point.
void SpawnHakutoSexy(const D3DXVECTOR3& position, float radius);
