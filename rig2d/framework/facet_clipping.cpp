/*
 * Groups drawables by the masks that clip them and gives the groups tiles in the channels of the
 * mask textures. BuildContexts forms the groups first. A layout then calls MeasureContexts, hands
 * its result to AssignMaskTiles, and calls ComputeMatrices for a context, which reads the area and
 * tile that the two earlier steps stored there. The contexts carry this shared state and belong to
 * the manager.
 */
#include "rig2d/framework/facet_clipping.h"

#include <algorithm>

#include "rig2d/framework/facet_framework.h"

namespace Rig2D::Facet::Framework {

namespace {

constexpr float kMargin = 0.05f;

// Equal counts make a one-way search enough, provided no list names a drawable twice. Order is
// ignored: 3, 7 matches 7, 3.
bool SameMaskSet(const FacetClippingContext& context, const std::int32_t* masks, std::int32_t count)
{
    if (context.maskCount != count)
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t* end = context.maskDrawables + count;
        if (std::find(context.maskDrawables, end, masks[i]) == end)
            return false;
    }
    return true;
}

void WholeOfTextureZero(FacetClippingContext& context)
{
    context.channel = 0;
    context.tile = {0.0f, 0.0f, 1.0f, 1.0f};
    context.frameIndex = 0;
}

// Picks the coarsest grid that holds count tiles: whole, halves, 2 by 2, then 3 by 3. Three tiles
// leave one quarter empty. Tile 5 of 7 is column 2, row 1, so it starts at 2/3, 1/3.
fctRectF TileOf(std::int32_t k, std::int32_t count)
{
    if (count == 1)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    if (count == 2)
        return {static_cast<float>(k % 2) * 0.5f, 0.0f, 0.5f, 1.0f};
    if (count <= 4)
        return {static_cast<float>(k % 2) * 0.5f, static_cast<float>(k / 2) * 0.5f, 0.5f, 0.5f};
    return {static_cast<float>(k % 3) / 3.0f, static_cast<float>(k / 3) / 3.0f, 0.33333334f, 0.33333334f};
}

}  // namespace

FacetClippingContext::FacetClippingContext(FacetClippingManager_DX9* manager, const std::int32_t* masks,
                                           std::int32_t count)
    : maskDrawables(masks), maskCount(count), owner(manager)
{
}

FacetClippingManager_DX9::~FacetClippingManager_DX9()
{
    // contextOfDrawable_ can repeat a pointer, so deletion goes through contexts_, which holds
    // each context once.
    for (FacetClippingContext* context : contexts_)
        FrameworkDelete(context);
}

FacetTextureColor FacetClippingManager_DX9::ChannelColor(std::int32_t channel)
{
    return {channel == 0 ? 1.0f : 0.0f, channel == 1 ? 1.0f : 0.0f, channel == 2 ? 1.0f : 0.0f,
            channel == 3 ? 1.0f : 0.0f};
}

// Appends to both lists without clearing them, so it is meant to run once per manager; the
// drawable indices hold only for the first call.
void FacetClippingManager_DX9::BuildContexts(std::int32_t drawableCount, const std::int32_t* const* masks,
                                             const std::int32_t* maskCounts, std::int32_t renderTextureCount)
{
    maskTextureCount_ = renderTextureCount;
    for (std::int32_t d = 0; d < drawableCount; ++d) {
        if (maskCounts[d] <= 0) {
            // An unmasked drawable still takes a place, which keeps the list's index equal to the
            // drawable's.
            contextOfDrawable_.PushBack(nullptr);
            continue;
        }
        FacetClippingContext* found = nullptr;
        for (FacetClippingContext* context : contexts_) {
            if (SameMaskSet(*context, masks[d], maskCounts[d])) {
                found = context;
                break;
            }
        }
        if (!found) {
            // The context keeps masks[d] as a pointer, so that list must outlive it.
            found = FrameworkNew<FacetClippingContext>(this, masks[d], maskCounts[d]);
            contexts_.PushBack(found);
        }
        found->AddClippedDrawable(d);
        contextOfDrawable_.PushBack(found);
    }
}

std::int32_t FacetClippingManager_DX9::MeasureContexts(const std::int32_t* vertexCounts,
                                                      const fctVector2* const* positions)
{
    std::int32_t inUse = 0;
    for (FacetClippingContext* context : contexts_) {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        // The first vertex seeds the bounds, so the origin is not drawn in. Points (2, 3) and (5,
        // 1) give left 2, top 1, width 3, height 2. A context without vertices becomes inactive.
        bool any = false;
        for (std::int32_t drawable : context->clippedDrawables) {
            for (std::int32_t v = 0; v < vertexCounts[drawable]; ++v) {
                const fctVector2 p = positions[drawable][v];
                left = any ? std::min(left, p.x) : p.x;
                top = any ? std::min(top, p.y) : p.y;
                right = any ? std::max(right, p.x) : p.x;
                bottom = any ? std::max(bottom, p.y) : p.y;
                any = true;
            }
        }
        context->active = any;
        context->coveredArea = any ? fctRectF{left, top, right - left, bottom - top} : fctRectF{0.0f, 0.0f, 0.0f, 0.0f};
        inUse += any ? 1 : 0;
    }
    return inUse;
}

