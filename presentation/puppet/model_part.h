// A puppet's model body: a .x model whose animation sets the motions play, cross-faded so that a
// change never fades longer than a quarter second, turned toward the puppet's facing over time,
// and placed by the puppet's pose. Its bones are the attachment points that trails, smoke,
// shadows and accessories follow.
#pragma once
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "presentation/puppet/holder.h"

class D3DObject;
struct D3DFrame;

namespace rothmel::puppet {

class model_t final : public holder_t {
public:
    // turn_speed: how fast the drawn facing follows the facing (5, or 10 for fast turners).
    model_t(D3DObject* model, float turn_speed);
    ~model_t() override;
    // The model "mesh\<name>.x"; a part without a model (logged) when it cannot be loaded.
    static std::unique_ptr<model_t> load(const name_t& name, bool fast_turn);

    double variant_length(const name_t& name) const override { return length(name); }
    double length(const name_t& name) const override;
    bool play(const name_t& name, double rate, bool random_phase) override;
    bool play_from(const name_t& name, double rate, double start) override;
    bool play_counted(const name_t& name, double rate, double start, std::int32_t count) override;
    void stop() override;
    std::uint32_t frame_rate() const override { return model_ != nullptr ? 60u : 0u; }
    void advance(double dt) override;
    void place(const part_pose_t& pose) override;
    void draw_part(const render::param_t& param, std::uint32_t alpha, render_owner_t& owner) override;
    float drawn_facing() const override { return std::isnan(yaw_) ? facing : yaw_; }
    std::unique_ptr<locater_t> make_locater(const std::string& point,
                                            const std::weak_ptr<implement_t>& owner) const override;

    D3DObject* model() const { return model_; }

    // Seconds a change of animation fades over: at most a quarter second, and less after an
    // animation that barely played.
    static double cross_fade(double new_length, double played, double rate);

private:
    struct history_t {
        std::int32_t animation = -1;
        double length = 0.0;
        double played = 0.0;
    };
    bool start(std::int32_t animation, double rate, double position, std::int32_t count);
    double fade_for(double new_length, double rate);

    D3DObject* model_;
    float turn_speed_;
    float yaw_ = std::numeric_limits<float>::quiet_NaN();
    std::uint32_t alpha_ = 255;
    // Set while a counted play runs: when the animation reaches it, the last pose holds.
    double hold_at_ = std::numeric_limits<double>::infinity();
    double clock_ = 0.0;
    std::deque<history_t> history_;
    part_pose_t applied_;
    float applied_facing_ = 0.0f;
    bool placed_ = false;
};

// An attachment point of a model: a bone, read while the puppet that made it lives.
class model_locater_t final : public locater_t {
public:
    model_locater_t(std::weak_ptr<implement_t> owner, const D3DFrame* frame) : owner_(std::move(owner)), frame_(frame) {}
    D3DXMATRIX matrix() const override;
    std::unique_ptr<locater_t> clone() const override { return std::make_unique<model_locater_t>(owner_, frame_); }

private:
    std::weak_ptr<implement_t> owner_;
    const D3DFrame* frame_;
};

}  // namespace rothmel::puppet
