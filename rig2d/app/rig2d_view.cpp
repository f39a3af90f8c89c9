/*
 * Maps the screen to the characters' view coordinates and lays a finished offscreen frame over the
 * letterbox as one blended quad. InitializeMatrices stores the screen and the quad's metrics that
 * ComposeCharacter draws with, so it goes before CreateSpriteAndShaders. Effect and declaration
 * belong to the device: the reset handler drops them in phase 0 and otherwise rebuilds them from
 * the screen read anew. While either is null, the sprite draws nothing.
 */
#include "rig2d/app/rig2d_view.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/settings_values.h"
#include "app/startup.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/d3dx_buffer.h"
#include "platform/gfx/d3dx_effect.h"
#include "rig2d/app/app_model.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/framework/facet_renderer_d3d9.h"

namespace Rig2D::Facet::App {

namespace {

// The frame's texture drawn with a colour; texture coordinates arrive with v upward.
const char kCompositeEffect[] = R"(// The Rig2D composite sprite.
@common
uniform vec4 baseColor;
uniform sampler2D mainTexture;
@vertex VertNormal
out vec2 texCoord;
void main()
{
    gl_Position = vec4(inPosition.xy, 0.0, 1.0);
    texCoord = vec2(inTexCoord0.x, 1.0 - inTexCoord0.y);
}
@fragment PixelNormal
in vec2 texCoord;
void main() { outColor = texture(mainTexture, texCoord) * baseColor; }
@technique ShaderNames_Normal
@pass p0 vertex=VertNormal fragment=PixelNormal
)";

// Two triangles that share the edge between corners 1 and 2, in the order in which Corners returns
// them.
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 1, 3, 2};

void Translate(float* matrix, float x, float y)
{
    // Points are row vectors with the shift in the last row, so the new step applies after those
    // already in the matrix.
    float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
    MultiplyMatrix(t, matrix, matrix);
}

void Scale(float* matrix, float x, float y)
{
    float s[16] = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MultiplyMatrix(s, matrix, matrix);
}

}  // namespace

Rig2DScreen CurrentRig2DScreen()
{
    // Without a device, or with a back buffer of zero size, the target stays 1280 by 720. The
    // logical size keeps that default in both cases.
    Rig2DScreen screen;
    screen.viewport = letterboxRect;
    screen.scale = uiScale;
    screen.mipMap = mainSettings.MipMap != 0;
    if (d3dApplication && d3dApplication->presentParams.BackBufferWidth > 0 &&
        d3dApplication->presentParams.BackBufferHeight > 0) {
        screen.targetWidth = static_cast<float>(d3dApplication->presentParams.BackBufferWidth);
        screen.targetHeight = static_cast<float>(d3dApplication->presentParams.BackBufferHeight);
    }
    return screen;
}

void MultiplyMatrix(const float* first, const float* second, float* result)
{
    // The product is gathered apart because Translate and Scale pass the same matrix as input and
    // result.
    float product[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += second[r * 4 + k] * first[k * 4 + c];
            product[r * 4 + c] = sum;
        }
    }
    std::memcpy(result, product, sizeof product);
}

CompositeSprite::Metrics CompositeSprite::MetricsOf(const Rig2DScreen& screen)
{
    Metrics metrics;
    metrics.halfWidth = screen.targetWidth / 2.0f;
    metrics.halfHeight = screen.targetHeight / 2.0f;
    // Corners counts y upward while the viewport counts it downward, so an off-centre letterbox
    // must move by twice its offset. With a target 1024 high, scale 1 and a viewport from 150 to
    // 870, the shift is (152 - 150) * 2 = 4, and the quad spans 154 to 874 from the bottom, which
    // is 150 to 870 from the top.
    const float letterboxHeight = std::floor(static_cast<float>(screen.scale * 720.0));
    metrics.yShift = ((screen.targetHeight - letterboxHeight) / 2.0f - static_cast<float>(screen.viewport.top)) * 2.0f;
    return metrics;
}

CompositeSprite::CompositeSprite(const RECT& viewport)
    : left(static_cast<float>(viewport.left)), right(static_cast<float>(viewport.right)),
      bottom(static_cast<float>(viewport.bottom)), top(static_cast<float>(viewport.top))
{
}

