// Drawing a character: its placement on the logical screen, the device states it needs around
// the renderer, the offscreen frame composed at its opacity, and the screen rectangles of its
// hit areas.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/device/d3d_application.h"
#include "platform/gfx/d3dx_math.h"
#include "rig2d/app/app_model.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/framework/facet_renderer_d3d9.h"

namespace Rig2D::Facet::App {

using namespace Framework;

namespace {

// Saving, restoring and SetLinearFilters all loop over this count, so a stage added here is
// covered by all three.
constexpr std::int32_t kSamplerStages = 2;
constexpr D3DSAMPLERSTATETYPE kSavedSamplerStates[] = {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER,
                                                       D3DSAMP_MAXANISOTROPY};
// A render state that DrawCharacter newly changes must be listed here, or it would leak into
// whatever is drawn next.
constexpr D3DRENDERSTATETYPE kSavedRenderStates[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SEPARATEALPHABLENDENABLE,
                                                     D3DRS_SRCBLENDALPHA,     D3DRS_DESTBLENDALPHA,
                                                     D3DRS_SRCBLEND,          D3DRS_DESTBLEND,
                                                     D3DRS_CULLMODE};

// The side of the square offscreen frames: 2048, doubled until it holds the logical screen;
// the logical screen size once a frame of that side could not be made.
struct OffscreenSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One size serves all characters. It is handed out by reference so that DrawCharacter can write
// its fallback into it. A logical screen of 2560 by 1440 gives 4096, as 2048 is below 2560; later
// screens do not alter a size once set.
OffscreenSize& CachedOffscreenSize(const Rig2DScreen& screen)
{
    static OffscreenSize size;
    if (size.width == 0) {
        std::uint32_t side = 2048;
        while (side < std::max(screen.logicalWidth, screen.logicalHeight))
            side *= 2;
        size = {side, side};
    }
    return size;
}

// Reads the listed states on construction and writes them back on destruction, so they are
// restored however the scope is left. Copying is barred because a second object would restore them
// twice.
class SavedDrawStates {
public:
    explicit SavedDrawStates(IDirect3DDevice9* device) : device_(device)
    {
        for (std::int32_t stage = 0; stage < kSamplerStages; ++stage) {
            for (std::size_t i = 0; i < std::size(kSavedSamplerStates); ++i)
                device->GetSamplerState(stage, kSavedSamplerStates[i], &samplers_[stage][i]);
        }
        for (std::size_t i = 0; i < std::size(kSavedRenderStates); ++i)
            device->GetRenderState(kSavedRenderStates[i], &renders_[i]);
    }
    ~SavedDrawStates()
    {
        for (std::int32_t stage = 0; stage < kSamplerStages; ++stage) {
            for (std::size_t i = 0; i < std::size(kSavedSamplerStates); ++i)
                device_->SetSamplerState(stage, kSavedSamplerStates[i], samplers_[stage][i]);
        }
        for (std::size_t i = 0; i < std::size(kSavedRenderStates); ++i)
            device_->SetRenderState(kSavedRenderStates[i], renders_[i]);
    }
    SavedDrawStates(const SavedDrawStates&) = delete;
    SavedDrawStates& operator=(const SavedDrawStates&) = delete;

private:
    // Held without a reference, so the device must outlive this object.
    IDirect3DDevice9* device_;
    DWORD samplers_[kSamplerStages][std::size(kSavedSamplerStates)]{};
    DWORD renders_[std::size(kSavedRenderStates)]{};
};

void SetLinearFilters(IDirect3DDevice9* device, DWORD stageZeroMip)
{
    for (std::int32_t stage = 0; stage < kSamplerStages; ++stage) {
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(stage, D3DSAMP_MIPFILTER, stage == 0 ? stageZeroMip : D3DTEXF_NONE);
    }
}

// Identity scaled by (1, viewport width / height), then the view: the square frame's view space.
void ViewProjection(const Rig2DView& view, float* matrix)
{
    const Rig2DScreen& screen = view.Screen();
    // A viewport of 1920 by 1080 gives about 1.78; one without height falls back to 1 rather than
    // dividing by zero.
    const float aspect = screen.ViewportHeight() > 0.0f ? screen.ViewportWidth() / screen.ViewportHeight() : 1.0f;
    const float scaled[16] = {1, 0, 0, 0, 0, aspect, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MultiplyMatrix(view.viewMatrix.Values(), scaled, matrix);
}

}  // namespace

// Starts from a copy of placement_ and multiplies in pivot, scale, turn and position. Matrix
// products depend on their order, so the steps cannot be swapped. Both this method and
// DrawCharacter pass a matrix as input and output at once, which MultiplyMatrix must allow.
void AppModel::PlacementMatrix(float* matrix)
{
    std::memcpy(matrix, placement_->Values(), 16 * sizeof(float));
    Rig2DContext* context = Rig2DContext::Existing();
    const Rig2DView* view = context ? context->view.get() : nullptr;
    const Rig2DScreen screen = view ? view->Screen() : Rig2DScreen{};
    // The width and height of the view area, by which logical pixels are converted. Height is
    // negative because pixel rows grow downwards and view y upwards. Without a view the area runs
    // from -1 to 1.
    const float w = view ? 2.0f * std::fabs(view->viewMatrix.AreaRight()) : 2.0f;
    const float h = view ? -2.0f * std::fabs(view->viewMatrix.AreaBottom()) : -2.0f;
    const float sw = screen.logicalWidth, sh = screen.logicalHeight;
    // Pivot is given in logical pixels: 320 on a screen 1280 wide, with w 2, shifts by -0.5.
    const float pivot[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -pivotX / sw * w, -pivotY / sh * h, 0, 1};
    MultiplyMatrix(pivot, matrix, matrix);
    const float scaling[16] = {scaleX, 0, 0, 0, 0, scaleY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MultiplyMatrix(scaling, matrix, matrix);
    // The angle is in radians, as std::cos and std::sin take it.
    const auto c = static_cast<float>(std::cos(static_cast<double>(rotation)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(rotation)));
    const float turn[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MultiplyMatrix(turn, matrix, matrix);
    // Subtracting 0.5 puts the origin at the screen's centre: x 640 of 1280 gives 0, and x 1280
    // with w 2 gives 1. At the top edge, y 0 with h -2 gives +1.
    const float position[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, (positionX / sw - 0.5f) * w,
                                (positionY / sh - 0.5f) * h, 0, 1};
    MultiplyMatrix(position, matrix, matrix);
}

// Saves the device states, puts the full placement into placement_ for the time of the call,
// renders the model directly or into an offscreen frame, has the view compose the result, and then
// undoes the placement. The saved states return when the method ends.
void AppModel::DrawCharacter()
{
    Rig2DContext* context = Rig2DContext::Existing();
    IDirect3DDevice9* device = D3D_Device();
    // A character that is still loading or wholly transparent is left out before any device state
    // is touched.
    if (!ready_ || busy_ || layerAlpha == 0.0f || !context || !device || !placement_)
        return;
    Rig2DView& view = *context->view;
    const Rig2DScreen& screen = view.Screen();
    // Must be created before the first state change below, or it would save the changed values.
    SavedDrawStates saved(device);
    SetLinearFilters(device, screen.mipMap ? D3DTEXF_LINEAR : D3DTEXF_NONE);
    for (std::int32_t stage = 0; stage < kSamplerStages; ++stage)
        device->SetSamplerState(stage, D3DSAMP_MAXANISOTROPY, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);

    float savedPlacement[16];
    // PlacementMatrix builds on placement_, so without putting this copy back at the end each
    // frame would stack its move, scale and turn on those of the frame before.
    std::memcpy(savedPlacement, placement_->Values(), sizeof savedPlacement);
    float placed[16];
    PlacementMatrix(placed);
    placement_->Assign(placed);
    float projection[16];
    ViewProjection(view, projection);

    // A reference on purpose: the smaller size chosen after a failed allocation is kept for later
    // frames and other characters too.
    OffscreenSize& size = CachedOffscreenSize(screen);
    FacetRenderer_D3D9::BeginFrame(device, size.width, size.height);
    if (view.offscreenMode != Rig2DView::kDirect) {
        // In shared mode the characters take turns in the view's one frame; otherwise each has its
        // own, kept between draws.
        FacetOffscreenFrame_D3D9& frame = view.offscreenMode == Rig2DView::kSharedFrame ? view.sharedFrame : offscreenFrame;
        if (!frame.HasTarget() && !frame.AllocateTarget(device, size.width, size.height)) {
            // The square frame could not be made, so a second attempt uses just the logical screen
            // size.
            size = {static_cast<std::uint32_t>(screen.logicalWidth), static_cast<std::uint32_t>(screen.logicalHeight)};
            frame.AllocateTarget(device, size.width, size.height);
        }
        frame.BeginRendering(device);
        // The frame still holds what was last drawn into it, so it is filled before the model is
        // rendered.
        FacetOffscreenFrame_D3D9::Fill(device, view.clearColour[0], view.clearColour[1], view.clearColour[2],
                                       view.clearColour[3]);
    }
    if (model_ && !releaseRequested && renderer_) {
        // Joins the placement with the view, giving the renderer one matrix from model space to
        // the frame. HitAreaScreenRect builds the same product, and the two must agree for hits to
        // match the picture.
        MultiplyMatrix(placement_->Values(), projection, projection);
        renderer_->Transform().Assign(projection);
        if (auto* renderer = dynamic_cast<FacetRenderer_D3D9*>(renderer_))
            renderer->Render();
    }
    SetLinearFilters(device, D3DTEXF_NONE);
    view.ComposeCharacter(*this);
    FacetRenderer_D3D9::FinishFrame(device);
    placement_->Assign(savedPlacement);
}

// Takes the box around the area's drawable, projects it to pixels and applies the adjustment from
// the settings. The four outputs are written only when it returns true.
bool AppModel::HitAreaScreenRect(const char* name, float& left, float& top, float& right, float& bottom)
{
    Rig2DContext* context = Rig2DContext::Existing();
    // alpha_ comes from UpdateFrame, so a character that is even slightly transparent cannot be
    // hit.
    if (alpha_ < 1.0f || !settings_ || !model_ || !context)
        return false;
    std::int32_t area = -1;
    // The loop stops at the first area of that name, so a later duplicate is ignored.
    for (std::int32_t i = 0; i < settings_->HitAreaCount() && area < 0; ++i) {
        if (std::strcmp(settings_->HitAreaNameAt(i), name) == 0)
            area = i;
    }
    if (area < 0)
        return false;
    const std::int32_t d = model_->DrawableSlot(settings_->HitAreaIdAt(area));
    // The box starts from vertex 0, so at least one vertex is needed.
    if (d < 0 || model_->DrawableVertexTotal(d) == 0)
        return false;
    const float* positions = model_->DrawablePositions(d);
    float minX = positions[0], maxX = positions[0], minY = positions[1], maxY = positions[1];
    for (std::int32_t v = 1; v < model_->DrawableVertexTotal(d); ++v) {
        // Positions are stored as x, y pairs: vertex 3 has its x at 6 and its y at 7.
        minX = std::min(minX, positions[2 * v]);
        maxX = std::max(maxX, positions[2 * v]);
        minY = std::min(minY, positions[2 * v + 1]);
        maxY = std::max(maxY, positions[2 * v + 1]);
    }
    const Rig2DView& view = *context->view;
    const Rig2DScreen& screen = view.Screen();
    float frame[16];
    ViewProjection(view, frame);
    float placed[16];
    PlacementMatrix(placed);
    MultiplyMatrix(placed, frame, frame);
    D3DXMATRIX world;
    std::memcpy(&world, frame, sizeof frame);
    const D3DVIEWPORT9 viewport{static_cast<DWORD>(screen.viewport.left), static_cast<DWORD>(screen.viewport.top),
                                static_cast<DWORD>(screen.ViewportWidth()), static_cast<DWORD>(screen.ViewportHeight()),
                                0.0f, 1.0f};
    const D3DXVECTOR3 low(minX, minY, 0.0f), high(maxX, maxY, 0.0f);
    D3DXVECTOR3 first, second;
    // The combined matrix goes in as the world matrix, and null for projection and view leaves
    // those steps out.
    D3DXVec3Project(&first, &low, &viewport, nullptr, nullptr, &world);
    D3DXVec3Project(&second, &high, &viewport, nullptr, nullptr, &world);
    const HitAreaAdjustment adjust = settings_->HitAreaAdjustmentAt(area);
    // Offsets are given at the unscaled screen size and follow its scale; at scale 2 an offset of
    // 10 moves the box by 20 pixels.
    const auto ox = static_cast<float>(adjust.offsetX * screen.scale);
    const auto oy = static_cast<float>(adjust.offsetY * screen.scale);
    // The box grows around its centre: corners at x 100 and 300 with scaleX 1.5 give centre 200
    // and half width 150, so 50 to 350.
    const float cx = (first.x + second.x) / 2.0f + ox, hw = (second.x - first.x) / 2.0f * adjust.scaleX;
    // Projection turns y over, so the low corner lands further down the screen. Taking first.y
    // minus second.y keeps the half height positive: 400 and 200 give 100.
    const float cy = (second.y + first.y) / 2.0f + oy, hh = (first.y - second.y) / 2.0f * adjust.scaleY;
    left = cx - hw;
    right = cx + hw;
    top = cy - hh;
    bottom = cy + hh;
    return true;
}

// Passes the point on to HitTest for the first area of that name. Unlike HitAreaScreenRect, it
// applies no adjustment from the settings.
bool AppModel::HitAreaContains(const char* name, float x, float y)
{
    if (alpha_ < 1.0f || !settings_)
        return false;
    for (std::int32_t i = 0; i < settings_->HitAreaCount(); ++i) {
        if (std::strcmp(settings_->HitAreaNameAt(i), name) == 0)
            return HitTest(settings_->HitAreaIdAt(i), x, y);
    }
    return false;
}

}  // namespace Rig2D::Facet::App
