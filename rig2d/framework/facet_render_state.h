// The device states the model renderer touches, cached so that repeated settings cost no device
// calls, and saved from and restored to the device around each model so that the application's
// own states survive the drawing.
#pragma once
#include <cstdint>

#include "platform/gfx/device.h"
#include "rig2d/framework/facet_containers.h"

namespace Rig2D::Facet::Framework {

class FacetRenderState_D3D9 {
public:
    enum Group { kBlend, kViewport, kColorMask, kDepth, kCullMode, kSampler0, kSampler1, kGroupCount };

    struct Sampler {
        std::int32_t minFilter = 0, magFilter = 0, mipFilter = 0, addressU = 0, addressV = 0;
        float anisotropy = 0.0f;
    };
    struct Stored {
        bool blendEnable = false, separateAlphaBlend = false;
        std::int32_t sourceColor = 0, colorOperation = 0, destinationColor = 0;
        std::int32_t sourceAlpha = 0, alphaOperation = 0, destinationAlpha = 0;
        D3DVIEWPORT9 viewport{};
        std::int32_t colorMask = 0;
        std::int32_t depthEnable = 0, depthFunction = 0;
        std::int32_t cullMode = 0;
        Sampler samplers[2];
        bool valid[kGroupCount] = {};
    };

    // The process-wide cache, made on first use; Release deletes it.
    static FacetRenderState_D3D9* Instance();
    static void Release();

    void ApplyBlend(IDirect3DDevice9* device, bool enable, bool separateAlpha, std::int32_t sourceColor,
                    std::int32_t colorOperation, std::int32_t destinationColor, std::int32_t sourceAlpha,
                    std::int32_t alphaOperation, std::int32_t destinationAlpha, bool force = false);
    void ApplyViewport(IDirect3DDevice9* device, const D3DVIEWPORT9& viewport, bool force = false);
    void ApplyColorWrite(IDirect3DDevice9* device, std::int32_t mask, bool force = false);
    void ApplyDepthTest(IDirect3DDevice9* device, std::int32_t enable, std::int32_t function, bool force = false);
    void ApplyCulling(IDirect3DDevice9* device, std::int32_t mode, bool force = false);
    // The mip filter is only stored, and sent as none together with the anisotropy when that is
    // above 0.
    void ApplySampler(IDirect3DDevice9* device, std::int32_t stage, const Sampler& sampler, bool force = false);
    // Every group invalid, the saved records dropped.
    void Invalidate();
    // Reads the device's states into the cache and saves them.
    void CaptureDevice(IDirect3DDevice9* device);
    // Puts the saved states back on the device, newest record first for each group.
    void ReplayCaptured(IDirect3DDevice9* device);

    const Stored& Current() const { return current_; }

private:
    Stored current_;
    fctVector<Stored> saved_;
};

}  // namespace Rig2D::Facet::Framework
