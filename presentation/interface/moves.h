// Commands that move an actor over frames: the horizontal move to a cell (with and without the
// run motion), the lift, the toss, the falls, the hop to a cell, the there-and-back move, the
// scale that follows the height and the wait on a unit.
#pragma once
#include <cstdint>
#include <memory>

#include "presentation/interface/command.h"
#include "presentation/interface/geometry.h"
#include "presentation/puppet/motion_player.h"

namespace rothmel::Interface {

class horizontal_move_t : public sustained_actor_command_t {
public:
    // duration < 0: seconds per cell, turned into the whole time when the move starts.
    horizontal_move_t(implement_t* implement, unit_id_t unit, std::int32_t cell_x, std::int32_t cell_z,
                      double duration, double exponent);

    double elapsed = 0.0;
    double duration;
    double release_time;

protected:
    void on_actor_start(actor_t& actor) override;
    void on_actor_finish(actor_t* actor) override;
    void step(actor_t& actor, double dt) override;

    std::int32_t cell_x_;
    std::int32_t cell_z_;
    D3DXVECTOR3 start_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 goal_;
    double exponent_;
    std::shared_ptr<int> busy_token_;
};

// A move at a time per cell that plays the run motion; the motion outlives it by 0.1 s, so that
// the next run continues it.
class run_t final : public horizontal_move_t {
public:
    run_t(implement_t* implement, unit_id_t unit, std::int32_t cell_x, std::int32_t cell_z, double seconds_per_cell);

protected:
    void on_actor_start(actor_t& actor) override;
    void on_actor_finish(actor_t* actor) override;

private:
    std::shared_ptr<puppet::passive_t> request_;
};

class fly_t final : public horizontal_move_t {
public:
    fly_t(implement_t* implement, unit_id_t unit, std::int32_t cell_x, std::int32_t cell_z, double seconds);
};

// Lifts the actor from 0 to 60 in 0.1·√(60/25) s divided by the speed.
class launch_t final : public sustained_actor_command_t {
public:
    launch_t(implement_t* implement, unit_id_t unit, double speed);

protected:
    void step(actor_t& actor, double dt) override;

private:
    double speed_;
    double elapsed_ = 0.0;
};

// A hop in place along a parabola through 0, the peak and 0; the portion says how much of it.
class toss_t final : public sustained_actor_command_t {
public:
    toss_t(implement_t* implement, unit_id_t unit, float height, double portion, double duration);

protected:
    void step(actor_t& actor, double dt) override;

private:
    parabola_t curve_;
    double portion_;
    double duration_;
    double elapsed_ = 0.0;
};

// A fall at 120 fixed steps a second, down to its floor height.
class fall_t : public sustained_actor_command_t {
public:
    fall_t(implement_t* implement, unit_id_t unit, double speed, float floor_height);

protected:
    void step(actor_t& actor, double dt) override;
    virtual void on_height(actor_t&, float) {}

private:
    double speed_;
    float floor_;
    double accumulator_ = 0.0;
    double velocity_ = 0.0;
};

class subside_t final : public fall_t {
public:
    subside_t(implement_t* implement, unit_id_t unit, double speed) : fall_t(implement, unit, speed, 0.0f) {}
};

// A fall into a pit: once below the floor the puppet is no longer drawn toward the camera.
class drop_t final : public fall_t {
public:
    drop_t(implement_t* implement, unit_id_t unit, double speed) : fall_t(implement, unit, speed, -52.5f) {}

protected:
    void on_height(actor_t& actor, float height) override;
    void on_actor_finish(actor_t*) override { token_.reset(); }

private:
    std::shared_ptr<float> token_;
};

// A straight move to a cell, hopping or raising smoke, facing a direction at the end.
class move2_t final : public sustained_actor_command_t {
public:
    move2_t(implement_t* implement, unit_id_t unit, std::int32_t cell_x, std::int32_t cell_z, double duration,
            float hop, bool smoke, std::int32_t direction);

protected:
    void step(actor_t& actor, double dt) override;

private:
    D3DXVECTOR3 goal_;
    double duration_;
    bool hop_;
    parabola_t curve_;
    bool smoke_;
    std::int32_t direction_;
    bool begun_ = false;
    D3DXVECTOR3 start_{0.0f, 0.0f, 0.0f};
    double elapsed_ = 0.0;
    double smoke_clock_ = 0.025;
};

// Holds its chain until the watched object is gone, also while time stands.
class unit_wait_t final : public sustained_actor_command_t {
public:
    unit_wait_t(implement_t* implement, unit_id_t unit, const std::weak_ptr<const void>& watched)
        : sustained_actor_command_t(implement, unit), watched_(watched)
    {
    }

protected:
    void step(actor_t&, double) override
    {
        if (watched_.expired())
            finish();
    }
    bool steps_while_halted() const override { return true; }

private:
    std::weak_ptr<const void> watched_;
};

// While the watched object lives, the actor grows with its height toward the given scale.
class hiscale_t final : public sustained_actor_command_t {
public:
    hiscale_t(implement_t* implement, unit_id_t unit, const std::weak_ptr<const void>& watched, float height,
              float scale);

protected:
    void step(actor_t& actor, double dt) override;

private:
    std::weak_ptr<const void> watched_;
    float root_height_;
    float scale_;
};

}  // namespace rothmel::Interface
