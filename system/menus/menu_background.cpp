/*
 * Copies the back buffer into a half-size render target and later draws that copy several times
 * over black. Capture fills the texture and the screen size together, and Draw reads them; a
 * failed Capture leaves no texture, and Draw then stops after clearing. Capture has to run while
 * the back buffer still shows the game, before Draw covers it.
 */
#include "system/menus/menu_background.h"

#include <array>
#include <cmath>

#include "app/startup.h"
#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "ui/device_guards.h"

namespace rothmel::sysmenu {
namespace {

constexpr std::uint32_t kPlaneFvf = 0x144;  // position with rhw, diffuse, one texture pair
// The alpha of 0x20 is 32/255, about 12.5 percent. After five blended draws the black beneath
// keeps 0.8745 to the fifth power, about 51 percent, so the picture ends at roughly half
// brightness where the copy's own alpha is full.
constexpr D3DCOLOR kTapColour = 0x20FFFFFFu;
constexpr D3DCOLOR kOpaqueBlack = 0xFF000000u;

struct plane_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
// The size is also the stride given to DrawPrimitiveUP and must match the FVF layout: 16 bytes of
// position, 4 of colour, 8 of texture coordinates.
static_assert(sizeof(plane_vertex_t) == 28);

template <class Com>
struct com_releaser_t {
    void operator()(Com* object) const
    {
        if (object != nullptr) object->Release();
    }
};
template <class Com>
using com_ptr = std::unique_ptr<Com, com_releaser_t<Com>>;

// Two triangles, both clockwise on the screen; the other winding would be culled by the
// D3DCULL_CCW set in Draw.
std::array<plane_vertex_t, 6> Quad(float left, float top, float right, float bottom)
{
    return {{{left, top, 0, 1, kTapColour, 0, 0},
             {right, top, 0, 1, kTapColour, 1, 0},
             {right, bottom, 0, 1, kTapColour, 1, 1},
             {left, top, 0, 1, kTapColour, 0, 0},
             {right, bottom, 0, 1, kTapColour, 1, 1},
             {left, bottom, 0, 1, kTapColour, 0, 1}}};
}

}  // namespace

// The cast cuts the fraction off: a scale of 1 gives 1.875 and so 1, a scale of 2 gives 3.75 and
// so 3. Below about 0.53 the shift is 0 and the five draws coincide.
int BlurOffset(double scale) { return static_cast<int>(1.5 * 1.25 * scale); }

bool menu_background_t::Capture()
{
    // Dropped first, so that every failure below leaves the background empty and not showing an
    // older screen.
    texture_.reset();
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) return false;
    IDirect3DSurface9* rawBack = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &rawBack))) return false;
    // GetBackBuffer adds a reference; the owner releases it on each way out.
    const com_ptr<IDirect3DSurface9> back(rawBack);
    D3DSURFACE_DESC desc{};
    // A side below 2 would be halved to 0.
    if (FAILED(back->GetDesc(&desc)) || desc.Width < 2 || desc.Height < 2) return false;

    std::shared_ptr<D3DTexture> made(new D3DTexture(), smart_ptr::releaser_t{});
    if (FAILED(made->Create(desc.Width / 2, desc.Height / 2, D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT)) ||
        made->Texture2D() == nullptr)
        return false;
    IDirect3DSurface9* rawLevel = nullptr;
    if (FAILED(made->Texture2D()->GetSurfaceLevel(0, &rawLevel))) return false;
    const com_ptr<IDirect3DSurface9> level(rawLevel);
    if (FAILED(device->StretchRect(back.get(), nullptr, level.get(), nullptr, D3DTEXF_LINEAR))) {
        DebugPrintf("System menu BG: the screen could not be copied");
        return false;
    }
    D3D_SetName(made.get(), u"System menu BG");
    texture_ = std::move(made);
    // The full screen size is kept, not the texture's, since Draw stretches the half-size copy
    // back over the whole screen.
    width_ = static_cast<float>(desc.Width);
    height_ = static_cast<float>(desc.Height);
    return true;
}

void menu_background_t::Draw() const
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) return;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaqueBlack, 1.0f, 0);
    if (!texture_ || texture_->Texture2D() == nullptr) return;

    // These guards are named locals so that they live to the end of the function and cover all
    // five draws.
    menu2::scoped_filter_t filter(D3DTEXF_LINEAR);
    menu2::scoped_address_u_t addressU(D3DTADDRESS_WRAP);
    menu2::scoped_address_v_t addressV(D3DTADDRESS_WRAP);
    menu2::scoped_cull_mode_t cull(D3DCULL_CCW);
    menu2::scoped_lighting_off_t lighting;
    menu2::scoped_z_enable_t zEnable(1);
    menu2::scoped_z_write_off_t zWrite;
    menu2::scoped_z_func_t zFunc(D3DCMP_ALWAYS);
    menu2::scoped_stencil_enable_t stencil(0);
    menu2::scoped_src_blend_alpha_t srcBlend;
    menu2::scoped_dest_blend_t destBlend(D3DBLEND_INVSRCALPHA);
    menu2::scoped_blend_op_add_t blendOp;
    menu2::scoped_alpha_blend_on_t alphaBlend;
    menu2::scoped_alpha_test_t alphaTest(0);
    menu2::scoped_fvf_t fvf(kPlaneFvf);
    menu2::scoped_texture_t texture(texture_->Texture2D());
    // The copies fade through their vertex alpha, whatever stage states the last draw left.
    using stage_guard_t = device_state::stage_state_guard_t;
    const stage_guard_t colourOp({0, D3DTSS_COLOROP}, D3DTOP_MODULATE);
    const stage_guard_t colourTexture({0, D3DTSS_COLORARG1}, D3DTA_TEXTURE);
    const stage_guard_t colourDiffuse({0, D3DTSS_COLORARG2}, D3DTA_DIFFUSE);
    const stage_guard_t alphaOp({0, D3DTSS_ALPHAOP}, D3DTOP_MODULATE);
    const stage_guard_t alphaTexture({0, D3DTSS_ALPHAARG1}, D3DTA_TEXTURE);
    const stage_guard_t alphaDiffuse({0, D3DTSS_ALPHAARG2}, D3DTA_DIFFUSE);

    // Pixel centres: the plane's corners lie half a pixel up and left.
    const float d = static_cast<float>(BlurOffset(uiScale));
    const std::array<std::array<float, 2>, 5> shifts{{{0, 0}, {0, -d}, {0, d}, {-d, 0}, {d, 0}}};
    for (const auto& shift : shifts) {
        // With a shift of 1 on a screen 1280 wide, the left copy runs from -1.5 to 1278.5.
        const auto quad = Quad(shift[0] - 0.5f, shift[1] - 0.5f, width_ + shift[0] - 0.5f, height_ + shift[1] - 0.5f);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), sizeof(plane_vertex_t));
    }
}

}  // namespace rothmel::sysmenu
