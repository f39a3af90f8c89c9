// The menu toolkit's named guards on the recording device: each sets its value and brings back the
// old one, a failed read is not restored, nested guards unwind in reverse, and the texture guard
// keeps an empty stage empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/recording_device.h"
#include "ui/device_guards.h"

namespace rothmel::test {
namespace {

// Exercises scoped guards that read a device state when made, set a new value, and write the old
// one back when destroyed. The render state guards run from one table: a test sets the initial
// value, calls run, and looks at the state before and after the guard's scope ends. The same table
// serves the success and the failed-read tests. Nesting, sampler, vertex format and texture guards
// have tests of their own, where the order of calls or the reference count matters.
struct render_case_t {
    const char* name;
    D3DRENDERSTATETYPE state;
    // Must differ from guarded, or a guard that did nothing would pass.
    std::uint32_t initial;
    std::uint32_t guarded;
    std::function<void()> run;  // makes the guard and checks the state inside its scope
};

std::vector<render_case_t> FixedAndCallerKinds(recording_device_t& rec)
{
    // Holds the device by reference, and the rows hold copies of this lambda, so the recorder has
    // to outlive the returned table.
    auto inside = [&rec](D3DRENDERSTATETYPE state, std::uint32_t expected) {
        EXPECT_EQ(rec.render_state(state), expected) << "state " << state;
    };
    // In each row the guard is a local of the lambda: the check runs while it lives, and the state
    // is restored before run returns. The last three kinds take their value from the caller; the
    // others have it built in.
    return {
        {"lighting", D3DRS_LIGHTING, 1, 0, [inside] { menu2::scoped_lighting_off_t g; inside(D3DRS_LIGHTING, 0); }},
        {"z writes", D3DRS_ZWRITEENABLE, 1, 0, [inside] { menu2::scoped_z_write_off_t g; inside(D3DRS_ZWRITEENABLE, 0); }},
        {"source blend", D3DRS_SRCBLEND, D3DBLEND_ONE, D3DBLEND_SRCALPHA,
         [inside] { menu2::scoped_src_blend_alpha_t g; inside(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA); }},
        {"blend op", D3DRS_BLENDOP, 3, D3DBLENDOP_ADD, [inside] { menu2::scoped_blend_op_add_t g; inside(D3DRS_BLENDOP, D3DBLENDOP_ADD); }},
        {"alpha blend", D3DRS_ALPHABLENDENABLE, 0, 1, [inside] { menu2::scoped_alpha_blend_on_t g; inside(D3DRS_ALPHABLENDENABLE, 1); }},
        {"stencil fail", D3DRS_STENCILFAIL, 3, D3DSTENCILOP_KEEP,
         [inside] { menu2::scoped_stencil_fail_keep_t g; inside(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP); }},
        {"stencil pass", D3DRS_STENCILPASS, 3, D3DSTENCILOP_KEEP,
         [inside] { menu2::scoped_stencil_pass_keep_t g; inside(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP); }},
        {"stencil func", D3DRS_STENCILFUNC, 2, D3DCMP_ALWAYS,
         [inside] { menu2::scoped_stencil_func_always_t g; inside(D3DRS_STENCILFUNC, D3DCMP_ALWAYS); }},
        {"stencil mask", D3DRS_STENCILMASK, 0xF, 0xFFFFFFFFu,
         [inside] { menu2::scoped_stencil_mask_all_t g; inside(D3DRS_STENCILMASK, 0xFFFFFFFFu); }},
        {"stencil write mask", D3DRS_STENCILWRITEMASK, 0xF, 0xFFFFFFFFu,
         [inside] { menu2::scoped_stencil_write_mask_all_t g; inside(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu); }},
        {"cull mode", D3DRS_CULLMODE, D3DCULL_NONE, D3DCULL_CW,
         [inside] { menu2::scoped_cull_mode_t g(D3DCULL_CW); inside(D3DRS_CULLMODE, D3DCULL_CW); }},
        {"scissor", D3DRS_SCISSORTESTENABLE, 0, 1, [inside] { menu2::scoped_scissor_test_t g(1); inside(D3DRS_SCISSORTESTENABLE, 1); }},
        {"stencil ref", D3DRS_STENCILREF, 7, 0, [inside] { menu2::scoped_stencil_ref_t g(0); inside(D3DRS_STENCILREF, 0); }},
    };
}

TEST(device_guards_test, EachKindSetsItsValueAndRestoresTheOldOne)
{
    recording_device_t rec;
    for (const render_case_t& kind : FixedAndCallerKinds(rec)) {
        rec.device()->SetRenderState(kind.state, kind.initial);
        kind.run();
        EXPECT_EQ(rec.render_state(kind.state), kind.initial) << kind.name;
    }
}

TEST(device_guards_test, AFailedReadStillSetsButIsNotRestored)
{
    recording_device_t rec;
    for (const render_case_t& kind : FixedAndCallerKinds(rec)) {
        rec.device()->SetRenderState(kind.state, kind.initial);
        // Armed after the initial value is set, so the failure hits the guard's own read. Without
        // a known old value the guard has nothing to write back, and the state keeps what it set.
        rec.log().FailNext("GetRenderState", D3DERR_INVALIDCALL);
        kind.run();
        EXPECT_EQ(rec.render_state(kind.state), kind.guarded) << kind.name << ": the guarded value stays";
    }
}

TEST(device_guards_test, NestedGuardsRestoreInReverseOrder)
{
    recording_device_t rec;
    rec.device()->SetRenderState(D3DRS_STENCILREF, 5);
    rec.device()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    rec.device()->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // Drops the setup calls, so the list below starts with the first guard.
    rec.log().Clear();
    {
        menu2::scoped_stencil_ref_t outer(1);
        menu2::scoped_filter_t filter(D3DTEXF_LINEAR);
        menu2::scoped_stencil_ref_t inner(2);
    }
    // State 57 is the stencil reference; sampler states 6 and 5 are the minifying and magnifying
    // filters, with 2 for linear and 1 for point. The inner guard puts back 1, the value it found,
    // and not the original 5. The filter guard also undoes its own two writes in reverse.
    const std::vector<std::string> expected = {
        "SetRenderState 57,1",
        "SetSamplerState 0,6,2", "SetSamplerState 0,5,2",
        "SetRenderState 57,2",
        "SetRenderState 57,1",
        "SetSamplerState 0,5,1", "SetSamplerState 0,6,1",
        "SetRenderState 57,5",
    };
    EXPECT_EQ(rec.calls({"SetRenderState", "SetSamplerState"}), expected);
}

TEST(device_guards_test, SamplerAndFvfGuardsRestore)
{
    recording_device_t rec;
    rec.device()->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    rec.device()->SetFVF(D3DFVF_XYZ);
    {
        menu2::scoped_address_u_t address(D3DTADDRESS_CLAMP);
        menu2::scoped_fvf_t fvf(D3DFVF_XYZRHW);
        EXPECT_EQ(rec.sampler_state(0, D3DSAMP_ADDRESSU), std::uint32_t{D3DTADDRESS_CLAMP});
        DWORD code = 0;
        rec.device()->GetFVF(&code);
        EXPECT_EQ(code, std::uint32_t{D3DFVF_XYZRHW});
    }
    EXPECT_EQ(rec.sampler_state(0, D3DSAMP_ADDRESSU), std::uint32_t{D3DTADDRESS_WRAP});
    DWORD code = 0;
    rec.device()->GetFVF(&code);
    EXPECT_EQ(code, std::uint32_t{D3DFVF_XYZ});
}

TEST(device_guards_test, TextureGuardKeepsAnEmptyStageEmptyAndLetsGoOfTheSavedTexture)
{
    recording_device_t rec;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(rec.device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    rec.device()->SetTexture(0, nullptr);
    {
        // The saved value is null here, and the guard must still write it back, or the texture
        // would stay bound after the scope.
        menu2::scoped_texture_t guard(texture);
        IDirect3DBaseTexture9* bound = nullptr;
        rec.device()->GetTexture(0, &bound);
        EXPECT_EQ(bound, texture);
        // GetTexture adds a reference for the caller, so each successful read here is paired with
        // a release.
        bound->Release();
    }
    IDirect3DBaseTexture9* bound = nullptr;
    rec.device()->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);

    // Now the stage starts with a texture, so the guard's read takes a reference that it has to
    // give up when it ends.
    rec.device()->SetTexture(0, texture);
    { menu2::scoped_texture_t guard(nullptr); }
    rec.device()->GetTexture(0, &bound);
    EXPECT_EQ(bound, texture);
    bound->Release();
    rec.device()->SetTexture(0, nullptr);
    // Release returns the remaining count, so this pair reads it without changing it. With the
    // stage emptied first, just the reference from CreateTexture should be left.
    texture->AddRef();
    EXPECT_EQ(texture->Release(), 1u) << "the guard let go of the reference it read";
    texture->Release();
}

}  // namespace
}  // namespace rothmel::test
