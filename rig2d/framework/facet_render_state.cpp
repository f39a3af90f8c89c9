/*
 * Mirrors a set of device states in current_, split into groups that each have a valid flag. An
 * Apply method returns early when its group is valid, not forced and equal to the request;
 * otherwise it sends the whole group and records it. CaptureDevice fills the mirror from the
 * device and stores a copy, which ReplayCaptured later sends back. The mirror knows only of
 * changes made through it, so Invalidate has to follow state changes made directly on the device.
 */
#include "rig2d/framework/facet_render_state.h"

#include "rig2d/framework/facet_framework.h"

namespace Rig2D::Facet::Framework {

namespace {

FacetRenderState_D3D9* instance = nullptr;

// The value starts at 0, so a read that writes nothing yields 0 and not an indeterminate number.
std::int32_t ReadState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state)
{
    std::uint32_t value = 0;
    device->GetRenderState(state, &value);
    return static_cast<std::int32_t>(value);
}

std::int32_t ReadSampler(IDirect3DDevice9* device, std::uint32_t stage, D3DSAMPLERSTATETYPE type)
{
    std::uint32_t value = 0;
    device->GetSamplerState(stage, type, &value);
    return static_cast<std::int32_t>(value);
}

void Send(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, std::int32_t value)
{
    device->SetRenderState(state, static_cast<std::uint32_t>(value));
}

// Compares the depth bounds exactly; a tiny difference merely costs one more device call.
bool SameViewport(const D3DVIEWPORT9& a, const D3DVIEWPORT9& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height && a.MinZ == b.MinZ && a.MaxZ == b.MaxZ;
}

}  // namespace

FacetRenderState_D3D9* FacetRenderState_D3D9::Instance()
{
    if (!instance)
        instance = FrameworkNew<FacetRenderState_D3D9>();
    return instance;
}

// Clearing the pointer lets the next Instance call build a new cache, whose groups all start
// invalid.
void FacetRenderState_D3D9::Release()
{
    FrameworkDelete(instance);
    instance = nullptr;
}

// The eight values form one group under one valid flag: a change in any of them sends all eight
// again. The separate alpha factors are sent and compared even when separateAlpha is false, so the
// cache holds them for a later call that turns it on.
void FacetRenderState_D3D9::ApplyBlend(IDirect3DDevice9* device, bool enable, bool separateAlpha,
                                       std::int32_t sourceColor, std::int32_t colorOperation,
                                       std::int32_t destinationColor, std::int32_t sourceAlpha,
                                       std::int32_t alphaOperation, std::int32_t destinationAlpha, bool force)
{
    Stored& s = current_;
    if (s.valid[kBlend] && !force && s.blendEnable == enable && s.separateAlphaBlend == separateAlpha
        && s.sourceColor == sourceColor && s.colorOperation == colorOperation && s.destinationColor == destinationColor
        && s.sourceAlpha == sourceAlpha && s.alphaOperation == alphaOperation && s.destinationAlpha == destinationAlpha)
        return;
    Send(device, D3DRS_SRCBLEND, sourceColor);
    Send(device, D3DRS_BLENDOP, colorOperation);
    Send(device, D3DRS_DESTBLEND, destinationColor);
    Send(device, D3DRS_SRCBLENDALPHA, sourceAlpha);
    Send(device, D3DRS_BLENDOPALPHA, alphaOperation);
    Send(device, D3DRS_DESTBLENDALPHA, destinationAlpha);
    Send(device, D3DRS_SEPARATEALPHABLENDENABLE, separateAlpha ? 1 : 0);
    Send(device, D3DRS_ALPHABLENDENABLE, enable ? 1 : 0);
    s.blendEnable = enable;
    s.separateAlphaBlend = separateAlpha;
    s.sourceColor = sourceColor;
    s.colorOperation = colorOperation;
    s.destinationColor = destinationColor;
    s.sourceAlpha = sourceAlpha;
    s.alphaOperation = alphaOperation;
    s.destinationAlpha = destinationAlpha;
    s.valid[kBlend] = true;
}

