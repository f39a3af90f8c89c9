// The scene's linear vertex fog as the device holds it, for bodies that fade into it themselves
// because the device cannot fog what they draw (screen-space vertices).
#pragma once
#include <cstdint>

namespace rothmel::puppet {

struct scene_fog_t {
    bool linear = false;  // fog on, linear per vertex, and starting before it ends
    float start = 0.0f;
    float end = 0.0f;
    std::uint32_t colour = 0;

    // 1 where the fog starts, 0 where it ends (beyond both unclamped).
    float share_at(float distance) const { return (end - distance) / (end - start); }
};

// Read from the device's render states; no fog without a device.
scene_fog_t read_scene_fog();
// An alpha byte faded by the share of it that shows, never raised.
std::uint32_t faded_alpha(std::uint32_t alpha, float share);
// The alpha of the fog colour laid over a body's opaque texels: what the fog hides of them.
std::uint32_t fog_tint_alpha(std::uint32_t fog_alpha, float share, std::uint32_t body_alpha);

}  // namespace rothmel::puppet
