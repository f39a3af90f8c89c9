// Devices for tests: present parameters of a small windowed device, a device on the recording
// backend, and pixel reading.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/direct3d.h"
#include "platform/gfx/pixel_codec.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"

namespace rothmel::test {

// Gives tests a device on the recording backend and helpers that turn surfaces into plain ARGB
// lists and back. The fixture installs the backend, opens a 64 by 64 device with these parameters
// and shares the backend's log and options with the test through setup_. The back buffer and
// texture level readers both fetch a surface, pass it to ReadPixels for locking and decoding, then
// release the reference they were given.
inline D3DPRESENT_PARAMETERS SmallWindowParams(std::uint32_t width, std::uint32_t height)
{
    D3DPRESENT_PARAMETERS params = WindowedPresentParameters(width, height);
    // Direct3D 9 refuses to lock a back buffer created without this flag, and ReadPixels reads by
    // locking.
    params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return params;
}

// Pixels of a surface as ARGB, row by row.
inline std::vector<D3DCOLOR> ReadPixels(IDirect3DSurface9* surface)
{
    std::vector<D3DCOLOR> pixels;
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // A surface that cannot be locked gives an empty list, so a test that indexes the result
        // should check its size first.
        return pixels;
    }
    std::vector<gfx::rgba_t> rgba;
    // The pitch is passed along because rows are found by it, not by width times pixel size.
    gfx::DecodePixels(surface->format(), locked.pBits, static_cast<std::uint32_t>(locked.Pitch), surface->width(),
                      surface->height(), rgba);
    surface->UnlockRect();
    for (const gfx::rgba_t& c : rgba) {
        pixels.push_back(gfx::RgbaToColor(c));
    }
    return pixels;
}

inline std::vector<D3DCOLOR> ReadBackBuffer(IDirect3DDevice9* device)
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
        return {};
    }
    std::vector<D3DCOLOR> pixels = ReadPixels(back);
    back->Release();
    return pixels;
}

inline std::vector<D3DCOLOR> ReadLevel(IDirect3DTexture9* texture, std::uint32_t level)
{
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(texture->GetSurfaceLevel(level, &surface))) {
        return {};
    }
    std::vector<D3DCOLOR> pixels = ReadPixels(surface);
    surface->Release();
    return pixels;
}

// Writes ARGB pixels into level 0 of a texture.
inline void WriteLevel(IDirect3DTexture9* texture, const std::vector<D3DCOLOR>& pixels)
{
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    std::vector<gfx::rgba_t> rgba;
    for (D3DCOLOR c : pixels) {
        rgba.push_back(gfx::ColorToRgba(c));
    }
    D3DLOCKED_RECT locked;
    // ASSERT_EQ returns from this helper alone; the calling test runs on with a failure recorded.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    gfx::EncodePixels(desc.Format, rgba.data(), desc.Width, desc.Height, locked.pBits,
                      static_cast<std::uint32_t>(locked.Pitch));
    texture->UnlockRect(0);
}

// Channels within `tolerance` of each other.
inline bool Near(D3DCOLOR a, D3DCOLOR b, int tolerance)
{
    // Compares the four bytes separately, alpha included: 0xFF7F7F7F and 0xFF808080 are near at
    // tolerance 1, while a carry between channels can't hide a difference.
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > tolerance || cb - ca > tolerance) {
            return false;
        }
    }
    return true;
}

class recording_device_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the device is created, so that the device reports to this setup's log.
        setup_ = gfx::UseRecordingBackend();
        ASSERT_EQ(Direct3DCreate9Ex(D3D_SDK_VERSION, &d3d_), D3D_OK);
        D3DPRESENT_PARAMETERS params = SmallWindowParams(64, 64);
        ASSERT_EQ(d3d_->CreateDeviceEx(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, nullptr, &device_),
                  D3D_OK);
        // Drops whatever creating the device recorded, so tests count from their own first call.
        log().Clear();
    }

    void TearDown() override
    {
        // The device goes before the object that made it, and the backend factory is emptied last.
        gfx::SafeRelease(device_);
        gfx::SafeRelease(d3d_);
        gfx::SetBackendFactory({});
    }

    gfx::recording_log_t& log() { return *setup_.log; }

    // Names of the recorded calls of the given names, in order.
    std::vector<std::string> CallNames(const std::vector<std::string>& names = {})
    {
        std::vector<std::string> out;
        for (const gfx::recorded_call_t& call : log().Calls(names)) {
            out.push_back(call.name);
        }
        return out;
    }

    gfx::recording_setup_t setup_;
    IDirect3D9Ex* d3d_ = nullptr;
    IDirect3DDevice9Ex* device_ = nullptr;
};

} // namespace rothmel::test
