/*
 * Moves a point towards its aim, one Step per update. Each Step turns elapsed time into an
 * acceleration limit, steers the velocity towards top speed, caps it for braking and then adds it
 * to the position.
 */
#include "rig2d/framework/facet_target_point.h"

#include <cmath>

namespace Rig2D::Facet::Framework {

namespace {

constexpr float kFrameRate = 30.0f;
constexpr float kTopSpeed = 0.13333334f;  // per frame
constexpr float kFramesToTopSpeed = 4.5f;
constexpr float kDeadZone = 0.01f;

}  // namespace

void FacetTargetPoint::Step(float deltaSeconds)
{
    clock_ += deltaSeconds;
    // The first step only records the time, as there is no earlier one to measure from.
    if (lastTime_ == 0.0f) {
        lastTime_ = clock_;
        return;
    }
    const float accelLimit = (clock_ - lastTime_) * kFrameRate * kTopSpeed / kFramesToTopSpeed;
    // Updated before the dead-zone return, so time at rest does not add up into one large
    // acceleration limit.
    lastTime_ = clock_;
    const float dx = aimX_ - posX_, dy = aimY_ - posY_;
    if (std::fabs(dx) <= kDeadZone && std::fabs(dy) <= kDeadZone)
        return;
    const float d = std::sqrt(dx * dx + dy * dy);
    float ax = kTopSpeed * dx / d - velX_;
    float ay = kTopSpeed * dy / d - velY_;
    const float a = std::sqrt(ax * ax + ay * ay);
    if (a < -accelLimit || a > accelLimit) {
        ax *= accelLimit / a;
        ay *= accelLimit / a;
    }
    velX_ += ax;
    velY_ += ay;
    // Highest speed that can still be shed within d, from v * (v + accelLimit) = 2 * accelLimit *
    // d. With a step of 1/30 s the limit is about 0.0296, and d = 0.1 allows about 0.064.
    const float brakeSpeed =
        0.5f * (std::sqrt(accelLimit * accelLimit + 16.0f * accelLimit * d - 8.0f * accelLimit * d) - accelLimit);
    const float speed = std::sqrt(velX_ * velX_ + velY_ * velY_);
    if (speed > brakeSpeed) {
        velX_ *= brakeSpeed / speed;
        velY_ *= brakeSpeed / speed;
    }
    posX_ += velX_;
    posY_ += velY_;
}

}  // namespace Rig2D::Facet::Framework
