// What the field drawing tests share: an application on the recording device with a back buffer
// of the test's size, the options and shader answers the test sets (put back afterwards), and the
// demo's field effects.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/settings_values.h"
#include "graphics/device/d3d_application.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "platform/gfx/recording_backend.h"

namespace rothmel::test {

// The demo's effect file of that name ("NormalMap").
std::u16string DemoEffectPath(const char* name);

class field_device_test : public ::testing::Test {
protected:
    void SetUp() override { Open(64, 64); }
    void TearDown() override;
    // Opens the device with that back buffer, shaders allowed.
    void Open(std::uint32_t width, std::uint32_t height);

    gfx::recording_log_t& log() { return *setup_.log; }
    IDirect3DDevice9Ex* device() { return d3dApplication->device; }

    gfx::recording_setup_t setup_;
    MainSettings savedSettings_ = mainSettings;
    SFieldShaderCaps savedCaps_ = FieldShaderCaps();
};

} // namespace rothmel::test
