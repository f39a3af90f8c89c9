/*
 * Opens a recording device for the field drawing tests and puts the global settings, shader
 * answers and backend back afterwards.
 */
#include "graphics/field/field_test_support.h"

#include "graphics/device/device_log.h"
#include "tests/graphics/graphics_test_support.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {

std::u16string DemoEffectPath(const char* name)
{
    const std::string path = std::string(ROTHMEL_SOURCE_DIR) + "/demo/files/shader/" + name + ".fx";
    // Widens byte by byte, which is right only for ASCII paths.
    return std::u16string(path.begin(), path.end());
}

void field_device_test::Open(std::uint32_t width, std::uint32_t height)
{
    // Dropping the current application first lets a test call Open again with another size.
    D3D_DestroyApplication();
    ResetDebugLog();
    setup_ = gfx::UseRecordingBackend();
    ASSERT_EQ(D3D_CreateApplication(false), 1);
    D3DPRESENT_PARAMETERS params = SmallWindowParams(width, height);
    ASSERT_EQ(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL), D3D_OK);
    FieldShaderCaps().pixel = [] { return true; };
    FieldShaderCaps().vertex = [] { return true; };
    // Cleared last, so the log starts without the set-up's own calls.
    log().Clear();
}

void field_device_test::TearDown()
{
    FieldRenderState().ReleaseAll();
    mainSettings = savedSettings_;
    FieldShaderCaps() = savedCaps_;
    D3D_DestroyApplication();
    gfx::SetBackendFactory({});
}

} // namespace rothmel::test
