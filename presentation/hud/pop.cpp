/*
 * Plays short pop-ups that are fixed to a floor cell but drawn on the screen. The look functions
 * are pure: they turn a time into offset, scale and alpha, and the pop objects add up frame time,
 * apply the look and end themselves. pop_any_t draws through shape_t, so one motion serves both
 * table pictures and actor figures, with shape_ex converting units for the latter. The cell is
 * projected again on every update, so a pop stays over its cell when the camera moves.
 */
#include "presentation/hud/pop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core.h"
#include "presentation/hud/hud_object.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/screen_point.h"
#include "sound/sound_cache.h"
#include "ui/image_box.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kExclamationPicture = 1011;
constexpr std::int32_t kMarkPicture = 1014;
constexpr std::int32_t kFirstNumberPicture = 1015;
constexpr std::int32_t kItemPictureBit = 0x200000;
constexpr std::int32_t kFigureSizeId = 82;
constexpr double kExclamationLife = 1.0;
// Stands for "leave the scale alone" in a look; it equals nothing, itself included, so it has to
// be tested with isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

D3DXVECTOR3 cell_position(const implement_t& presentation, std::int32_t x, std::int32_t z)
{
    return {presentation.floor.cell_to_world_x(x), 0.0f, presentation.floor.cell_to_world_z(z)};
}

D3DXVECTOR2 logical_point(const D3DXVECTOR3& position)
{
    const D3DXVECTOR3 window = project_to_window(position);
    return window_to_logical(window.x, window.y);
}

// A length of zero counts as finished, which avoids a division by zero. The result is not limited
// and passes 1 once t exceeds the length, so callers clamp it.
double ramp(double t, double length) { return length == 0.0 ? 1.0 : t / length; }

}  // namespace

// The records are static because each pop keeps a pointer to its record for its whole life.
const std::array<pop_motion_t, 5>& pop_motions()
{
    static const std::array<pop_motion_t, 5> motions{{
        {0.5, 2.17, 2.5, 1.4, -75.0f, -75.0f, 0.6, 0.25f, 1.0f},
        {0.5, 0.92, 1.25, 0.9, -75.0f, -75.0f, 0.6, 0.25f, 1.0f},
        {0.0, 0.37, 0.7, 0.4, -75.0f, -75.0f, 0.6, 0.66f, 0.66f},
        {0.5, 2.17, 2.5, 1.4, -75.0f, -100.0f, 0.6, 0.25f, 1.0f},
        {0.5, 2.17, 2.5, 1.4, -40.0f, -100.0f, 0.6, 0.25f, 1.0f},
    }};
    return motions;
}

const pop_motion_t& item_pop_motion(std::int32_t kind)
{
    // Any other kind, negative ones included, is replaced by 1 before it can become an index.
    const bool own = kind == 0 || kind == 2 || kind == 3 || kind == 4;
    return pop_motions()[static_cast<std::size_t>(own ? kind : 1)];
}

// The fifth root makes a movement start fast and settle slowly. With record 0, y starts at -75, is
// already about -140 at 0.7 s and stops at -150 from 1.4 s on; negative is up the screen.
pop_look_t pop_look(const pop_motion_t& m, double t)
{
    pop_look_t look{};
    const double r = std::clamp(ramp(t, m.rise_time), 0.0, 1.0);
    look.y = m.y_offset + static_cast<float>(std::pow(r, 0.2)) * m.rise;
    look.scale = kNaN;
    if (m.scale_from != m.scale_to) {
        // The root is taken of the scale itself, so record 0 starts at 0.25^0.2, about 0.76, and
        // not at 0.25. The clamp holds the end value after scale_time.
        const double v = m.scale_from + (m.scale_to - m.scale_from) * ramp(t, m.scale_time);
        const double low = std::min(m.scale_from, m.scale_to), high = std::max(m.scale_from, m.scale_to);
        look.scale = static_cast<float>(std::pow(std::clamp(v, low, high), 0.2));
    }
    // Record 2 has fade_in_end 0, so for t from 0 on this branch is skipped and nothing is divided
    // by zero. The fade out is linear: record 0 is at alpha 0.5 at 2.335 s, halfway from 2.17 to
    // 2.5.
    if (t < m.fade_in_end)
        look.alpha = std::pow(t / m.fade_in_end, 0.2);
    else if (t < m.fade_out_start)
        look.alpha = 1.0;
    else
        look.alpha = m.end == m.fade_out_start ? 0.0 : 1.0 - (t - m.fade_out_start) / (m.end - m.fade_out_start);
    return look;
}

