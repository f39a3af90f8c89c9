// A device of the recording backend connected to the framework, for one test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics_link.h"
#include "platform/gfx/direct3d.h"
#include "platform/gfx/recording_backend.h"

namespace rothmel::test {

class recording_device_t {
public:
    recording_device_t() : setup_(gfx::UseRecordingBackend())
    {
        EXPECT_EQ(Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d_), D3D_OK);
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 1280;
        params.BackBufferHeight = 720;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.Windowed = 1;
        params.EnableAutoDepthStencil = 1;
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        EXPECT_EQ(d3d_->CreateDeviceEx(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                       nullptr, &device_),
                  D3D_OK);
        IDirect3DDevice9* device = device_;
        framework::GraphicsLink().device = [device] { return device; };
        log().Clear();
    }
    ~recording_device_t()
    {
        framework::GraphicsLink().device = nullptr;
        if (device_ != nullptr) device_->Release();
        if (d3d_ != nullptr) d3d_->Release();
        gfx::SetBackendFactory({});
    }
    recording_device_t(const recording_device_t&) = delete;
    recording_device_t& operator=(const recording_device_t&) = delete;

    IDirect3DDevice9Ex* device() const { return device_; }
    gfx::recording_log_t& log() const { return *setup_.log; }

    // The calls of the given names, each as "Name a,b,c".
    std::vector<std::string> calls(const std::vector<std::string>& names) const
    {
        std::vector<std::string> out;
        for (const auto& call : log().Calls(names)) {
            std::string line = call.name;
            for (std::size_t i = 0; i < call.args.size(); ++i) line += (i == 0 ? " " : ",") + std::to_string(call.args[i]);
            out.push_back(line);
        }
        return out;
    }

    std::uint32_t render_state(D3DRENDERSTATETYPE state) const
    {
        std::uint32_t value = 0;
        device_->GetRenderState(state, &value);
        return value;
    }
    std::uint32_t sampler_state(std::uint32_t sampler, D3DSAMPLERSTATETYPE type) const
    {
        std::uint32_t value = 0;
        device_->GetSamplerState(sampler, type, &value);
        return value;
    }

private:
    gfx::recording_setup_t setup_;
    IDirect3D9Ex* d3d_ = nullptr;
    IDirect3DDevice9Ex* device_ = nullptr;
};

}  // namespace rothmel::test
