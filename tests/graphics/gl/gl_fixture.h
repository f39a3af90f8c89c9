// A device on the OpenGL backend with a small back buffer.
#pragma once
#include <gtest/gtest.h>

#include "platform/gfx/d3dx_tex.h"
#include "platform/gfx/direct3d.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {

class gl_device_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the device is made, so that a factory an earlier test put in place is not the
        // one this device is built from.
        gfx::SetBackendFactory({});
        ASSERT_EQ(Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d_), D3D_OK);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(64, 64);
        const HRESULT hr = d3d_->CreateDeviceEx(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, nullptr, &device_);
        // Skipping here keeps the test body from running with a null device_. TearDown still runs,
        // with d3d_ set and device_ null.
        if (FAILED(hr)) {
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
    }

    void TearDown() override
    {
        // The device goes before the object that created it.
        gfx::SafeRelease(device_);
        gfx::SafeRelease(d3d_);
    }

    std::vector<D3DCOLOR> BackBufferPixels() { return ReadBackBuffer(device_); }

    IDirect3D9Ex* d3d_ = nullptr;
    IDirect3DDevice9Ex* device_ = nullptr;
};

} // namespace rothmel::test