// The height grows from 5% to full in 0.15 s, dips to 95% at 0.25 s and is full again at 0.35 s,
// where the clamp holds it; at 0.2 s it is 0.975. Alpha takes 0.1 s at each end of the one-second
// life.
exclamation_look_t exclamation_look(double t)
{
    double alpha = 1.0;
    if (t < 0.1)
        alpha = t / 0.1;
    else if (t > 0.9)
        alpha = 1.0 - (t - 0.9) / 0.1;
    double squash = 0.0;
    if (t < 0.15)
        squash = std::clamp(0.05 + t / 0.15 * 0.95, 0.05, 1.0);
    else if (t < 0.25)
        squash = std::clamp(1.0 - (t - 0.15) / 0.1 * 0.05, 0.95, 1.0);
    else
        squash = std::clamp(0.95 + (t - 0.25) / 0.1 * 0.05, 0.95, 1.0);
    return {std::clamp(alpha, 0.0, 1.0), squash};
}

image_shape_t::image_shape_t(core::core_t& core, std::int32_t picture)
    : box(std::make_shared<widget::image_box_t>(picture, 0.0f, 0.0f, 1.0f, 1.0))
{
    box->set_order(kPopDrawOrder, 1.0f);
    box->set_round(false);
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(box));
}

void image_shape_t::set_position(float x, float y) { box->set_position(x, y); }

void image_shape_t::set_scale(float s) { box->set_scale(s, s); }

void image_shape_t::set_alpha(double a) { box->set_alpha(a); }

// Pops give logical coordinates while the inner shape wants window pixels. With a pixel scale of
// 1.5 and an origin of 100, x 200 becomes 400. The placement is read on each call, so it follows a
// resized window.
void shape_ex::set_position(float x, float y)
{
    const screen_placement_t screen = screen_placement();
    inner->set_position(screen.pixel_scale * x + screen.origin_x, screen.pixel_scale * y + screen.origin_y);
}

void shape_ex::set_scale(float s) { inner->set_scale(s * base_scale); }

void shape_ex::set_alpha(double a) { inner->set_alpha(a); }

pop_any_t::pop_any_t(const pre_shared::self_t<pop_any_t>& self, implement_t& presentation, std::int32_t x,
                     std::int32_t z, const pop_motion_t& motion, std::shared_ptr<shape_t> shape)
    : enable_pre_shared_from_this<pop_any_t>(self),
      position(cell_position(presentation, x, z)),
      motion(&motion),
      shape(std::move(shape))
{
    // A constant scale is set once here, without the root, because pop_look then returns NaN and
    // update leaves it alone. The parameter shape has been moved from, so the member must be named
    // through this.
    if (motion.scale_from == motion.scale_to)
        this->shape->set_scale(motion.scale_to);
    enter_core(presentation.core, self);
    // Places the shape and sets its starting alpha before the first frame can draw it.
    update();
}

void pop_any_t::advance(core::frame_t& frame)
{
    const step_time_t t = step_time(frame);
    if (t.runs && t.dt > 0.0)
        step(t.dt);
}

// The step that reaches the end applies no look; it only removes the pop.
void pop_any_t::step(double dt)
{
    time += dt;
    if (time < motion->end)
        update();
    else
        suicide();
}

void pop_any_t::update()
{
    const D3DXVECTOR2 at = logical_point(position);
    const pop_look_t look = pop_look(*motion, time);
    shape->set_position(at.x, at.y + look.y);
    if (!std::isnan(look.scale))
        shape->set_scale(look.scale);
    shape->set_alpha(look.alpha);
}

