/*
 * Carries a particle from its start description to triangles on the device. The constructor copies
 * the description into live fields, SetChannel attaches animators, and Update runs them from the
 * untouched StartDesc into the live fields, from which the vertices are built. Elapsed has to be
 * advanced before Update, which only reads it. Draw serves a single particle and gives up quietly
 * when there is no device or nothing to show.
 */
#include "effects/framework/billboard.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "effects/framework/effect_task.h"
#include "effects/framework/billboard_vertices.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/particle_pool.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"

// The pivot is not a parameter and stays at the centre unless the caller sets it afterwards.
PrimitiveDesc::PrimitiveDesc(const D3DXVECTOR3& position, const D3DXVECTOR2& size, std::uint32_t colour,
                             const std::array<float, 4>& uv, float rotation)
    : position(position), width(size.x), height(size.y), rotation(rotation), colour(colour), uv(uv)
{
}

namespace {

// Each byte divided by 255, as ColorToFloats gives it: the channels read a colour back every
// frame, and a look-up costs less than the division.
constexpr std::array<float, 256> kByteFractions = [] {
    std::array<float, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(i) / 255.0f;
    return table;
}();

}  // namespace

void ColorToFloats(std::uint32_t argb, float* rgba)
{
    rgba[0] = kByteFractions[(argb >> 16) & 0xFF];
    rgba[1] = kByteFractions[(argb >> 8) & 0xFF];
    rgba[2] = kByteFractions[argb & 0xFF];
    rgba[3] = kByteFractions[argb >> 24];
}

// Truncation means 0.5 becomes 127, not 128; values outside 0..1 are clamped, so an overshooting
// easing cannot spill into a neighbouring byte.
std::uint32_t ColorToARGB(const float* rgba)
{
    return ChannelValueByte(rgba[3]) << 24 | ChannelValueByte(rgba[0]) << 16 | ChannelValueByte(rgba[1]) << 8 | ChannelValueByte(rgba[2]);
}

std::uint32_t PremultiplyAlpha(std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    // The product is divided before it is shifted back into place, so the fraction is dropped
    // within its own byte: 100 at alpha 128 gives 50. Alpha itself is kept.
    const auto scale = [&](int shift) { return ((argb >> shift) & 0xFF) * alpha / 255 << shift; };
    return alpha << 24 | scale(16) | scale(8) | scale(0);
}

bool ProjectPoint(const D3DXVECTOR3& point, projected_point_t& out)
{
    return billboard_vertices::Project(EffectView::Instance(), point, out);
}

std::uint32_t FogSpecular(float depth) { return FogSpecular(EffectView::Instance().Fog, depth); }

std::uint32_t FogSpecular(const EffectFog& fog, float depth) { return fog.FogEnabled ? FogFactor(fog, depth, 0) : 0u; }

void BindEffectTexture(D3DTexture* texture)
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return;
    // Passing null clears the stage, so an untextured particle does not pick up the image of the
    // one drawn before it.
    const HRESULT result = device->SetTexture(0, texture != nullptr ? texture->texture : nullptr);
    if (FAILED(result)) DebugPrintf("%s: %s", "D3D_SetTexture", HResultToName(result));
}

// --- CBillboard ---------------------------------------------------------------------------------

CBillboard::CBillboard(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType)
    : RenderType(renderType == 1 && effect_front_switch ? 2 : renderType),
      UpdateMask(ActorEffectFlag ? kUpdateActor : kUpdateOrdinary),
      StartAlpha(static_cast<float>(desc.colour >> 24) / 255.0f),
      Lifetime(lifetime),
      Position(desc.position),
      Size{desc.width, desc.height},
      Pivot{desc.pivotX, desc.pivotY},
      Rotation(desc.rotation),
      Color(desc.colour),
      UVRect{desc.uv[0], desc.uv[1], desc.uv[2], desc.uv[3]},
      StartDesc(desc)
{
}

// Gives back one reference, so whoever stores a pointer in Texture must hand a reference over with
// it.
CBillboard::~CBillboard()
{
    if (Texture != nullptr) Texture->Release();
}

void* CBillboard::operator new(std::size_t bytes) { return AllocateParticleBlock(bytes); }
// As the destructor is virtual, the size passed here is that of the actual derived type, matching
// what operator new was asked for.
void CBillboard::operator delete(void* block, std::size_t bytes) { FreeParticleBlock(block, bytes); }


// The easing seed is left as it was; the returned slot lets the caller set it for the petal
// animators. Passing NoMotion still sets the channel's bit, which is why RunIfAnimated also checks
// for it.
MotionChannel& CBillboard::SetChannel(channel_t channel, MotionFunction motion, EaseFunction ease,
                                      const std::array<float, 4>& a, const std::array<float, 4>& b)
{
    MotionChannel& slot = Channels[channel];
    slot.motion = motion;
    slot.ease.function = ease;
    slot.a = a;
    slot.b = b;
    AnimatedChannels |= static_cast<std::uint8_t>(1u << channel);
    return slot;
}

