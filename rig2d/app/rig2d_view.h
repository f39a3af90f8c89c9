// The view every character is drawn through: the view and device-to-screen matrices, the shared
// offscreen frame, and the composite sprite that puts a character's frame on the screen at its
// opacity; with the handler that drops and rebuilds the layer's device objects around a reset.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/gfx/device.h"
#include "platform/win/win_types.h"
#include "rig2d/framework/facet_matrix.h"
#include "rig2d/framework/facet_offscreen_frame.h"

class ID3DXEffect;

namespace Rig2D::Facet::App {

class AppModel;

// What the layer reads of the screen: the back buffer's letterbox, device pixels per logical
// pixel, the logical screen size, the back buffer's size and the MipMap setting.
struct Rig2DScreen {
    RECT viewport{0, 0, 1280, 720};
    double scale = 1.0;
    float logicalWidth = 1280.0f;
    float logicalHeight = 720.0f;
    float targetWidth = 1280.0f;
    float targetHeight = 720.0f;
    bool mipMap = true;

    float ViewportWidth() const { return static_cast<float>(viewport.right - viewport.left); }
    float ViewportHeight() const { return static_cast<float>(viewport.bottom - viewport.top); }
};
// The running game's screen.
Rig2DScreen CurrentRig2DScreen();

struct CompositeVertex {
    float x, y, u, v;
};

// A quad over the viewport that draws a frame's texture with a colour through the composite effect.
class CompositeSprite {
public:
    // Half the back buffer and the vertical shift of the letterbox, from the screen now: the
    // quad is placed in device pixels of the target it is drawn on, whatever the screen scale.
    struct Metrics {
        float halfWidth = 640.0f;
        float halfHeight = 360.0f;
        float yShift = 0.0f;
    };
    static Metrics MetricsOf(const Rig2DScreen& screen);

    explicit CompositeSprite(const RECT& viewport);
    // The quad in clip space for a source of the size given.
    std::array<CompositeVertex, 4> Corners(const Metrics& metrics, float sourceWidth, float sourceHeight) const;
    void RenderSprite(IDirect3DDevice9* device, const Metrics& metrics, float sourceWidth, float sourceHeight,
                      IDirect3DTexture9* texture, ID3DXEffect* effect, IDirect3DVertexDeclaration9* declaration) const;

    float left, right, bottom, top;
    std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class Rig2DView {
public:
    enum OffscreenMode : std::int32_t { kDirect = 0, kFramePerCharacter = 1, kSharedFrame = 2 };

    Rig2DView();
    ~Rig2DView();

    void InitializeMatrices(const Rig2DScreen& screen);
    void CreateSpriteAndShaders(const Rig2DScreen& screen);
    // Ends drawing into the character's frame and draws the frame on the screen at its opacity.
    void ComposeCharacter(AppModel& character);
    void ReleaseSpriteAndShaders();
    void ReleaseForDeviceLoss();
    // Registers the reset handler unless it is registered already.
    void RegisterResetHandler();
    void UnregisterResetHandler();
    // The screen of the last InitializeMatrices.
    const Rig2DScreen& Screen() const { return screen_; }

    Framework::FacetMatrix44 deviceToScreen;
    Framework::FacetViewMatrix viewMatrix;
    std::unique_ptr<CompositeSprite> compositeSprite;
    Framework::FacetOffscreenFrame_D3D9 sharedFrame;
    std::int32_t offscreenMode = kSharedFrame;
    std::array<float, 4> clearColour{0.0f, 0.0f, 0.0f, 0.0f};
    bool recreateRequested = false;
    CompositeSprite::Metrics spriteMetrics;
    ID3DXEffect* compositeEffect = nullptr;
    IDirect3DVertexDeclaration9* compositeDeclaration = nullptr;

private:
    bool handlerRegistered_ = false;
    Rig2DScreen screen_;
};

// The device-reset handler: phase 0 drops the layer's device objects, phase 1 rebuilds them.
void OnRig2DDeviceReset(int phase, int result, void* view);

// result(r, c) = sum over k of second(r, k) first(k, c); result may be either input.
void MultiplyMatrix(const float* first, const float* second, float* result);

}  // namespace Rig2D::Facet::App