void FacetRenderState_D3D9::ApplyViewport(IDirect3DDevice9* device, const D3DVIEWPORT9& viewport, bool force)
{
    if (current_.valid[kViewport] && !force && SameViewport(current_.viewport, viewport))
        return;
    device->SetViewport(&viewport);
    current_.viewport = viewport;
    current_.valid[kViewport] = true;
}

void FacetRenderState_D3D9::ApplyColorWrite(IDirect3DDevice9* device, std::int32_t mask, bool force)
{
    if (current_.valid[kColorMask] && !force && current_.colorMask == mask)
        return;
    Send(device, D3DRS_COLORWRITEENABLE, mask);
    current_.colorMask = mask;
    current_.valid[kColorMask] = true;
}

// The enable value stays an integer because D3DRS_ZENABLE takes three settings, off, z-buffer and
// w-buffer, and a bool would lose the last one on a capture and replay.
void FacetRenderState_D3D9::ApplyDepthTest(IDirect3DDevice9* device, std::int32_t enable, std::int32_t function,
                                           bool force)
{
    if (current_.valid[kDepth] && !force && current_.depthEnable == enable && current_.depthFunction == function)
        return;
    Send(device, D3DRS_ZENABLE, enable);
    Send(device, D3DRS_ZFUNC, function);
    current_.depthEnable = enable;
    current_.depthFunction = function;
    current_.valid[kDepth] = true;
}

void FacetRenderState_D3D9::ApplyCulling(IDirect3DDevice9* device, std::int32_t mode, bool force)
{
    if (current_.valid[kCullMode] && !force && current_.cullMode == mode)
        return;
    Send(device, D3DRS_CULLMODE, mode);
    current_.cullMode = mode;
    current_.valid[kCullMode] = true;
}

void FacetRenderState_D3D9::ApplySampler(IDirect3DDevice9* device, std::int32_t stage, const Sampler& sampler,
                                         bool force)
{
    // The cache has two sampler slots: stage 0 uses the first and any other stage the second,
    // while the device calls below get the real stage number. Stages 2 and 3 would therefore share
    // a slot, and a setting sent to one would be taken as already present on the other.
    const Group group = stage == 0 ? kSampler0 : kSampler1;
    Sampler& s = current_.samplers[stage == 0 ? 0 : 1];
    if (current_.valid[group] && !force && s.minFilter == sampler.minFilter && s.magFilter == sampler.magFilter
        && s.mipFilter == sampler.mipFilter && s.addressU == sampler.addressU && s.addressV == sampler.addressV
        && s.anisotropy == sampler.anisotropy)
        return;
    const auto unit = static_cast<std::uint32_t>(stage);
    device->SetSamplerState(unit, D3DSAMP_MINFILTER, static_cast<std::uint32_t>(sampler.minFilter));
    device->SetSamplerState(unit, D3DSAMP_MAGFILTER, static_cast<std::uint32_t>(sampler.magFilter));
    device->SetSamplerState(unit, D3DSAMP_ADDRESSU, static_cast<std::uint32_t>(sampler.addressU));
    device->SetSamplerState(unit, D3DSAMP_ADDRESSV, static_cast<std::uint32_t>(sampler.addressV));
    if (sampler.anisotropy > 0.0f) {
        device->SetSamplerState(unit, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        device->SetSamplerState(unit, D3DSAMP_MAXANISOTROPY, static_cast<std::uint32_t>(sampler.anisotropy));
    }
    s = sampler;
    current_.valid[group] = true;
}

// Clearing the flags is enough to make each group's next Apply reach the device; the stale values
// stay in current_ but are not compared. Since the saved records go too, a call between
// CaptureDevice and ReplayCaptured leaves nothing to replay.
void FacetRenderState_D3D9::Invalidate()
{
    for (bool& valid : current_.valid)
        valid = false;
    saved_.Clear();
}

// Goes through the Apply methods to fill the cache, so the values read are also sent back to the
// device. Because Invalidate drops earlier records first, captures do not nest: a second one
// replaces the first, and saved_ holds one record afterwards.
void FacetRenderState_D3D9::CaptureDevice(IDirect3DDevice9* device)
{
    Invalidate();
    // C++ evaluates all arguments before the call, so every blend state has been read before
    // ApplyBlend sends its first one.
    ApplyBlend(device, ReadState(device, D3DRS_ALPHABLENDENABLE) != 0,
               ReadState(device, D3DRS_SEPARATEALPHABLENDENABLE) != 0, ReadState(device, D3DRS_SRCBLEND),
               ReadState(device, D3DRS_BLENDOP), ReadState(device, D3DRS_DESTBLEND),
               ReadState(device, D3DRS_SRCBLENDALPHA), ReadState(device, D3DRS_BLENDOPALPHA),
               ReadState(device, D3DRS_DESTBLENDALPHA), true);
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    ApplyViewport(device, viewport, true);
    ApplyColorWrite(device, ReadState(device, D3DRS_COLORWRITEENABLE), true);
    ApplyDepthTest(device, ReadState(device, D3DRS_ZENABLE), ReadState(device, D3DRS_ZFUNC), true);
    ApplyCulling(device, ReadState(device, D3DRS_CULLMODE), true);
    // Only stages 0 and 1 are captured, the two that have cache slots.
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        Sampler sampler;
        sampler.minFilter = ReadSampler(device, stage, D3DSAMP_MINFILTER);
        sampler.magFilter = ReadSampler(device, stage, D3DSAMP_MAGFILTER);
        sampler.mipFilter = ReadSampler(device, stage, D3DSAMP_MIPFILTER);
        sampler.addressU = ReadSampler(device, stage, D3DSAMP_ADDRESSU);
        sampler.addressV = ReadSampler(device, stage, D3DSAMP_ADDRESSV);
        sampler.anisotropy = static_cast<float>(ReadSampler(device, stage, D3DSAMP_MAXANISOTROPY));
        ApplySampler(device, static_cast<std::int32_t>(stage), sampler, true);
    }
    saved_.PushBack(current_);
}