// Start values come from the description, not from the last frame, so rounding errors do not build
// up over the life. Where the output goes straight into a field, the animator must be no wider
// than that field: a four-float one on the size would write on into the pivot.
template <channel_t Channel>
inline bool CBillboard::RunChannel()
{
    const MotionChannel& c = Channels[Channel];
    const auto run = [&](float* out, const float* start) {
        return RunAnimator(c.motion, out, start, Elapsed, Lifetime, c.ease, c.a.data(), c.b.data());
    };
    // The colour's, the alpha's, the size's and the pivot's values or start values go through
    // copies as wide as the widest animator; the others are animated in place.
    float value[4] = {};
    float startCopy[4] = {};
    if constexpr (Channel == kChannelPosition) {
        return run(&Position.x, &StartDesc.position.x);
    } else if constexpr (Channel == kChannelRotation) {
        return run(&Rotation, &StartDesc.rotation);
    } else if constexpr (Channel == kChannelUV) {
        return run(UVRect, StartDesc.uv.data());
    } else if constexpr (Channel == kChannelSize) {
        startCopy[0] = StartDesc.width;
        startCopy[1] = StartDesc.height;
        return run(Size, startCopy);
    } else if constexpr (Channel == kChannelPivot) {
        startCopy[0] = StartDesc.pivotX;
        startCopy[1] = StartDesc.pivotY;
        return run(Pivot, startCopy);
    } else if constexpr (Channel == kChannelAlpha) {
        value[0] = kByteFractions[Color >> 24];
        const bool result = run(value, &StartAlpha);
        // Only the top byte is replaced, which keeps the red, green and blue the colour channel
        // has just written.
        Color = (Color & 0x00FFFFFFu) | ChannelValueByte(value[0]) << 24;
        return result;
    } else {
        static_assert(Channel == kChannelColor);
        // The colour animator works on four floats, so it sets the alpha byte too; an alpha
        // channel run later in the same update overrides it.
        ColorToFloats(StartDesc.colour, startCopy);
        ColorToFloats(Color, value);
        const bool result = run(value, startCopy);
        Color = ColorToARGB(value);
        return result;
    }
}

// An unanimated channel writes nothing and keeps lingering, so it is not run at all. After the
// lifetime only the lingering channels run, each until its animator reports the end.
template <channel_t Channel>
inline void CBillboard::RunIfAnimated(bool living)
{
    if ((AnimatedChannels & (1u << Channel)) == 0) return;
    // Linger bits sit one place above the animated bits: the colour, channel 4, is 0x10 in
    // AnimatedChannels but 0x20 here.
    const std::uint8_t bit = LingerBit(Channel);
    if (Channels[Channel].motion == NoMotion || (!living && (LingerChannels & bit) == 0)) return;
    // An end reported during the lifetime is ignored; an arc that dips below height 0 early keeps
    // running. Afterwards it clears the bit, and the field keeps its last value.
    if (!RunChannel<Channel>() && !living) LingerChannels &= static_cast<std::uint8_t>(~bit);
}

bool CBillboard::Update(double)
{
    // At exactly the lifetime the particle no longer counts as living, so a channel that does not
    // linger may stop just short of its end value.
    const bool living = Elapsed < Lifetime;
    // The mask drops bit 0, which belongs to no channel and must not keep a particle alive.
    if (!living && (LingerChannels & 0xFE) == 0) return false;
    // Each channel in its own code, in the channels' order (the colour before the alpha, which
    // both write the colour): a frame's update runs them for thousands of particles, and finding
    // each animated one's code through its number cost as much as running it.
    RunIfAnimated<kChannelPosition>(living);
    RunIfAnimated<kChannelSize>(living);
    RunIfAnimated<kChannelPivot>(living);
    RunIfAnimated<kChannelRotation>(living);
    RunIfAnimated<kChannelColor>(living);
    RunIfAnimated<kChannelAlpha>(living);
    RunIfAnimated<kChannelUV>(living);
    // Read again because the channels above may have cleared their bits. A linger bit on a channel
    // without an animator, or with one that always returns true, is never cleared here, so the
    // particle does not end by itself.
    return living || (LingerChannels & 0xFE) != 0;
}

std::array<float, 4> CBillboard::TextureRect() const { return billboard_vertices::TextureRect(*this); }

int CBillboard::BuildVertices(void* out) const { return BuildVerticesUnder(EffectView::Instance(), out); }

int CBillboard::WriteScreenQuad(void* out, const projected_point_t& anchor, const float (&edges)[4],
                                std::uint32_t colour, std::uint32_t specular) const
{
    return billboard_vertices::WriteQuad(*this, out, anchor, edges, colour, specular);
}

bool CBillboard::DrawStrip(const void* vertices, std::uint32_t primitives, D3DPRIMITIVETYPE type) const
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return false;
    // Format and stride come from virtual calls, so a derived kind with another vertex layout has
    // to override both to match what its BuildVertices writes.
    device->SetFVF(GetFVF());
    BindEffectTexture(Texture);
    // Direct3D copies the vertices during the call, so a buffer on the stack is enough. It also
    // leaves stream 0 unset, so later drawing from a vertex buffer must bind it again.
    device->DrawPrimitiveUP(type, primitives, vertices, GetStride());
    return true;
}

bool CBillboard::Draw()
{
    // Room for four of the largest vertices, the two triangles of a strip. A kind that writes more
    // needs its own Draw.
    alignas(16) std::uint8_t buffer[4 * kMaxParticleVertexSize];
    if (BuildVertices(buffer) == 0) return false;
    return DrawStrip(buffer, 2, D3DPT_TRIANGLESTRIP);
}

// Here y points up, so top is the larger value, and the rotation is not considered. Size holds
// half extents: x = 10 with half width 4 spans 6 to 14 at pivot 0, and 10 to 18 at pivot -1.
void CBillboard::GetScreenRect(float* out) const
{
    out[0] = Position.x - (Pivot[0] + 1.0f) * Size[0];
    out[1] = Position.y + (Pivot[1] + 1.0f) * Size[1];
    out[2] = Position.x + (1.0f - Pivot[0]) * Size[0];
    out[3] = Position.y - (1.0f - Pivot[1]) * Size[1];
}
