/*
 * Builds the MP, TP and floor panels from image and text widgets and keeps their numbers in step
 * with the game's values. A setter clamps its input and hands it to a rolling counter; advance
 * steps that counter on advancing frames and rewrites the number when the step returns true.
 * Setters leave the widgets alone, so the MP pips follow a new value after refresh has run.
 * Constructors call enter_core last, once the widgets that advance uses exist.
 */
#include "presentation/hud/value_drawers.h"

#include <algorithm>
#include <cmath>

#include "framework/frame.h"
#include "presentation/hud/hud_object.h"
#include "presentation/hud/hud_widgets.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kEmptyPip = 1003;
constexpr std::int32_t kFullPip = 1004;
constexpr double kFlashSeconds = 0.75;

// Negative values become 0 before the cast, since -1 cast directly would read 4294967295.
std::uint32_t as_number(std::int32_t value)
{
    return static_cast<std::uint32_t>(std::max(value, 0));
}

// A pip that grows and fades out on the MP panel, then removes itself.
class flasher_t final : public advancer::node_t, public suicider::node_t {
public:
    flasher_t(const pre_shared::self_t<flasher_t>& self, core::core_t& core, widgets_drawer_t& panel,
              const D3DXVECTOR2& at)
        : image_(panel.add(make_image_widget(kFullPip, at, 1.0, 1.0f)))
    {
        enter_core(core, self);
    }

    void advance(core::frame_t& frame) override
    {
        // A frame that is not advancing adds no time, so the flash holds its size and opacity.
        if (!frame.advancing)
            return;
        elapsed_ += frame.delta;
        if (elapsed_ >= kFlashSeconds) {
            suicide();
            return;
        }
        // The root makes the change fast at first: at 0.1875 s, a quarter of the time, u is 0.5,
        // the scale 2.5 and the alpha 0.5. The return above keeps u below 1.
        const double u = std::sqrt(elapsed_ / kFlashSeconds);
        const auto scale = static_cast<float>(1.0 + 3.0 * u);
        image_->set_scale(scale, scale).set_alpha(1.0 - u);
    }

private:
    std::shared_ptr<widget::image_box_t> image_;
    double elapsed_ = 0.0;
};

}  // namespace

D3DXVECTOR2 mp_pip_position(std::int32_t index)
{
    // Even indexes take the upper row, odd ones the lower. The division comes first and drops the
    // remainder: index 3 gives 22 + 109 + 11 = 142 across and 21 down.
    const std::int32_t row = index % 2;
    return D3DXVECTOR2(static_cast<float>(index / 2 * 22 + 109 + row * 11), static_cast<float>(row * 12 + 9));
}

mp_drawer_t::mp_drawer_t(const pre_shared::self_t<mp_drawer_t>& self, core::core_t& core, std::int32_t value,
                         std::int32_t maximum_value, bool build_now)
    : widgets_drawer_t(kMpPanelOrder, D3DXVECTOR2(280.0f, 10.0f))
{
    frame_image = add(make_image_widget(1101, D3DXVECTOR2(0.0f, 0.0f), 1.0, 1.0f));
    number = add(make_image_text(11, D3DXVECTOR2(82.0f, 23.0f), 1.0, 1.0f));
    number->set_align(0, 1);
    set_mp(value, maximum_value, true);
    if (build_now) {
        number->set_number(as_number(mp.shown_integer()));
        refresh();
    }
    enter_core(core, self);
}

bool mp_drawer_t::set_mp(std::int32_t value, std::int32_t maximum_value, bool immediate)
{
    // The maximum is raised to 0 first because std::clamp needs its low bound not above its high
    // one. 7 of 5 is stored as 5 of 5, and 3 of -2 as 0 of 0.
    const std::int32_t m = std::max(maximum_value, 0);
    const std::int32_t v = std::clamp(value, 0, m);
    const bool changed = v != current || m != maximum;
    current = v;
    maximum = m;
    mp.set(v, immediate);
    return changed;
}

void mp_drawer_t::refresh()
{
    frame_image->set_alpha(1.0);
    // Clearing the vector alone would leave the old images among the panel's children.
    for (const auto& pip : pips)
        children.remove(pip.get());
    pips.clear();
    // With 3 of 25 MP this makes 20 pips, the first three full.
    for (std::int32_t i = 0; i < std::min(maximum, kMostMpPips); ++i)
        pips.push_back(add(make_image_widget(i < current ? kFullPip : kEmptyPip, mp_pip_position(i), loss, 1.0f)));
    number->set_alpha(loss);
}

// Changes opacity only and keeps the pips, where refresh makes them anew.
void mp_drawer_t::update_loss()
{
    for (const auto& pip : pips)
        pip->set_alpha(loss);
    number->set_alpha(loss);
}

void mp_drawer_t::mp_flash(const D3DXVECTOR2& at, core::core_t& core)
{
    make_pre_shared<flasher_t>(core, *this, at);
}

void mp_drawer_t::advance(core::frame_t& frame)
{
    if (frame.advancing && mp.step(frame.delta))
        number->set_number(as_number(mp.shown_integer()));
}

tp_drawer_t::tp_drawer_t(const pre_shared::self_t<tp_drawer_t>& self, core::core_t& core, std::int32_t value,
                         std::int32_t maximum_value, bool build_now)
    : widgets_drawer_t(kPanelOrder, D3DXVECTOR2(1280.0f, 10.0f))
{
    frame_image = add(make_image_widget(1103, D3DXVECTOR2(0.0f, 0.0f), 1.0, 1.0f));
    number = add(make_image_text(5, D3DXVECTOR2(-38.0f, 24.0f), 1.0, 1.0f));
    number->set_align(1, 1);
    tp.set(std::clamp(value, 0, std::max(maximum_value, 0)), false);
    if (build_now) {
        number->set_number(as_number(tp.shown_integer()));
        refresh();
    }
    enter_core(core, self);
}

bool tp_drawer_t::set_tp(std::int32_t value, std::int32_t maximum_value)
{
    // std::clamp would be undefined for a maximum below 0. Here 5 with maximum -1 gives -1, which
    // as_number draws as 0.
    const std::int32_t v = value > maximum_value ? maximum_value : std::max(value, 0);
    const bool changed = v != tp.target;
    tp.set(v, false);
    return changed;
}

void tp_drawer_t::refresh()
{
    frame_image->set_alpha(1.0);
    number->set_alpha(loss);
}

void tp_drawer_t::advance(core::frame_t& frame)
{
    if (frame.advancing && tp.step(frame.delta))
        number->set_number(as_number(tp.shown_integer()));
}

floor_drawer_t::floor_drawer_t(const pre_shared::self_t<floor_drawer_t>& self, core::core_t& core,
                               std::int32_t floor_number, bool build_now)
    : widgets_drawer_t(kPanelOrder, D3DXVECTOR2(1280.0f, 50.0f)), floor(std::max(floor_number, 1))
{
    frame_image = add(make_image_widget(1105, D3DXVECTOR2(0.0f, 0.0f), 1.0, 1.0f));
    number = add(make_image_text(6, D3DXVECTOR2(-38.0f, 24.0f), 1.0, 1.0f));
    number->set_align(1, 1);
    if (build_now) {
        frame_image->set_alpha(1.0);
        number->set_number(as_number(floor)).set_alpha(1.0);
    }
    enter_core(core, self);
}

}  // namespace rothmel::Interface
