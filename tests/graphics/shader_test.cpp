// Shader effects (one active at a time) and device surfaces across resets.
#include "graphics_test_support.h"

#include "graphics/device/shader.h"
#include "graphics/device/viewport_saver.h"

namespace rothmel::test {
namespace {

// A small effect is written to a scratch file, and the tests create shaders from it, find them by
// path and begin and end them. The global set of shaders and the single active shader are shared
// state, so a test releases what it creates and some then check that the set is empty. The last
// two tests leave effects aside: one resets the device under three kinds of surface, the other
// changes the viewport within a saver's scope.
const char kEffect[] = R"(@common
uniform mat4 mWVP;
@vertex vs
void main() { gl_Position = mWVP * inPosition; }
@fragment ps
void main() { outColor = vec4(1.0); }
@technique RenderShadowScene
@pass depth vertex=vs fragment=ps ZEnable=1
)";

class shader_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        // The size less one leaves out the literal's closing null, which is not part of the
        // effect's text.
        path_ = WriteScratchFile("ShadowMap.fx", std::vector<std::uint8_t>(kEffect, kEffect + sizeof kEffect - 1));
    }

    std::u16string path_;
};

TEST_F(shader_test, ShadersLoadAndAreFoundIgnoringCase)
{
    D3DShader* shader = nullptr;
    ASSERT_EQ(D3D_CreateShader(&shader, path_.c_str()), D3D_OK);
    ASSERT_NE(shader->effect, nullptr);
    EXPECT_EQ(*shader->name, u"ShadowMap.fx");
    std::u16string upper = path_;
    // The last 12 characters are the file name, so the directory part keeps its case.
    upper.replace(upper.size() - 12, 12, u"SHADOWMAP.FX");
    EXPECT_EQ(D3D_FindShader(upper.c_str()), shader);
    EXPECT_EQ(D3D_FindShader(u"other.fx"), nullptr);
    shader->Release();
    EXPECT_TRUE(D3D_ShaderSet().empty());
}

TEST_F(shader_test, BrokenOrMissingEffectsMakeNoShader)
{
    const char broken[] = "@technique t\n";
    // 13 is the length of the text without its closing null.
    const std::u16string bad = WriteScratchFile("broken.fx", std::vector<std::uint8_t>(broken, broken + 13));
    // A non-null pointer that is never followed: it shows that a failed creation sets the output
    // to null.
    D3DShader* shader = reinterpret_cast<D3DShader*>(this);
    ResetDebugLog();
    EXPECT_EQ(D3D_CreateShader(&shader, bad.c_str()), D3DXERR_INVALIDDATA);
    EXPECT_EQ(shader, nullptr);
    const std::string text = DebugLogText();
    EXPECT_NE(text.find("technique t has no pass"), std::string::npos) << text;
    EXPECT_NE(text.find("broken.fx"), std::string::npos) << text;
    EXPECT_EQ(D3D_CreateShader(&shader, u"/nowhere/missing.fx"), E_FAIL);
    EXPECT_TRUE(D3D_ShaderSet().empty());
}

TEST_F(shader_test, OnlyOneShaderIsActive)
{
    D3DShader* first = nullptr;
    D3DShader* second = nullptr;
    ASSERT_EQ(D3D_CreateShader(&first, path_.c_str()), D3D_OK);
    ASSERT_EQ(D3D_CreateShader(&second, path_.c_str()), D3D_OK);
    ASSERT_EQ(first->Begin(), D3D_OK);
    EXPECT_EQ(D3D_ActiveShader(), first);
    ResetDebugLog();
    ASSERT_EQ(first->Begin(), D3D_OK) << "beginning again ends it first";
    EXPECT_NE(DebugLogText().find(": ShadowMap.fx"), std::string::npos);
    // Beginning the second shader also ends the first, which is why first->End() fails further
    // down.
    ASSERT_EQ(second->Begin(), D3D_OK);
    EXPECT_EQ(D3D_ActiveShader(), second);
    second->Release(); // destroying the active shader ends it
    EXPECT_EQ(D3D_ActiveShader(), nullptr);
    EXPECT_EQ(first->End(), D3DERR_INVALIDCALL) << "already ended";
    first->Release();
}

TEST_F(shader_test, DefaultPoolSurfacesAreMadeAgainByKind)
{
    D3DSurface* target = new D3DSurface();
    ASSERT_EQ(target->CreateRenderTarget(32, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, true), D3D_OK);
    D3DSurface* depth = new D3DSurface();
    ASSERT_EQ(depth->CreateDepthStencilSurface(32, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, true), D3D_OK);
    D3DSurface* system = new D3DSurface();
    ASSERT_EQ(system->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM), D3D_OK);
    // Kept to show that the system-memory surface comes through the reset as the same object.
    IDirect3DSurface9* systemSurface = system->surface;
    // Cleared after the first creations, so a count of one below means each default-pool surface
    // was made exactly once by the reset.
    log().Clear();
    // Direct3D 9 refuses a reset while default-pool resources exist, so these surfaces have to be
    // let go before it and made again after it from their recorded size, format and flags.
    ASSERT_EQ(d3dApplication->Reset(nullptr), D3D_OK);
    ASSERT_NE(target->surface, nullptr);
    EXPECT_EQ(target->surface->store().usage(), D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(target->lockable, 1);
    EXPECT_EQ(depth->surface->format(), D3DFMT_D16);
    EXPECT_EQ(depth->discard, 1);
    EXPECT_EQ(system->surface, systemSurface);
    EXPECT_EQ(log().Count("CreateRenderTarget"), 1u);
    EXPECT_EQ(log().Count("CreateDepthStencilSurface"), 1u);
    target->Release();
    depth->Release();
    system->Release();
    EXPECT_TRUE(D3D_SurfaceSet().empty());
}

TEST_F(shader_test, ViewportSaverPutsTheDevicesViewportBack)
{
    const D3DVIEWPORT9 outer{1, 2, 30, 20, 0.0f, 1.0f};
    // Width 30 differs from the inner 8, so the width alone tells which viewport is in force.
    device()->SetViewport(&outer);
    {
        ViewportSaver saver(device());
        EXPECT_TRUE(saver.saved);
        const D3DVIEWPORT9 inner{0, 0, 8, 8, 0.0f, 1.0f};
        device()->SetViewport(&inner);
    }
    D3DVIEWPORT9 now;
    device()->GetViewport(&now);
    EXPECT_EQ(now.Width, 30u);
    // Makes the saver's own read fail. It then has nothing to put back, and the inner viewport
    // outlives the scope.
    log().FailNext("GetViewport", D3DERR_INVALIDCALL);
    {
        ViewportSaver saver(device());
        EXPECT_FALSE(saver.saved);
        const D3DVIEWPORT9 inner{0, 0, 8, 8, 0.0f, 1.0f};
        device()->SetViewport(&inner);
    }
    device()->GetViewport(&now);
    EXPECT_EQ(now.Width, 8u) << "a failed read restores nothing";
}

} // namespace
} // namespace rothmel::test
