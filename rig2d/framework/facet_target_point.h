// The smoothed point a character's face follows: limited speed and acceleration, braking before
// arrival.
#pragma once

namespace Rig2D::Facet::Framework {

class FacetTargetPoint {
public:
    virtual ~FacetTargetPoint() = default;

    void Aim(float x, float y)
    {
        aimX_ = x;
        aimY_ = y;
    }
    float FaceX() const { return posX_; }
    float FaceY() const { return posY_; }
    void Step(float deltaSeconds);

private:
    float aimX_ = 0, aimY_ = 0, posX_ = 0, posY_ = 0, velX_ = 0, velY_ = 0, lastTime_ = 0, clock_ = 0;
};

}  // namespace Rig2D::Facet::Framework
