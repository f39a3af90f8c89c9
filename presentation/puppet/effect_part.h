// A puppet whose body is a running effect of the effect catalogue: placed with the puppet, removed
// when the puppet fades out and started afresh when it shows again. It plays no motions.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "presentation/puppet/holder.h"

namespace rothmel::puppet {

// What an effect body asks of the catalogue: its number at a place, turned and scaled.
struct effect_request_t {
    std::int32_t number = -1;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
    // Drawn on the screen's layer of effects instead of in the scene.
    bool screen_layer = false;
    // Where the effect aims (zero when it aims nowhere).
    D3DXVECTOR3 target{0.0f, 0.0f, 0.0f};
    // The catalogue's three numbers: the variant, then two values some effects read (the figure
    // a pop-up shows; a travelling effect's two values, integers or float bits).
    std::array<std::int32_t, 3> params{};
};

// A running effect as the catalogue link answers it: the effect ends when this is destroyed.
class effect_body_t {
public:
    virtual ~effect_body_t() = default;
    virtual void move(const D3DXVECTOR3& position) = 0;
    virtual void set_scale(float scale) = 0;
    // Transparency 0..255 (bodies that cannot fade ignore it).
    virtual void set_alpha(std::uint32_t) {}
    // True once the effect has ended by itself.
    virtual bool finished() const { return false; }
};

class effect_part_t final : public holder_t {
public:
    // Alpha bytes at or below this hide the effect: it is removed and armed again.
    static constexpr std::uint32_t kHiddenAlpha = 16;

    effect_part_t(std::int32_t number, bool screen_layer);

    double variant_length(const name_t&) const override { return 0.0; }
    double length(const name_t&) const override { return 0.0; }
    bool play(const name_t&, double, bool) override { return false; }
    bool play_from(const name_t&, double, double) override { return false; }
    bool play_counted(const name_t&, double, double, std::int32_t) override { return false; }
    void stop() override {}
    void advance(double) override {}
    bool plays_motions() const override { return false; }
    void place(const part_pose_t& pose) override;

    const effect_body_t* running() const { return running_.get(); }
    bool armed() const { return pending_ >= 0; }

private:
    std::int32_t number_;
    std::int32_t pending_;
    bool screen_layer_;
    std::unique_ptr<effect_body_t> running_;
    D3DXVECTOR3 placed_{0.0f, 0.0f, 0.0f};
    float scaled_ = 0.0f;
};

}  // namespace rothmel::puppet
