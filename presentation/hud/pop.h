// Pop-ups over a cell of the battle floor: a picture (a mark, a number, an item, a figure) rises
// above the cell, grows, stays and fades by one of five motion records; an exclamation mark
// jumps up with a squash and a sound. Each removes itself at the end of its life.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/interface/screen_figure.h"

namespace rothmel::core {
class core_t;
}
namespace rothmel::widget {
class image_box_t;
}

namespace rothmel::Interface {

class implement_t;

inline constexpr std::int32_t kPopDrawOrder = 0x7fff8006;
inline constexpr std::int32_t kExclamationDrawOrder = 0x7fff8005;

struct pop_motion_t {
    double fade_in_end;
    double fade_out_start;
    double end;
    double rise_time;
    float y_offset;
    float rise;
    double scale_time;
    float scale_from;
    float scale_to;
};
const std::array<pop_motion_t, 5>& pop_motions();
// The record of an item pop's kind: 0, 2, 3 and 4 their own, any other 1.
const pop_motion_t& item_pop_motion(std::int32_t kind);

// What a pop shows at time t: its offset above the cell, its scale (NaN: unchanged) and alpha.
struct pop_look_t {
    float y;
    float scale;
    double alpha;
};
pop_look_t pop_look(const pop_motion_t& motion, double t);
// The exclamation's alpha and height squash at time t.
struct exclamation_look_t {
    double alpha;
    double squash;
};
exclamation_look_t exclamation_look(double t);

// A picture of the image table drawn by the pop.
class image_shape_t final : public shape_t {
public:
    image_shape_t(core::core_t& core, std::int32_t picture);
    void set_position(float x, float y) override;
    void set_scale(float s) override;
    void set_alpha(double a) override;

    std::shared_ptr<widget::image_box_t> box;
};

// Another shape placed in window pixels of the letterboxed screen, at a base scale.
class shape_ex final : public shape_t {
public:
    shape_ex(std::shared_ptr<shape_t> inner, float base_scale) : inner(std::move(inner)), base_scale(base_scale) {}
    void set_position(float x, float y) override;
    void set_scale(float s) override;
    void set_alpha(double a) override;

    std::shared_ptr<shape_t> inner;
    float base_scale;
};

class pop_any_t final : public suicider::node_t, public advancer::node_t, public enable_pre_shared_from_this<pop_any_t> {
public:
    pop_any_t(const pre_shared::self_t<pop_any_t>& self, implement_t& presentation, std::int32_t x, std::int32_t z,
              const pop_motion_t& motion, std::shared_ptr<shape_t> shape);

    void advance(core::frame_t& frame) override;
    void step(double dt);

    D3DXVECTOR3 position;
    const pop_motion_t* motion;
    std::shared_ptr<shape_t> shape;
    double time = 0.0;

private:
    void update();
};

class pop_exclamation_t final : public suicider::node_t,
                                public advancer::node_t,
                                public enable_pre_shared_from_this<pop_exclamation_t> {
public:
    pop_exclamation_t(const pre_shared::self_t<pop_exclamation_t>& self, implement_t& presentation, std::int32_t x,
                      std::int32_t z);

    void advance(core::frame_t& frame) override;
    void step(double dt);
    void update();

    std::shared_ptr<widget::image_box_t> image;
    float base_scale = 0.25f;
    D3DXVECTOR3 position;
    double time = 0.0;
};

// Pops a picture of the image table at the cell with motion record 0 (marks, numbers).
void pop_picture(implement_t& presentation, std::int32_t x, std::int32_t z, std::int32_t picture);
// The picture of a number pop: 1015 + ((id >> 20) & 15).
std::int32_t pop_number_picture(std::int32_t id);
// Pops the figure of an actor record ('M' or 'S' only) at the cell with motion record 3.
void pop_figure(implement_t& presentation, std::int32_t actor_record, std::int32_t x, std::int32_t z);

}  // namespace rothmel::Interface
