/*
 * Holds the one link record, built on first use, and reports the size to draw at, taken from the
 * present parameters while a device exists.
 */
#include "framework/graphics_link.h"

#include "app/main_window.h"

namespace rothmel::framework {

graphics_link_t& GraphicsLink()
{
    static graphics_link_t link;
    return link;
}

std::pair<std::uint32_t, std::uint32_t> BackBufferSize()
{
    if (D3D_Device() != nullptr) {
        const D3DPRESENT_PARAMETERS& params = d3dApplication->presentParams;
        return {params.BackBufferWidth, params.BackBufferHeight};
    }
    return {static_cast<std::uint32_t>(screenWidth), static_cast<std::uint32_t>(screenHeight)};
}

}  // namespace rothmel::framework
