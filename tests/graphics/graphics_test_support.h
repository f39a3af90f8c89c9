// What the graphics tests share: an application object on the recording device, files in a
// scratch folder, and the debug log's text.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/device/d3d_application.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {

// A pre-transformed vertex with colour and one texture coordinate pair (FVF 0x144), as planes
// and texture draws send them.
struct screen_vertex_t {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};

// Writes a file into the scratch folder of the test process; returns its full path.
std::u16string WriteScratchFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
// A PNG of ARGB pixels.
std::vector<std::uint8_t> PngBytes(const std::vector<std::uint32_t>& argb, std::uint32_t width,
                                   std::uint32_t height);

// The debug log: emptied, and read back as UTF-8 text.
void ResetDebugLog();
std::string DebugLogText();

// An application object with a 64 x 64 device on the recording backend.
class application_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    gfx::recording_log_t& log() { return *setup_.log; }
    IDirect3DDevice9Ex* device() { return d3dApplication->device; }

    gfx::recording_setup_t setup_;
};

} // namespace rothmel::test
