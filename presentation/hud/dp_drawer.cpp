/*
 * Shows DP as three stacked bars of three segments each, with a percentage. set_dp() limits the
 * value and gives it to the rolling counter; advance() steps that counter, and refresh() lays out
 * the bars again when it reports a change. show() and hide() use the base class's slide, and a
 * finished hide removes the panel.
 */
#include "presentation/hud/dp_drawer.h"

#include <algorithm>

#include "framework/frame.h"
#include "presentation/hud/hud_object.h"
#include "presentation/hud/hud_widgets.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::Interface {
namespace {

constexpr std::uint32_t kPercentBaseId = 42;
constexpr D3DXVECTOR2 kBarsBase{65.0f, 16.0f};

struct layer_place_t {
    D3DXVECTOR2 offset;
    float scale;
};

// Where each layer stands for the fullest layer k: the full ones behind, smaller and shifted.
constexpr layer_place_t kLayerPlaces[3][3] = {
    {{{0, 0}, 1.0f}, {{0, 0}, 1.0f}, {{0, 0}, 1.0f}},
    {{{13, 4}, 0.9f}, {{-1, -2}, 1.0f}, {{0, 0}, 1.0f}},
    {{{26, 6}, 0.8f}, {{12, 1}, 0.9f}, {{-2, -5}, 1.0f}},
};

}  // namespace

// per_bar is computed from the member maximum, which is declared before it and so is already
// limited to 0 or more. A maximum of 100 gives bars of 33; the lower bound of 1 keeps the later
// divisions valid.
dp_drawer_t::dp_drawer_t(const pre_shared::self_t<dp_drawer_t>& self, core::core_t& core, double loss_factor,
                         std::int32_t maximum_dp)
    : movable_widgets_drawer_t(kHiddenAt),
      maximum(std::max(maximum_dp, 0)),
      per_bar(std::max(maximum / 3, 1)),
      percent_base(config::tuning_int(kPercentBaseId, 100))
{
    loss = loss_factor;
    if (percent_base == 0)
        percent_base = 100;
    frame_image = add(make_image_widget(1107, D3DXVECTOR2(0.0f, 0.0f), 1.0, 1.0f));
    for (std::int32_t l = 0; l < 3; ++l) {
        layer_t& layer = layers[l];
        layer.image = add(make_image_widget(1202, kBarsBase, 1.0, 1.0f));
        for (std::int32_t j = 0; j < 3; ++j) {
            const std::int32_t w = 3 * l + j;
            auto segment = std::make_shared<widget::image_gauge_t>(1203 + w, widget::kRight, kBarsBase.x,
                                                                    kBarsBase.y, 1.0f, 1.0);
            // Multiplying before dividing makes neighbouring segments share their bound: with
            // per_bar 100 the first bar splits at 33 and 66 and ends at exactly 100.
            segment->set_range(per_bar * w / 3, per_bar * (w + 1) / 3);
            layer.segments[j] = add(segment);
        }
    }
    percentage = add(make_image_text(2, D3DXVECTOR2(100.0f, 10.0f), 1.0, 0.8f));
    percentage->set_align(1, 1).show_trailing_glyph();
    enter_core(core, self);
}

void dp_drawer_t::set_dp(std::int32_t value, bool immediate)
{
    if (dp.set(std::clamp(value, 0, maximum), immediate))
        refresh();
}

void dp_drawer_t::refresh()
{
    const std::int32_t v = dp.shown_integer();
    // The 1 taken off keeps an exactly full bar in its own layer: with per_bar 100, 100 gives
    // layer 0 and 101 gives layer 1. The clamp also catches the division's remainder: 100 of 100
    // with per_bar 33 would give 3.
    const std::int32_t k = std::clamp((v - 1) / per_bar, 0, 2);
    for (std::int32_t l = 0; l < 3; ++l) {
        const layer_place_t& place = kLayerPlaces[k][l];
        const D3DXVECTOR2 at = kBarsBase + place.offset;
        const double alpha = l > k ? 0.0 : loss;
        layer_t& layer = layers[l];
        if (layer.image)
            layer.image->set_position(at.x, at.y).set_scale(place.scale, place.scale).set_alpha(alpha);
        for (const auto& segment : layer.segments)
            segment->set_value(v).set_position(at.x, at.y).set_scale(place.scale, place.scale).set_alpha(alpha);
    }
    // 64 bits keep the product from overflowing; the division cuts off, so 2 of 3 shows 66.
    const std::int64_t percent = static_cast<std::int64_t>(v) * 100 / percent_base;
    percentage->set_number(static_cast<std::uint32_t>(std::max<std::int64_t>(percent, 0))).set_alpha(loss);
}

void dp_drawer_t::advance(core::frame_t& frame)
{
    if (frame.advancing) {
        // Only a positive timer counts down, so both -1 and 0 leave the panel as it is.
        if (hide_timer > 0.0) {
            hide_timer -= frame.delta;
            if (hide_timer <= 0.0)
                hide(false);
        }
        if (dp.step(frame.delta))
            refresh();
    }
    // Last, because an arriving hide removes the panel here.
    step_slide(frame);
}

void dp_drawer_t::show(bool immediate)
{
    if (!registered())
        return;
    hide_timer = -1.0;
    move_to(kShownAt, immediate, false);
}

void dp_drawer_t::hide(bool immediate)
{
    hide_timer = 0.0;
    if (registered())
        move_to(kHiddenAt, immediate, true);
}

}  // namespace rothmel::Interface
