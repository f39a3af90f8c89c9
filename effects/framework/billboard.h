// Particles: small drawables with a lifetime whose position, size, pivot, rotation, colour, alpha
// and texture rectangle each follow a motion channel. CBillboard is the camera-facing quad and
// the base of the other kinds; a vertex manager owns and batches the particles of its render
// type, and a particle can also draw itself alone.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "effects/framework/animators.h"
#include "effects/framework/effect_task.h"
#include "platform/gfx/d3dx_math.h"

class D3DTexture;
struct EffectFog;
struct EffectView;

// The start of a particle: position (world units; screen pixels for a screen plane), half
// width and height, pivot (-1 left/top edge, 0 centre, +1 right/bottom edge), rotation about the
// view axis, colour and texture rectangle.
struct PrimitiveDesc {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float width = 0.0f;
    float height = 0.0f;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    float rotation = 0.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
    std::array<float, 4> uv{0.0f, 0.0f, 1.0f, 1.0f};

    PrimitiveDesc() = default;
    PrimitiveDesc(const D3DXVECTOR3& position, const D3DXVECTOR2& size, std::uint32_t colour,
                  const std::array<float, 4>& uv = {0.0f, 0.0f, 1.0f, 1.0f}, float rotation = 0.0f);
};

// A pre-transformed particle vertex: screen pixels, depth, 1/w, colour, fog factor in the
// specular alpha, texture coordinates.
struct EffectScreenVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;
};
inline constexpr std::uint32_t kEffectScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// A world-space particle vertex; the device applies view and projection.
struct EffectWorldVertex {
    float x, y, z;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;
};
inline constexpr std::uint32_t kEffectWorldFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
// The largest particle vertex.
inline constexpr std::uint32_t kMaxParticleVertexSize = sizeof(EffectScreenVertex);

// A point on the screen: pixels, depth, 1/w and w.
struct projected_point_t {
    float x, y, z, rhw, w;
};

struct MotionChannel {
    MotionFunction motion = NoMotion;
    channel_easing_t ease;
    std::array<float, 4> a{};
    std::array<float, 4> b{};
};

enum channel_t : std::uint32_t {
    kChannelPosition,
    kChannelSize,
    kChannelPivot,
    kChannelRotation,
    kChannelColor,
    kChannelAlpha,
    kChannelUV,
    kChannelCount
};
// The bit of LingerChannels that keeps a channel running after the lifetime (bits 1 to 7).
constexpr std::uint8_t LingerBit(channel_t channel) { return static_cast<std::uint8_t>(1u << (channel + 1)); }

// A float channel value as a colour byte: times 255, truncated, kept within 0..255.
inline std::uint32_t ChannelValueByte(float value)
{
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255u : static_cast<std::uint32_t>(scaled);
}

// Each colour byte times alpha / 255.
std::uint32_t PremultiplyAlpha(std::uint32_t argb);

class CBillboard {
public:
    CBillboard(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType);
    // Copies every field, the texture pointer too: the caller adds its reference.
    CBillboard(const CBillboard& other) = default;
    CBillboard& operator=(const CBillboard&) = delete;
    // Drops the texture reference.
    virtual ~CBillboard();

    // Particles of every kind come from the particle pool.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);

    // Runs the channels (the manager has advanced Elapsed already); false ends the particle.
    virtual bool Update(double dt);
    // Draws this particle alone; false when it has no vertices this frame.
    virtual bool Draw();
    // Writes the vertices; 0 when the particle is not visible this frame.
    virtual int BuildVertices(void* out) const;
    // The billboard's own vertices under a view the caller holds (billboard_vertices.h).
    int BuildVerticesUnder(const EffectView& view, void* out) const;
    virtual std::uint32_t GetFVF() const { return kEffectScreenFvf; }
    virtual std::uint32_t GetStride() const { return sizeof(EffectScreenVertex); }
    // Left, top, right, bottom in the particle's own x-y plane.
    virtual void GetScreenRect(float* out) const;

    // Sets a channel's animator, easing and parameter blocks, and marks the channel in
    // AnimatedChannels: a channel's animator is given through here, not by writing Channels.
    MotionChannel& SetChannel(channel_t channel, MotionFunction motion, EaseFunction ease,
                              const std::array<float, 4>& a = {}, const std::array<float, 4>& b = {});

    bool Registered() const { return (Flags & kTaskRegistered) != 0; }
    bool Started() const { return (Flags & kTaskStarted) != 0; }

    // What a frame's update and draw read comes first, in the particle's first two cache lines;
    // the start values and the channels, which only the update reads, follow.
    std::int32_t VertexSlot = -1;
    std::int32_t RenderType;
    std::uint32_t Flags = 0;
    std::uint32_t UpdateMask;
    std::uint32_t DrawMask = 1;
    float StartAlpha;
    double Elapsed = 0.0;
    double TimeScale = 1.0;
    double Lifetime;
    D3DTexture* Texture = nullptr;
    D3DXVECTOR3 Position;
    float Size[2];
    float Pivot[2];
    float Rotation;
    std::uint32_t Color;
    float UVRect[4];
    bool DepthTest = true;
    std::uint8_t LingerChannels = 0;
    // A bit for each channel SetChannel gave an animator (bit 0 the position): an update runs
    // those alone and leaves the others' memory untouched.
    std::uint8_t AnimatedChannels = 0;
    PrimitiveDesc StartDesc;
    std::array<MotionChannel, kChannelCount> Channels;

protected:
    // The texture coordinates with the image's share of its texture applied.
    std::array<float, 4> TextureRect() const;
    // The colour as drawn: premultiplied for render type 6.
    std::uint32_t DrawColor() const { return RenderType == 6 ? PremultiplyAlpha(Color) : Color; }
    // Writes a screen quad about an anchor: corner offsets left, right, top, bottom in pixels,
    // turned by the rotation; returns 4.
    int WriteScreenQuad(void* out, const projected_point_t& anchor, const float (&edges)[4], std::uint32_t colour,
                        std::uint32_t specular) const;
    // Sets the vertex format, binds the texture and draws the vertices.
    bool DrawStrip(const void* vertices, std::uint32_t primitives, D3DPRIMITIVETYPE type) const;

private:
    template <channel_t Channel>
    bool RunChannel();
    template <channel_t Channel>
    void RunIfAnimated(bool living);
};

// Each float times 255, truncated to 8 bits: red, green, blue, alpha to ARGB.
std::uint32_t ColorToARGB(const float* rgba);
// ARGB to red, green, blue, alpha floats, each byte / 255.
void ColorToFloats(std::uint32_t argb, float* rgba);
// The screen point of a world point under the effect view; false when it lies on or behind
// the camera plane (w <= 0).
bool ProjectPoint(const D3DXVECTOR3& point, projected_point_t& out);
// The fog colour word of a vertex at a depth: 0 with the fog factor in its alpha when fog is on.
std::uint32_t FogSpecular(float depth);
// The same under a fog looked up once by a caller that fogs many vertices.
std::uint32_t FogSpecular(const EffectFog& fog, float depth);
// Binds a texture (or none) on stage 0; a failure is logged.
void BindEffectTexture(D3DTexture* texture);
