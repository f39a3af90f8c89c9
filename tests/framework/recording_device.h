// The application object on a 1280 x 720 device of the recording backend, for one test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_fixture.h"
#include "platform/gfx/recording_backend.h"

namespace rothmel::test {

class recording_device_t {
public:
    // setup_ is initialised before the constructor body runs, so the recording backend is in place
    // when the application creates its device. Both are global, so only one of these objects may
    // live at a time.
    recording_device_t() : setup_(gfx::UseRecordingBackend())
    {
        EXPECT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(1280, 720);
        EXPECT_EQ(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL), D3D_OK);
        // Drops the calls made while the device was set up, so a test sees only its own.
        log().Clear();
    }
    ~recording_device_t()
    {
        // The application goes first, while the backend that made its device is still installed.
        D3D_DestroyApplication();
        gfx::SetBackendFactory({});
    }
    recording_device_t(const recording_device_t&) = delete;
    recording_device_t& operator=(const recording_device_t&) = delete;

    IDirect3DDevice9Ex* device() const { return D3D_Device(); }
    gfx::recording_log_t& log() const { return *setup_.log; }

    // The calls of the given names, each as "Name a,b,c".
    std::vector<std::string> calls(const std::vector<std::string>& names) const
    {
        std::vector<std::string> out;
        for (const auto& call : log().Calls(names)) {
            std::string line = call.name;
            // A call with the arguments 7 and 0 becomes "Name 7,0", and one without arguments
            // stays the bare name.
            for (std::size_t i = 0; i < call.args.size(); ++i) line += (i == 0 ? " " : ",") + std::to_string(call.args[i]);
            out.push_back(line);
        }
        return out;
    }

    std::uint32_t render_state(D3DRENDERSTATETYPE state) const
    {
        // The result is 0 if the read fails without writing a value.
        std::uint32_t value = 0;
        device()->GetRenderState(state, &value);
        return value;
    }
    std::uint32_t sampler_state(std::uint32_t sampler, D3DSAMPLERSTATETYPE type) const
    {
        std::uint32_t value = 0;
        device()->GetSamplerState(sampler, type, &value);
        return value;
    }

private:
    gfx::recording_setup_t setup_;
};

}  // namespace rothmel::test