std::array<CompositeVertex, 4> CompositeSprite::Corners(const Metrics& m, float sourceWidth, float sourceHeight) const
{
    // Each edge is scaled from source pixels to target pixels: with a source as large as the
    // target, x0 is simply left. A source half as wide would double it.
    const float halfW = sourceWidth / 2.0f, halfH = sourceHeight / 2.0f;
    const float x0 = (left - halfW) / halfW * m.halfWidth + m.halfWidth;
    const float x1 = (right - halfW) / halfW * m.halfWidth + m.halfWidth;
    const float y0 = (bottom - halfH) / halfH * m.halfHeight + m.halfHeight;
    const float y1 = (top - halfH) / halfH * m.halfHeight + m.halfHeight;
    // Whole pixels are moved half a pixel left and up, since Direct3D 9 puts pixel centres at
    // integer coordinates. For a width of 1280, the edge 0 becomes (0 - 0.5 - 640) / 640, about
    // -1.0008, and 1280 becomes about 0.9992.
    const float X0 = (std::floor(x0) - 0.5f - m.halfWidth) / m.halfWidth;
    const float X1 = (std::floor(x1) - 0.5f - m.halfWidth) / m.halfWidth;
    const float Y0 = (std::ceil(m.yShift + y0) + 0.5f - m.halfHeight) / m.halfHeight;
    const float Y1 = (std::ceil(m.yShift + y1) + 0.5f - m.halfHeight) / m.halfHeight;
    return {{{X0, Y1, 0.0f, 0.0f}, {X1, Y1, 1.0f, 0.0f}, {X0, Y0, 0.0f, 1.0f}, {X1, Y0, 1.0f, 1.0f}}};
}

void CompositeSprite::RenderSprite(IDirect3DDevice9* device, const Metrics& metrics, float sourceWidth,
                                   float sourceHeight, IDirect3DTexture9* texture, ID3DXEffect* effect,
                                   IDirect3DVertexDeclaration9* declaration) const
{
    // Corners divides by half the source size, so an empty source must stop here.
    if (!device || !effect || !declaration || sourceWidth <= 0.0f || sourceHeight <= 0.0f)
        return;
    const std::array<CompositeVertex, 4> corners = Corners(metrics, sourceWidth, sourceHeight);
    device->SetVertexDeclaration(declaration);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    effect->SetTechnique("ShaderNames_Normal");
    std::uint32_t passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    const D3DXVECTOR4 base(colour[0], colour[1], colour[2], colour[3]);
    effect->SetVector("baseColor", &base);
    effect->SetTexture("mainTexture", texture);
    // Parameters set after BeginPass reach the device only through CommitChanges; without it the
    // draw could use the colour and texture of an earlier one.
    effect->CommitChanges();
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuadIndices, D3DFMT_INDEX16, corners.data(),
                                   sizeof(CompositeVertex));
    effect->EndPass();
    effect->End();
}

Rig2DView::Rig2DView() = default;

Rig2DView::~Rig2DView()
{
    ReleaseSpriteAndShaders();
    UnregisterResetHandler();
    sharedFrame.ReleaseTarget();
}

void Rig2DView::InitializeMatrices(const Rig2DScreen& screen)
{
    const float vw = screen.ViewportWidth(), vh = screen.ViewportHeight();
    // The viewport's width is a divisor below. An empty viewport, such as that of a minimized
    // window, leaves the earlier screen, matrices and metrics in force.
    if (vw == 0.0f || vh == 0.0f)
        return;
    screen_ = screen;
    const float sw = screen.logicalWidth, sh = screen.logicalHeight;
    // Both axes are divided by the viewport's width, which keeps the units square: 1280 by 720
    // gives -1 to 1 across and -0.5625 to 0.5625 upward.
    viewMatrix.SetScreenArea(-sw / vw, sw / vw, -sh / vw, sh / vw);
    viewMatrix.SetScale(1.0f, 1.0f);
    const float w = 2.0f * sw / vw;
    float toScreen[16];
    deviceToScreen.MakeIdentity();
    std::memcpy(toScreen, deviceToScreen.Values(), sizeof toScreen);
    // The centre moves to the origin before scaling, and y is turned upward. In a viewport of 1280
    // by 720, the point (0, 0) becomes (-640, -360) and then (-1, 0.5625).
    Translate(toScreen, -vw / 2.0f, -vh / 2.0f);
    Scale(toScreen, w / vw, -w / vw);
    deviceToScreen.Assign(toScreen);
    viewMatrix.SetScaleCeiling(4.0f);
    viewMatrix.SetScaleFloor(0.5f);
    viewMatrix.SetScreenLimits(-2.0f, 2.0f, -2.0f, 2.0f);
    // The sprite's placement follows the screen: after a window or full-screen switch too.
    spriteMetrics = CompositeSprite::MetricsOf(screen);
    // The new sprite starts white; ComposeCharacter sets the colour before each draw.
    if (compositeSprite)
        *compositeSprite = CompositeSprite(screen.viewport);
}