// Each pass walks the records from newest to oldest and sends every group once, from the newest
// record in which it is valid, then removes the last record. With the single record that
// CaptureDevice leaves there is one pass. Without a record nothing is sent and the cache stays as
// it was.
void FacetRenderState_D3D9::ReplayCaptured(IDirect3DDevice9* device)
{
    while (saved_.Count() > 0) {
        bool applied[kGroupCount] = {};
        // The Apply methods change current_ and not saved_, so the reference r stays good
        // throughout the pass. Forcing them sends a value even where the cache already agrees,
        // which covers states that were changed without the cache.
        for (std::int32_t i = saved_.Count() - 1; i >= 0; --i) {
            const Stored& r = saved_[i];
            if (r.valid[kBlend] && !applied[kBlend]) {
                ApplyBlend(device, r.blendEnable, r.separateAlphaBlend, r.sourceColor, r.colorOperation,
                           r.destinationColor, r.sourceAlpha, r.alphaOperation, r.destinationAlpha, true);
                applied[kBlend] = true;
            }
            if (r.valid[kViewport] && !applied[kViewport]) {
                ApplyViewport(device, r.viewport, true);
                applied[kViewport] = true;
            }
            if (r.valid[kColorMask] && !applied[kColorMask]) {
                ApplyColorWrite(device, r.colorMask, true);
                applied[kColorMask] = true;
            }
            if (r.valid[kDepth] && !applied[kDepth]) {
                ApplyDepthTest(device, r.depthEnable, r.depthFunction, true);
                applied[kDepth] = true;
            }
            if (r.valid[kCullMode] && !applied[kCullMode]) {
                ApplyCulling(device, r.cullMode, true);
                applied[kCullMode] = true;
            }
            for (std::int32_t stage = 0; stage < 2; ++stage) {
                const Group group = stage == 0 ? kSampler0 : kSampler1;
                if (r.valid[group] && !applied[group]) {
                    ApplySampler(device, stage, r.samplers[stage], true);
                    applied[group] = true;
                }
            }
        }
        // The record replaces the whole cache, valid flags included, and has to be copied before
        // the Resize drops it.
        current_ = saved_[saved_.Count() - 1];
        saved_.Resize(saved_.Count() - 1);
    }
    saved_.Clear();
}

}  // namespace Rig2D::Facet::Framework
