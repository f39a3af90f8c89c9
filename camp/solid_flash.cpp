/*
 * Keeps an object on the top-level drawer list for exactly its own lifetime, and builds on that a
 * full-screen colour that fades linearly. Advancing adds the frame's time and ends the flash at
 * its duration; drawing works out the alpha afresh from the time elapsed.
 */
#include "camp/solid_flash.h"

#include <algorithm>

#include "app/frame_step.h"
#include "camp/camp_scene.h"
#include "framework/frame.h"
#include "framework/render_states.h"
#include "graphics/device/d3d_application.h"

namespace rothmel::camp {

has_toplevel_draw_t::has_toplevel_draw_t() { RegisterToplevelDraw(0, this, &has_toplevel_draw_t::draw_entry); }

has_toplevel_draw_t::~has_toplevel_draw_t() { UnregisterToplevelDraw(this, &has_toplevel_draw_t::draw_entry); }

// The pointer must come back as the type it was registered with: in a class with several bases
// this part need not start at the object's own address.
void has_toplevel_draw_t::draw_entry(void* self) { static_cast<has_toplevel_draw_t*>(self)->toplevel_draw(); }

void solid_flash_t::advance(core::frame_t& frame)
{
    elapsed += frame.delta;
    if (elapsed >= duration) suicide();
}

std::uint32_t solid_flash_t::current_alpha() const
{
    // With 0.125 of 0.5 seconds gone, 0.75 is left and alpha 255 becomes 191. A zero duration
    // gives 0 instead of dividing by it.
    const double left = duration > 0.0 ? 1.0 - elapsed / duration : 0.0;
    const double alpha = static_cast<double>(colour >> 24) * left;
    return static_cast<std::uint32_t>(std::clamp(static_cast<std::int32_t>(alpha), 0, 255));
}

void solid_flash_t::toplevel_draw()
{
    const auto [width, height] = D3D_BackBufferSize();
    const float rect[4] = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    DeviceStateSaver saved;
    SaveDeviceStates(saved);
    D3D_ColorFill(rect, (colour & 0x00ffffffu) | (current_alpha() << 24));
}

std::shared_ptr<solid_flash_t> make_solid_flash(system_t& system)
{
    auto flash = std::make_shared<solid_flash_t>();
    system.advancers.add(std::shared_ptr<advancer::node_t>(flash));
    system.keeper.adopt(flash);
    return flash;
}

}  // namespace rothmel::camp
