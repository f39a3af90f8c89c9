/*
 * Turns pixels that are already drawn into scene layers. CaptureLayer copies the back buffer or
 * another layer's texture into a new render target and adds the layer to the scene list;
 * RefreshPeriodicCapture repeats the copy for a named layer whenever its interval has passed.
 * CrossFadeScreen builds on both drawing and capturing: it draws the scene, freezes it into a
 * layer and gives that layer a page that fades and removes it. Surfaces taken on the way are held
 * by SurfaceHolder, so each early return gives them back.
 */
#include "script/scene/scene_capture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "script/scene/anime_page.h"
#include "script/scene/scene_draw.h"
#include "script/sprite/scene_list.h"

namespace {

constexpr std::u16string_view kBackground = u"BG";
constexpr std::int32_t kFadeOrder = 199;
constexpr double kLargestSide = 8192.0;

// Releases a surface when it goes out of scope.
struct SurfaceHolder {
    // Copying is ruled out because two holders of one surface would release it twice.
    SurfaceHolder() = default;
    SurfaceHolder(const SurfaceHolder&) = delete;
    SurfaceHolder& operator=(const SurfaceHolder&) = delete;
    ~SurfaceHolder()
    {
        if (surface != nullptr)
            surface->Release();
    }
    IDirect3DSurface9* surface = nullptr;
};

// A missing texture, or one that is not two-dimensional, gives E_FAIL and leaves the holder empty.
HRESULT TopLevel(D3DTexture* texture, SurfaceHolder& out)
{
    IDirect3DTexture9* texture2D = texture != nullptr ? texture->Texture2D() : nullptr;
    return texture2D != nullptr ? texture2D->GetSurfaceLevel(0, &out.surface) : E_FAIL;
}

HRESULT BackBuffer(IDirect3DDevice9Ex* device, SurfaceHolder& out)
{
    return device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &out.surface);
}

// Whole pixels keep the copy from being blurred by a half-pixel offset: edges 0 and 1365 give 683,
// not 682.5.
float MidPixel(float low, float high) { return std::round((low + high) / 2.0f); }

HRESULT FillCaptureLayer(CLayer* layer, IDirect3DDevice9Ex* device, IDirect3DSurface9* source, double scale)
{
    D3DSURFACE_DESC desc{};
    HRESULT result = source->GetDesc(&desc);
    if (FAILED(result))
        return result;
    const double scaledWidth = desc.Width * scale;
    const double scaledHeight = desc.Height * scale;
    // Written as a negated range so that a NaN scale is refused too. A 1280 by 720 source at scale
    // 7 would be 8960 wide and is refused, and so is scale 0.001, which leaves less than one pixel
    // of height.
    if (!(scaledWidth >= 1.0 && scaledWidth <= kLargestSide && scaledHeight >= 1.0 && scaledHeight <= kLargestSide)) {
        DebugPrintf("CaptureLayer: a scale of %g gives no texture of %u x %u", scale, desc.Width, desc.Height);
        return E_INVALIDARG;
    }
    const auto width = static_cast<std::uint32_t>(scaledWidth);
    const auto height = static_cast<std::uint32_t>(scaledHeight);
    // StretchRect can write only to a render target here, hence the usage; the source's own format
    // avoids a conversion.
    result = layer->CreateTexture(width, height, D3DUSAGE_RENDERTARGET, desc.Format, 0, true);
    if (FAILED(result))
        return result;
    SurfaceHolder target;
    result = TopLevel(layer->texture, target);
    if (FAILED(result))
        return result;
    // At scale 1 the pixels map one to one and need no filtering.
    return device->StretchRect(source, nullptr, target.surface, nullptr, scale == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR);
}

} // namespace

