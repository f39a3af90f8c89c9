// The record every render node receives for each render layer of a 3D scene.
#pragma once
#include <cstdint>

namespace rothmel {

struct camera_view_t;

namespace render {

struct param_t {
    const camera_view_t* view = nullptr;  // the camera snapshot's view part
    std::int32_t layer = 0;               // render layer 0-7
    std::int32_t pass = 0;                // the layer's render pass number
    bool fog = false;                     // vertex fog is on in this render
    bool reserved = false;
};

}  // namespace render
}  // namespace rothmel
