// The menu toolkit draws in the middle of other drawing; it changes device state only through
// these guards, one type per piece of state, each set for its scope and written back at its end
// when it could be read. A guard whose read failed still sets its value and restores nothing.
// Where every use of a state sets the same value, the guard takes no argument.
#pragma once
#include <cstdint>

#include "graphics/device/state_guards.h"

namespace rothmel::menu2 {

// One render state, set to the caller's value.
template <D3DRENDERSTATETYPE State>
class scoped_render_state_t : public device_state::render_state_guard_t {
public:
    explicit scoped_render_state_t(std::uint32_t value)
        : scoped_t(State, value, device_state::set_when::always)
    {
    }
};

// One render state, always set to the same value.
template <D3DRENDERSTATETYPE State, std::uint32_t Value>
class scoped_fixed_render_state_t : public device_state::render_state_guard_t {
public:
    scoped_fixed_render_state_t() : scoped_t(State, Value, device_state::set_when::always) {}
};

// One state of sampler 0, set to the caller's value.
template <D3DSAMPLERSTATETYPE State>
class scoped_sampler_state_t : public device_state::sampler_state_guard_t {
public:
    explicit scoped_sampler_state_t(std::uint32_t value)
        : scoped_t({0, State}, value, device_state::set_when::always)
    {
    }
};

using scoped_cull_mode_t = scoped_render_state_t<D3DRS_CULLMODE>;
using scoped_lighting_off_t = scoped_fixed_render_state_t<D3DRS_LIGHTING, 0>;
using scoped_z_enable_t = scoped_render_state_t<D3DRS_ZENABLE>;
using scoped_z_write_off_t = scoped_fixed_render_state_t<D3DRS_ZWRITEENABLE, 0>;
using scoped_z_func_t = scoped_render_state_t<D3DRS_ZFUNC>;
using scoped_src_blend_alpha_t = scoped_fixed_render_state_t<D3DRS_SRCBLEND, D3DBLEND_SRCALPHA>;
using scoped_dest_blend_t = scoped_render_state_t<D3DRS_DESTBLEND>;
using scoped_blend_op_add_t = scoped_fixed_render_state_t<D3DRS_BLENDOP, D3DBLENDOP_ADD>;
using scoped_alpha_blend_on_t = scoped_fixed_render_state_t<D3DRS_ALPHABLENDENABLE, 1>;
using scoped_alpha_test_t = scoped_render_state_t<D3DRS_ALPHATESTENABLE>;
using scoped_alpha_ref_t = scoped_render_state_t<D3DRS_ALPHAREF>;
using scoped_alpha_func_t = scoped_render_state_t<D3DRS_ALPHAFUNC>;
using scoped_scissor_test_t = scoped_render_state_t<D3DRS_SCISSORTESTENABLE>;
using scoped_stencil_enable_t = scoped_render_state_t<D3DRS_STENCILENABLE>;
using scoped_stencil_fail_keep_t = scoped_fixed_render_state_t<D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP>;
using scoped_stencil_z_fail_t = scoped_render_state_t<D3DRS_STENCILZFAIL>;
using scoped_stencil_pass_keep_t = scoped_fixed_render_state_t<D3DRS_STENCILPASS, D3DSTENCILOP_KEEP>;
using scoped_stencil_func_always_t = scoped_fixed_render_state_t<D3DRS_STENCILFUNC, D3DCMP_ALWAYS>;
using scoped_stencil_ref_t = scoped_render_state_t<D3DRS_STENCILREF>;
using scoped_stencil_mask_all_t = scoped_fixed_render_state_t<D3DRS_STENCILMASK, 0xFFFFFFFFu>;
using scoped_stencil_write_mask_all_t = scoped_fixed_render_state_t<D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu>;
using scoped_address_u_t = scoped_sampler_state_t<D3DSAMP_ADDRESSU>;
using scoped_address_v_t = scoped_sampler_state_t<D3DSAMP_ADDRESSV>;

// Sampler 0's minification and magnification filters, both set to one filter.
class scoped_filter_t : public device_state::filter_pair_guard_t {
public:
    explicit scoped_filter_t(std::uint32_t filter) : filter_pair_guard_t(filter, device_state::set_when::always) {}
};

// The texture of stage 0; the saved one is held until the guard ends, restored or not.
class scoped_texture_t : public device_state::stage_texture_guard_t {
public:
    explicit scoped_texture_t(IDirect3DBaseTexture9* texture)
        : scoped_t(0u, texture, device_state::set_when::always)
    {
    }
};

// Stream 0's vertex buffer, offset and stride.
class scoped_stream_source_t : public device_state::stream_source_guard_t {
public:
    scoped_stream_source_t(IDirect3DVertexBuffer9* buffer, std::uint32_t offset, std::uint32_t stride)
        : scoped_t(0u, {buffer, offset, stride}, device_state::set_when::always)
    {
    }
};

class scoped_fvf_t : public device_state::fvf_guard_t {
public:
    explicit scoped_fvf_t(std::uint32_t code) : scoped_t(device_state::no_key{}, code, device_state::set_when::always) {}
};

}  // namespace rothmel::menu2
