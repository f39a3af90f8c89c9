// Units shown as flat figures placed in screen pixels rather than on the battle floor (camp
// screens, the HUD): a shape built from the unit's btActor record, wrapped in a puppet that
// places it, bobs it when the record asks and forwards fading.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/node_families.h"
#include "platform/gfx/d3dx_math.h"
#include "zentlib/data/table_records.h"

namespace sprite {
class ISprite;
}

namespace rothmel::core {
class core_t;
class has_3d_t;
}  // namespace rothmel::core

namespace rothmel::Interface {

class interface_t;

class shape_t {
public:
    virtual void set_position(float x, float y) = 0;
    virtual void set_scale(float s) = 0;
    virtual void set_alpha(double a) = 0;
    virtual ~shape_t() = default;
};

// An opacity in [0, 1] as a byte, rounded; out-of-range values clamp.
std::uint8_t alpha_byte(double a);

inline constexpr std::int32_t kScreenSpritePriority = 0x7fff8011;

class sprite_shape_t final : public draw::node_t, public shape_t {
public:
    // Loads "unit\ch%03d" of the record's sprite number; without it the shape draws nothing.
    explicit sprite_shape_t(const actorinf_t& record);
    // Takes the sprite (may be null) and starts its standing animation, or the first fallback
    // it has.
    sprite_shape_t(sprite::ISprite* sprite, const actorinf_t& record);
    ~sprite_shape_t() override;

    void draw(draw::context_t& context) override;
    void set_position(float x, float y) override;
    void set_scale(float s) override;
    void set_alpha(double a) override;

    sprite::ISprite* sprite() const { return sprite_; }

private:
    sprite::ISprite* sprite_ = nullptr;
    float base_scale_;
};

class puppet_t {
public:
    virtual ~puppet_t() = default;
    virtual void set_alpha(double a) = 0;
};

class puppet_ex : public advancer::node_t, public puppet_t {
public:
    puppet_ex(std::shared_ptr<shape_t> shape, D3DXVECTOR2 position, float size, double alpha, float pixel_scale);

    void advance(core::frame_t& frame) override;
    void set_alpha(double a) override;

private:
    std::shared_ptr<shape_t> shape_;
    D3DXVECTOR2 position_;
    float pixel_scale_;
    double clock_ = 0.0;
};

// The logical screen (1280 x 720) in the letterboxed window: pixels per logical unit and origin.
inline constexpr float kLogicalScreenHeight = 720.0f;
struct screen_placement_t {
    float pixel_scale = 1.0f;
    float origin_x = 0.0f;
    float origin_y = 0.0f;
};
screen_placement_t screen_placement();

// Where a figure of the record stands, in window pixels, and its size: the logical position and
// the record's screen offset (scaled by the figure's size) through the letterboxed screen.
struct figure_placement_t {
    D3DXVECTOR2 at;
    float size;
    float pixel_scale;
};
figure_placement_t place_figure(const actorinf_t& record, D3DXVECTOR2 position, float scale);

// The shape of a record's kind: 'S' a sprite registered for drawing with the core, 'M' a model
// registered with the 3D layer's render nodes and advanced by the core (none without a layer);
// other kinds none.
std::shared_ptr<shape_t> make_screen_shape(const actorinf_t& record, core::core_t& core, core::has_3d_t* layer);

}  // namespace rothmel::Interface