void FacetClippingManager_DX9::AssignMaskTiles(std::int32_t n)
{
    const std::int32_t textures = maskTextureCount_;
    // One texture offers 4 channels of 9 tiles; with more textures a channel counts for 8, so two
    // textures take up to 64.
    const std::int32_t most = textures <= 1 ? 36 : 32 * textures;
    const std::int32_t tilesPerChannel = textures <= 1 ? 9 : 8;
    // Resetting first gives a defined tile to the contexts not in use, and to all of them on the
    // early return below. That return also keeps zero textures away from the divisions.
    for (FacetClippingContext* context : contexts_)
        WholeOfTextureZero(*context);
    if (n <= 0 || n > most || textures <= 0) {
        if (n > most)
            FrameworkLog(kLogError, "[FCT][E]not supported mask count : %d\n[Details] render texture count : %d\n, mask count : %d\n",
                         n - most, textures, n);
        return;
    }
    // Contexts are spread over textures, then over channels. Five on two textures give perTexture
    // 2, extra 1, div 0, mod 2 and receiving 3: texture 0 gets one tile in channels 0, 1 and 3,
    // texture 1 one in channels 0 and 1.
    const std::int32_t perTexture = n / textures;
    const std::int32_t extra = n % textures;
    const std::int32_t div = perTexture / 4;
    const std::int32_t mod = perTexture % 4;
    const std::int32_t receiving = mod + 1 >= 4 ? 0 : mod + 1;
    // Only the contexts in use take tiles, in list order.
    fctVector<FacetClippingContext*> inUse;
    for (FacetClippingContext* context : contexts_) {
        if (context->active)
            inUse.PushBack(context);
    }
    std::int32_t next = 0;
    for (std::int32_t t = 0; t < textures; ++t) {
        for (std::int32_t c = 0; c < 4; ++c) {
            std::int32_t count = div + (c < mod ? 1 : 0);
            if (count < tilesPerChannel && c == receiving && t < extra)
                ++count;
            // next runs on across channels and textures, and its bound stops the walk if n exceeds
            // the active contexts.
            for (std::int32_t k = 0; k < count && next < inUse.Count(); ++k, ++next) {
                FacetClippingContext& context = *inUse[next];
                if (count > tilesPerChannel) {
                    FrameworkLog(kLogError, "[FCT][E]not supported mask count : %d\n[Details] render texture count: %d\n, mask count : %d\n",
                                 n - most, textures, n);
                    WholeOfTextureZero(context);
                    continue;
                }
                context.channel = c;
                context.frameIndex = t;
                context.tile = TileOf(k, count);
            }
        }
    }
}

void FacetClippingManager_DX9::ComputeMatrices(FacetClippingContext& context, bool highPrecision,
                                               float pixelsPerUnit) const
{
    const fctRectF& tile = context.tile;
    // A copy, so the margin does not pile up in the stored area when this is called again.
    fctRectF area = context.coveredArea;
    float scaleX, scaleY;
    if (highPrecision) {
        const float physicalWidth = tile.w * maskWidth_;
        const float physicalHeight = tile.h * maskHeight_;
        // Compared in pixels, each axis on its own. Half of a 256-wide mask is 128 pixels; an area
        // 2 units wide at 100 pixels per unit needs 200, so it is scaled to fit the tile.
        if (area.w * pixelsPerUnit > physicalWidth) {
            area.Grow(context.coveredArea.w * kMargin, 0.0f);
            scaleX = tile.w / area.w;
        } else {
            scaleX = pixelsPerUnit / physicalWidth;
        }
        if (area.h * pixelsPerUnit > physicalHeight) {
            area.Grow(0.0f, context.coveredArea.h * kMargin);
            scaleY = tile.h / area.h;
        } else {
            scaleY = pixelsPerUnit / physicalHeight;
        }
    } else {
        area.Grow(area.w * kMargin, area.h * kMargin);
        scaleX = tile.w / area.w;
        scaleY = tile.h / area.h;
    }
    // Read from the last call up: a point is taken relative to the area's corner, scaled, shifted
    // to the tile, then mapped from 0..1 to -1..1. With tile.x 0.5, the area's left edge lands on
    // 0.5 and then on 0.
    FacetMatrix44& mask = context.maskMatrix;
    mask.MakeIdentity();
    mask.PreTranslate(-1.0f, -1.0f);
    mask.PreScale(2.0f, 2.0f);
    mask.PreTranslate(tile.x, tile.y);
    mask.PreScale(scaleX, scaleY);
    mask.PreTranslate(-area.x, -area.y);
    // The same steps without the clip range and with y negated: at tile.y 0.5, the area's y edge
    // gives -0.5.
    FacetMatrix44& lookup = context.lookupMatrix;
    lookup.MakeIdentity();
    lookup.PreTranslate(tile.x, -tile.y);
    lookup.PreScale(scaleX, -scaleY);
    lookup.PreTranslate(-area.x, -area.y);
}

}  // namespace Rig2D::Facet::Framework
