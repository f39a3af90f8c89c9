// The device state the menus draw under, as two guards: the menus' 2D state (blending, no depth
// writes, no stencil, wrapping point or linear sampling, nothing bound) and a clip rectangle
// (scissor, or the viewport on devices without a scissor test). Both give everything back at
// their end.
#pragma once
#include <cstdint>

#include "ui/device_guards.h"

namespace rothmel::menu2 {

// File textures load at full size while menus draw; the divisor comes back at the end (a saved 0
// as 1, the smallest divisor that means anything).
class scoped_full_size_textures_t {
public:
    scoped_full_size_textures_t();
    ~scoped_full_size_textures_t();
    scoped_full_size_textures_t(const scoped_full_size_textures_t&) = delete;
    scoped_full_size_textures_t& operator=(const scoped_full_size_textures_t&) = delete;

private:
    std::int32_t saved_;
};

class Menu2DStateGuard {
public:
    explicit Menu2DStateGuard(bool linearFiltering);

private:
    scoped_full_size_textures_t divisor_;
    scoped_cull_mode_t cull_{D3DCULL_CCW};
    scoped_lighting_off_t lighting_;
    scoped_z_enable_t depth_{1};
    scoped_z_write_off_t depthWrites_;
    scoped_z_func_t depthFunction_{D3DCMP_ALWAYS};
    scoped_src_blend_alpha_t sourceBlend_;
    scoped_dest_blend_t destinationBlend_{D3DBLEND_INVSRCALPHA};
    scoped_blend_op_add_t blendOperation_;
    scoped_alpha_blend_on_t alphaBlend_;
    scoped_alpha_test_t alphaTest_{0};
    scoped_alpha_func_t alphaFunction_{D3DCMP_GREATEREQUAL};
    scoped_alpha_ref_t alphaReference_{0};
    scoped_scissor_test_t scissor_{0};
    scoped_stencil_enable_t stencil_{0};
    scoped_stencil_ref_t stencilReference_{0};
    scoped_stencil_mask_all_t stencilMask_;
    scoped_stencil_write_mask_all_t stencilWriteMask_;
    scoped_stencil_func_always_t stencilFunction_;
    scoped_stencil_fail_keep_t stencilFail_;
    scoped_stencil_z_fail_t stencilDepthFail_{D3DSTENCILOP_KEEP};
    scoped_stencil_pass_keep_t stencilPass_;
    scoped_address_u_t addressU_{D3DTADDRESS_WRAP};
    scoped_address_v_t addressV_{D3DTADDRESS_WRAP};
    scoped_filter_t filter_;
    scoped_stream_source_t stream_{nullptr, 0, 0};
    device_state::index_buffer_guard_t indices_{device_state::no_key{}, nullptr};
    device_state::stage_texture_guard_t texture_{0u};
    device_state::fvf_guard_t fvf_{device_state::no_key{}};
};

// Clips drawing to a rectangle; it may be moved to another rectangle while it lives.
class MenuClipGuard {
public:
    explicit MenuClipGuard(const RECT& rect);
    ~MenuClipGuard();
    MenuClipGuard(const MenuClipGuard&) = delete;
    MenuClipGuard& operator=(const MenuClipGuard&) = delete;

    void Retarget(const RECT& rect);

private:
    IDirect3DDevice9* device_;
    bool scissor_;
    bool rect_saved_ = false;
    bool enable_saved_ = false;
    bool viewport_saved_ = false;
    RECT saved_rect_{};
    std::uint32_t saved_enable_ = 0;
    D3DVIEWPORT9 saved_viewport_{};
};

}  // namespace rothmel::menu2