pop_exclamation_t::pop_exclamation_t(const pre_shared::self_t<pop_exclamation_t>& self, implement_t& presentation,
                                     std::int32_t x, std::int32_t z)
    : enable_pre_shared_from_this<pop_exclamation_t>(self),
      image(std::make_shared<widget::image_box_t>(kExclamationPicture, 0.0f, 0.0f, 0.25f, 1.0)),
      position(cell_position(presentation, x, z))
{
    image->set_order(kExclamationDrawOrder, 1.0f);
    presentation.core.draw_nodes.add(std::shared_ptr<draw::node_t>(image));
    enter_core(presentation.core, self);
}

// Unlike pop_any_t, a running step of zero length is passed on too and places the mark again.
void pop_exclamation_t::advance(core::frame_t& frame)
{
    const step_time_t t = step_time(frame);
    if (t.runs)
        step(t.dt);
}

void pop_exclamation_t::step(double dt)
{
    time += dt;
    if (time < kExclamationLife) {
        update();
        return;
    }
    // The image is released first, so update must not be called after this point.
    image.reset();
    suicide();
}

void pop_exclamation_t::update()
{
    const D3DXVECTOR2 at = logical_point(position);
    const exclamation_look_t look = exclamation_look(time);
    image->set_position(at.x, at.y - 100.0f);
    image->set_alpha(look.alpha);
    // Only the height is squashed; the width stays at the base scale. At time 0 the height scale
    // is 0.25 * 0.05 = 0.0125.
    image->set_scale(base_scale, static_cast<float>(base_scale * look.squash));
}

// Takes bits 20 to 23 of the id, so the pictures run from 1015 to 1030; id 0x300000 gives 1018.
std::int32_t pop_number_picture(std::int32_t id) { return kFirstNumberPicture + ((id >> 20) & 15); }

void pop_picture(implement_t& presentation, std::int32_t x, std::int32_t z, std::int32_t picture)
{
    // The returned pointer is dropped: from here on the pop lives through the core it entered in
    // its constructor.
    make_pre_shared<pop_any_t>(presentation, x, z, pop_motions()[0],
                               std::make_shared<image_shape_t>(presentation.core, picture));
}

void pop_figure(implement_t& presentation, std::int32_t actor_record, std::int32_t x, std::int32_t z)
{
    const actorinf_t* record = find_actor_record(actor_record);
    if (record == nullptr)
        return;
    std::shared_ptr<shape_t> inner = make_screen_shape(*record, presentation.core, presentation.layer);
    if (!inner)
        return;
    // Not every shape has to be a draw node. One that is moves to the pop's draw order but keeps
    // its own depth.
    if (auto* node = dynamic_cast<draw::node_t*>(inner.get()))
        node->set_order(kPopDrawOrder, node->depth);
    const float k = static_cast<float>(presentation.tuning_value(kFigureSizeId, 0.5));
    // The pixel scale is part of the base because the inner shape is sized in window pixels. It is
    // worked out once, here, for the whole life of the pop.
    const float base = record->scale * record->scale_factor * screen_placement().pixel_scale * k;
    make_pre_shared<pop_any_t>(presentation, x, z, pop_motions()[3], std::make_shared<shape_ex>(std::move(inner), base));
}

void cockpit_t::pop_item(std::int32_t item, std::int32_t x, std::int32_t z, std::int32_t kind)
{
    const info::unitinf_t* record = find_unitinf(item);
    if (record == nullptr)
        return;
    // The record's picture is its shape number; picture 0 stays 0.
    const std::int32_t picture = record->race_id == 0 ? 0 : record->race_id | kItemPictureBit;
    // A picture number of 5 arrives here as 0x200005. The kind selects only the motion, not the
    // picture.
    make_pre_shared<pop_any_t>(*owner, x, z, item_pop_motion(kind), std::make_shared<image_shape_t>(*core, picture));
}

void cockpit_t::pop_exclamation(std::int32_t x, std::int32_t z)
{
    const std::shared_ptr<pop_exclamation_t> pop = make_pre_shared<pop_exclamation_t>(*owner, x, z);
    // The constructor applies no look, so without this call the mark could be drawn unplaced until
    // its first step.
    pop->update();
    sound::play_system_se(u"sc701", 1.0f, 0.0f, nullptr);
}

}  // namespace rothmel::Interface
