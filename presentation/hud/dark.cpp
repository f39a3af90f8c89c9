/*
 * Darkens the field through a fade-in, a hold and a fade-out, writing the level into the camera
 * block's working setting. advance() hands the frame's time to step(), which derives current from
 * time and target and calls apply(). Clearing active starts the fade-out; state 3 then removes the
 * node, and on_suicide() restores the field.
 */
#include "presentation/hud/dark.h"

#include <algorithm>
#include <cstring>

#include "framework/camera.h"
#include "presentation/hud/hud_object.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {
namespace {

constexpr double kFadeIn = 0.75;
constexpr double kFadeOut = 1.5;
constexpr std::int32_t kLightSlots = 8;

bool same_light(const D3DLIGHT9& a, const D3DLIGHT9& b) { return std::memcmp(&a, &b, sizeof(D3DLIGHT9)) == 0; }

}  // namespace

std::uint32_t darken_channel(std::uint32_t channel, double current)
{
    // The added 0.5 turns truncation into rounding: channel 101 at current 0.5 gives 51.0, so 51.
    // A current above 1 makes the product negative and the clamp brings it back to 0.
    const double scaled = (1.0 - current) * static_cast<double>(channel) + 0.5;
    return static_cast<std::uint32_t>(std::clamp(static_cast<std::int32_t>(scaled), 0, 255));
}

std::uint32_t darken_colour(std::uint32_t colour, double current)
{
    std::uint32_t result = colour & 0xFF000000u;
    for (const int shift : {16, 8, 0})
        result |= darken_channel((colour >> shift) & 0xFFu, current) << shift;
    return result;
}

dark_t::dark_t(const pre_shared::self_t<dark_t>& self, implement_t& presentation, double darkness)
    : enable_pre_shared_from_this<dark_t>(self), presentation(presentation), target(darkness)
{
    light.Type = D3DLIGHT_DIRECTIONAL;
    enter_core(presentation.core, self);
}

void dark_t::advance(core::frame_t& frame)
{
    const step_time_t t = step_time(frame);
    if (t.runs)
        step(t.dt);
}

void dark_t::step(double dt)
{
    time += dt;
    if (state == 0) {
        if (!active) {
            state = 2;
            // time restarts with each change of state, so the fade-out gets its full length
            // however long the fade-in ran.
            time = 0.0;
            fade_out_step();
            return;
        }
        if (time < kFadeIn) {
            current = time / kFadeIn * target;
        } else {
            current = target;
            time = 0.0;
            state = 1;
        }
        apply();
    } else if (state == 1) {
        if (active) {
            apply();
            return;
        }
        time = 0.0;
        state = 2;
        fade_out_step();
    } else if (state == 2) {
        fade_out_step();
    } else {
        suicide();
    }
}

void dark_t::fade_out_step()
{
    if (time < kFadeOut) {
        // With target 0.6 and time 0.5 this gives 0.4.
        current = target * (1.0 - time / kFadeOut);
    } else {
        // The zero level is applied in this step, which already frees the light slot; the removal
        // follows in the next step.
        time = 0.0;
        state = 3;
        current = 0.0;
    }
    apply();
}

void dark_t::on_suicide(bool forced)
{
    // At shutdown the field goes with the core: nothing to give back.
    if (forced) {
        enabled = false;
        return;
    }
    // Zero selects the restoring branch of apply(). enabled may be cleared only after that call,
    // because apply() does nothing without it.
    current = 0.0;
    apply();
    enabled = false;
}

void dark_t::apply()
{
    core::camera_block_t* block = presentation.camera();
    if (!enabled || block == nullptr)
        return;
    SFieldSetting& working = block->current_setting;
    if (current <= 0.0) {
        if (light_slot >= 0 && light_slot < kLightSlots)
            working.lightEnabled[static_cast<std::size_t>(light_slot)] = 0;
        light_slot = -1;
        working.ambientColor = block->field_setting.ambientColor;
        return;
    }
    apply_light(*block);
    // Scales the working colour as it stands, so the darkening compounds from apply to apply
    // until the restore at the end.
    working.ambientColor = darken_colour(working.ambientColor, current);
}

void dark_t::apply_light(core::camera_block_t& block)
{
    // Without a slot the search is repeated at the next apply; until one is found only the ambient
    // colour is darkened.
    if (light_slot < 0)
        light_slot = block.find_free_light();
    if (light_slot < 0)
        return;
    D3DLIGHT9 next = light;
    // The field's main light, from its first slot.
    next.Direction = block.field_setting.lights[0].Direction;
    // A negative colour takes light away: current 0.5 gives -0.5 in each colour channel.
    const auto c = static_cast<float>(-current);
    next.Diffuse = {c, c, c, 0.0f};
    next.Ambient = {c, c, c, 0.0f};
    // The light is sent again only when its level or direction changed, so a steady hold just
    // keeps the slot enabled.
    if (!same_light(next, light)) {
        light = next;
        block.set_light(static_cast<std::uint32_t>(light_slot), light);
    }
    block.current_setting.lightEnabled[static_cast<std::size_t>(light_slot)] = 1;
}

}  // namespace rothmel::Interface
