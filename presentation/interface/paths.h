// Commands that carry an actor along a path of their own: the step back with a hop, the step out
// to a middle point and back, the there-and-back of two legs, the move onto another unit's
// attachment point, and the half circle of a puppet fading in or out.
#pragma once
#include <cstdint>
#include <memory>
#include <limits>
#include <optional>

#include "presentation/interface/command.h"
#include "presentation/interface/geometry.h"
#include "presentation/interface/warp.h"
#include "presentation/puppet/locater.h"

namespace rothmel::Interface {

class stepback_t final : public sustained_actor_command_t {
public:
    stepback_t(implement_t* implement, unit_id_t unit, float x, float z, float final_angle, float hop, double duration);

protected:
    void step(actor_t& actor, double dt) override;

private:
    D3DXVECTOR3 goal_;
    float final_angle_;
    double duration_;
    parabola_t curve_;
    bool begun_ = false;
    D3DXVECTOR3 start_{0.0f, 0.0f, 0.0f};
    double elapsed_ = 0.0;
};

struct step_params_t {
    float x = 0.0f, z = 0.0f;  // the base cell
    float angle = 0.0f;        // the step's direction
    float distance = 1.0f;     // in cells
    std::optional<D3DXVECTOR2> middle;  // an explicit middle point, in cells
    std::int32_t end_x = kMissingCell, end_z = kMissingCell;
    std::int32_t end_direction = -1;  // -1: keep the facing
    float hop_out = 0.0f;
    float hop_back = std::numeric_limits<float>::quiet_NaN();  // NaN: three quarters of the way out
    double out_time = 0.0;
    double back_time = std::numeric_limits<double>::quiet_NaN();  // NaN: 0.1 s
    double hold = 0.0;  // from the first step until the return starts
    std::shared_ptr<warp_t> warp;  // started at the first step, let go at the end of the return
};

class step_t final : public sustained_actor_command_t {
public:
    step_t(implement_t* implement, unit_id_t unit, const step_params_t& params);

protected:
    void step(actor_t& actor, double dt) override;

private:
    step_params_t params_;
    D3DXVECTOR3 middle_;
    D3DXVECTOR3 back_;
    parabola_t out_curve_;
    parabola_t back_curve_;
    bool begun_ = false;
    D3DXVECTOR3 start_{0.0f, 0.0f, 0.0f};
    double out_elapsed_ = 0.0;
    double back_elapsed_ = 0.0;
    std::shared_ptr<warp_t::executor_t> executor_;
};

class recipro_t final : public sustained_actor_command_t {
public:
    recipro_t(implement_t* implement, unit_id_t unit, float x1, float z1, std::int32_t x2, std::int32_t z2, double d1,
              double d2, double d3);

protected:
    void step(actor_t& actor, double dt) override;

private:
    D3DXVECTOR3 first_;
    D3DXVECTOR3 second_;
    double t1_, t2_, t3_;
    bool begun_ = false;
    D3DXVECTOR3 start_{0.0f, 0.0f, 0.0f};
    double elapsed_ = 0.0;
};

// Moves the actor so that its first attachment point lands on an attachment point of another
// unit, following that point while it moves.
class dynamic_t final : public sustained_actor_command_t {
public:
    dynamic_t(implement_t* implement, unit_id_t unit, unit_id_t other, std::int32_t point, float hop, double duration);

protected:
    void on_actor_start(actor_t& actor) override;
    void step(actor_t& actor, double dt) override;

private:
    void fit(const D3DXVECTOR3& end);

    std::weak_ptr<actor_t> other_;
    std::unique_ptr<puppet::locater_t> other_point_;
    std::unique_ptr<puppet::locater_t> own_point_;
    float hop_;
    double duration_;
    D3DXVECTOR3 start_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 target_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 offset_{0.0f, 0.0f, 0.0f};
    parabola_t curve_;
    double elapsed_ = 0.0;
};

// A puppet on a half circle around a centre, fading out (leaving) or in (arriving), once the
// watched object is gone.
class swap_t final : public sustained_command_t {
public:
    swap_t(implement_t* implement, unit_id_t unit, bool arriving, float cx, float cz, float px, float pz,
           const std::weak_ptr<const void>& watched, double duration);

protected:
    void advance_command(core::frame_t& frame) override;

private:
    unit_id_t unit_;
    std::weak_ptr<const void> watched_;
    float cx_, cz_, px_, pz_;
    float radius_;
    float from_angle_, to_angle_;
    double from_alpha_, to_alpha_;
    double duration_;
    double elapsed_ = 0.0;
    std::shared_ptr<double> alpha_;
    std::weak_ptr<actor_t> actor_;
    bool begun_ = false;
};

}  // namespace rothmel::Interface