void Rig2DView::CreateSpriteAndShaders(const Rig2DScreen& screen)
{
    compositeSprite = std::make_unique<CompositeSprite>(screen.viewport);
    // What an earlier call made is released first, as this also runs for a requested rebuild.
    if (compositeDeclaration)
        compositeDeclaration->Release();
    compositeDeclaration = nullptr;
    if (compositeEffect)
        compositeEffect->Release();
    compositeEffect = nullptr;
    IDirect3DDevice9* device = D3D_Device();
    if (device) {
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr = D3DXCreateEffect(device, kCompositeEffect, static_cast<std::uint32_t>(std::strlen(kCompositeEffect)),
                                            nullptr, nullptr, 0, nullptr, &compositeEffect, &errors);
        if (FAILED(hr)) {
            TraceLine("Cannot load the shaders (0x%08x)", static_cast<unsigned>(hr));
            if (errors)
                TraceLine("%.*s", static_cast<int>(errors->GetBufferSize()), static_cast<const char*>(errors->GetBufferPointer()));
            // With no effect the declaration is not made either, and later draws return early.
            compositeEffect = nullptr;
        } else {
            // The offsets follow CompositeVertex: x and y in bytes 0 to 7, u and v in bytes 8 to
            // 15.
            const D3DVERTEXELEMENT9 elements[] = {
                {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                {0, 8, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
                D3DDECL_END()};
            if (FAILED(device->CreateVertexDeclaration(elements, &compositeDeclaration))) {
                TraceLine("CreateVertexDeclaration failed");
                compositeDeclaration = nullptr;
            }
        }
        // The buffer can also hold warnings after a success, so it is released on both paths.
        if (errors)
            errors->Release();
    }
    // Cleared even after a failure, so that a broken effect is not compiled again for every
    // character.
    recreateRequested = false;
    RegisterResetHandler();
}

void Rig2DView::ComposeCharacter(AppModel& character)
{
    if (offscreenMode == kDirect)
        return;
    IDirect3DDevice9* device = D3D_Device();
    Framework::FacetOffscreenFrame_D3D9& frame = offscreenMode == kSharedFrame ? sharedFrame : character.offscreenFrame;
    // Drawing into the frame must end first: its texture is the source of the quad, and the quad
    // goes to the target behind it.
    frame.EndRendering(device);
    if (recreateRequested)
        CreateSpriteAndShaders(screen_);
    if (!compositeSprite || !device)
        return;
    // Stage 0 is shared with other drawing, so its address modes are saved here and put back after
    // the quad. Clamping keeps filtering at the frame's edges from taking in the opposite side.
    DWORD addressU = 0, addressV = 0;
    device->GetSamplerState(0, D3DSAMP_ADDRESSU, &addressU);
    device->GetSamplerState(0, D3DSAMP_ADDRESSV, &addressV);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Opacity is applied once to the finished frame, so overlapping parts of a character do not
    // show through each other as it fades.
    compositeSprite->colour = {1.0f, 1.0f, 1.0f, character.layerAlpha};
    // The source size given is the target's, so Corners maps the viewport's pixels one to one.
    compositeSprite->RenderSprite(device, spriteMetrics, screen_.targetWidth, screen_.targetHeight, frame.texture,
                                  compositeEffect, compositeDeclaration);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, addressU);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, addressV);
}

void Rig2DView::ReleaseSpriteAndShaders()
{
    compositeSprite.reset();
    if (compositeEffect)
        compositeEffect->Release();
    // Set to null so that a repeated release, as when the destructor follows StopRig2D, finds
    // nothing to free.
    compositeEffect = nullptr;
    if (compositeDeclaration)
        compositeDeclaration->Release();
    compositeDeclaration = nullptr;
}

void Rig2DView::ReleaseForDeviceLoss()
{
    ReleaseSpriteAndShaders();
    sharedFrame.ReleaseTarget();
}

void Rig2DView::RegisterResetHandler()
{
    // CreateSpriteAndShaders comes here on each rebuild, also from inside the handler; the flag
    // keeps the view registered once.
    if (handlerRegistered_)
        return;
    D3D_AddResetCallback(OnRig2DDeviceReset, this);
    handlerRegistered_ = true;
}

void Rig2DView::UnregisterResetHandler()
{
    if (!handlerRegistered_)
        return;
    D3D_RemoveResetCallback(OnRig2DDeviceReset, this);
    handlerRegistered_ = false;
}

void OnRig2DDeviceReset(int phase, int, void* context)
{
    auto* view = static_cast<Rig2DView*>(context);
    // Existing is used so that a reset during start-up or shutdown creates neither a manager nor a
    // context.
    AppRig2DManager* manager = AppRig2DManager::Existing();
    Rig2DContext* rig2d = Rig2DContext::Existing();
    if (phase == 0) {
        view->ReleaseForDeviceLoss();
        if (manager)
            manager->DropAllRenderers();
        if (rig2d)
            rig2d->textures->DropAllTextures();
        return;
    }
    // The back buffer may have a new size after the reset, so the screen is read again before
    // anything is built from it.
    const Rig2DScreen screen = CurrentRig2DScreen();
    view->InitializeMatrices(screen);
    view->CreateSpriteAndShaders(screen);
    if (!manager)
        return;
    // Characters on the release list are not in models and get no new renderer. Textures are bound
    // last, because they belong to the renderer just attached and phase 0 dropped the old ones.
    for (AppModel* model : manager->models) {
        model->DetachRenderer();
        model->AttachRenderer(1);
        model->BindModelTextures();
    }
}

}  // namespace Rig2D::Facet::App