HRESULT CaptureLayer(std::optional<std::u16string_view> name, std::optional<std::u16string_view> source, double scale,
                     std::int32_t order)
{
    // Clearing comes before the source is looked up, so a source removed by it is no longer found,
    // and a later failure does not bring the old entries back.
    ClearSceneEntries(name);
    const std::u16string entryName(name ? *name : kBackground);
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr)
        return E_FAIL;
    SurfaceHolder from;
    if (source) {
        CLayer* sourceLayer = FindLayer(*source);
        // The value 1 is a success code to FAILED and SUCCEEDED, so a caller that names a source
        // must compare for it.
        if (sourceLayer == nullptr)
            return 1;
        const HRESULT result = TopLevel(sourceLayer->texture, from);
        if (FAILED(result))
            return result;
    } else if (const HRESULT result = BackBuffer(device, from); FAILED(result)) {
        return result;
    }
    CLayer* layer = new CLayer;
    const HRESULT result = FillCaptureLayer(layer, device, from.surface, scale);
    if (FAILED(result)) {
        // The layer is in no list yet, so this function has to release it. Once the entry below
        // holds the pointer, the scene list answers for it.
        layer->Release();
        return result;
    }
    SceneEntry& entry = SceneList().emplace_back();
    entry.kind = kEntryPlain;
    entry.order = order;
    entry.name = entryName;
    entry.layer = layer;
    D3D_SetName(layer, entryName.c_str());
    D3D_SetName(layer->texture, entryName.c_str());
    const SceneScreen screen = CurrentSceneScreen();
    // The pivot in the middle of the picture and the position in the middle of the visual area
    // centre the layer whatever its scale.
    layer->pivot = D3DXVECTOR2(static_cast<float>(layer->width) / 2.0f, static_cast<float>(layer->height) / 2.0f);
    layer->position = D3DXVECTOR3(MidPixel(screen.visualLeft, screen.visualRight),
                                  MidPixel(screen.visualTop, screen.visualBottom), 0.0f);
    layer->restPosition = {layer->position.x, layer->position.y};
    layer->flags |= kPlaneMoved;
    return D3D_OK;
}

HRESULT RefreshCaptureLayer(CLayer* layer)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr || layer == nullptr)
        return E_FAIL;
    // The picture is stretched to whatever size the texture has, so a layer captured at half scale
    // stays at half scale.
    SurfaceHolder from;
    SurfaceHolder target;
    HRESULT result = BackBuffer(device, from);
    if (SUCCEEDED(result))
        result = TopLevel(layer->texture, target);
    if (SUCCEEDED(result))
        result = device->StretchRect(from.surface, nullptr, target.surface, nullptr, D3DTEXF_LINEAR);
    return result;
}

void RefreshPeriodicCapture()
{
    SceneDrawState& state = SceneDraw();
    if (state.captureInterval <= 0.0)
        return;
    CLayer* layer = FindLayer(state.captureName);
    // A layer that has left the scene switches the refresh off, which spares later frames the
    // search.
    if (layer == nullptr) {
        state.captureInterval = 0.0;
        return;
    }
    if (state.captureClock < state.captureInterval)
        return;
    // Takes off whole intervals and keeps the rest: with an interval of 0.5 a clock of 1.3 becomes
    // 0.3, and the layer is refreshed once, not twice.
    while (state.captureClock >= state.captureInterval)
        state.captureClock -= state.captureInterval;
    RefreshCaptureLayer(layer);
}

int CrossFadeScreen(double duration)
{
    // Drawn first so that the back buffer holds the scene as it is now. A fade still running is
    // part of that picture, before CaptureLayer removes its layer.
    DrawScene(1.0);
    if (FAILED(CaptureLayer(u"FADE", std::nullopt, 1.0, 0)))
        return 0;
    SceneEntry* entry = FindEntryByPrefix(u"FADE");
    if (entry == nullptr || entry->layer == nullptr)
        return 0;
    entry->order = kFadeOrder;
    // Alpha runs to 0 over the duration, then the second item takes the layer out of the scene.
    std::vector<AnimePageItem> page{AnimePageItem(kItemAlpha, 0, duration), AnimePageItem(kItemRemove, 0, 0.0)};
    SetLayerAnimePage(entry->layer, page, 0);
    return 1;
}
