/*
 * Keeps grid meshes in device buffers, and colours, animates, draws and breaks them up. CreateGrid
 * lays out (columns + 1) x (rows + 1) vertices and their indices, and must come before the shape
 * and colour writers, which share the walk in WriteRings. CEffectModel keeps its starting
 * description in Base, runs its channels from there on each update, and rewrites vertex colours
 * when the packed values change. Its draw turns the current values into a world and a texture
 * matrix. Shatter reads the buffers back and registers triangles as separate pieces.
 */
#include "effects/framework/effect_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/debug_log.h"
#include "base/random.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/framework/effect_view.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"
#include "graphics/field/geometry.h"

namespace {

// The target is locked only once the source is, and each is unlocked only if its own lock held.
// The byte count must fit both buffers.
template <class Buffer>
bool CopyInto(Buffer* from, Buffer* to, std::uint32_t bytes)
{
    void* source = nullptr;
    void* target = nullptr;
    const bool locked = SUCCEEDED(from->Lock(0, 0, &source, D3DLOCK_NOSYSLOCK)) && source != nullptr;
    const bool lockedTarget = locked && SUCCEEDED(to->Lock(0, 0, &target, D3DLOCK_NOSYSLOCK)) && target != nullptr;
    if (lockedTarget) std::memcpy(target, source, bytes);
    if (lockedTarget) to->Unlock();
    if (locked) from->Unlock();
    return lockedTarget;
}

// Grows or shrinks a buffer while keeping its leading contents. The new buffer is made and filled
// before the old one is released, so a failure leaves buffer and count as they were. Going from
// 600 to 900 two-byte indices makes 1800 bytes and copies 1200; the last 600 are left for the
// caller to fill.
template <class Buffer, class Make>
bool ResizeBuffer(Buffer*& buffer, std::uint32_t& count, std::uint32_t wanted, std::uint32_t size, Make make)
{
    if (wanted == count) return true;
    // Direct3D makes no buffer of zero bytes, so an empty one is held as null with a count of 0.
    if (wanted == 0) {
        if (buffer != nullptr) buffer->Release();
        buffer = nullptr;
        count = 0;
        return true;
    }
    Buffer* made = make(wanted * size);
    if (made == nullptr) return false;
    if (buffer != nullptr && count > 0 && !CopyInto(buffer, made, std::min(count, wanted) * size)) {
        made->Release();
        return false;
    }
    if (buffer != nullptr) buffer->Release();
    buffer = made;
    count = wanted;
    return true;
}

// Adding a half rounds to the nearest byte instead of cutting down: 0.5 becomes 128. The ends are
// tested first, so values outside 0..1 cannot wrap.
std::uint8_t ColorByte(float c) { return c >= 1.0f ? 255 : c <= 0.0f ? 0 : static_cast<std::uint8_t>(c * 255.0f + 0.5f); }

// The floats come as red, green, blue, alpha, while the packed word has alpha on top: {1, 0.5, 0,
// 1} gives 0xFFFF8000.
std::uint32_t ArgbOf(const float* rgba)
{
    return static_cast<std::uint32_t>(ColorByte(rgba[3])) << 24 | ColorByte(rgba[0]) << 16 | ColorByte(rgba[1]) << 8 |
           ColorByte(rgba[2]);
}

constexpr float kHalfPi = 1.5707964f;

}  // namespace

// --- MeshBuffers ----------------------------------------------------------------------------------

MeshBuffers::~MeshBuffers()
{
    if (vertexBuffer != nullptr) vertexBuffer->Release();
    if (indexBuffer != nullptr) indexBuffer->Release();
}

// The vertices are resized first, and the indices are not tried if that fails. When only the index
// step fails, the vertex buffer already has its new size.
bool MeshBuffers::Resize(std::uint32_t vertices, std::uint32_t indices)
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return false;
    const bool madeVertices = ResizeBuffer(vertexBuffer, vertexCount, vertices, sizeof(EffectMeshVertex), [&](std::uint32_t bytes) {
        IDirect3DVertexBuffer9* made = nullptr;
        // Usage 0 leaves the buffer readable, which SetAlphaRamp, ReadMesh and the copy in
        // ResizeBuffer depend on; a write-only buffer would not do.
        return SUCCEEDED(device->CreateVertexBuffer(bytes, 0, kEffectMeshFvf, D3DPOOL_DEFAULT, &made)) ? made : nullptr;
    });
    return madeVertices && ResizeBuffer(indexBuffer, indexCount, indices, 2, [&](std::uint32_t bytes) {
               IDirect3DIndexBuffer9* made = nullptr;
               return SUCCEEDED(device->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &made)) ? made
                                                                                                             : nullptr;
           });
}

// The triangle count must stay within indexCount / 3. A failed step ends the chain, so nothing is
// drawn with half the bindings set.
bool MeshBuffers::Draw(std::uint32_t triangles) const
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return false;
    return SUCCEEDED(device->SetIndices(indexBuffer)) &&
           SUCCEEDED(device->SetStreamSource(0, vertexBuffer, 0, sizeof(EffectMeshVertex))) &&
           SUCCEEDED(device->SetFVF(kEffectMeshFvf)) &&
           SUCCEEDED(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount, 0, triangles));
}

// --- C3DModel -------------------------------------------------------------------------------------

bool C3DModel::CreateGrid(std::uint32_t columnCount, std::uint32_t rowCount)
{
    // Counted in 64 bits, so that large counts do not wrap into a small product. Two counts of
    // 0xFFFFFFFF would still wrap to 0, which is why the counts are also tested one by one. A grid
    // of 255 x 254 quads needs 256 x 255 = 65280 vertices.
    const std::uint64_t vertices = (std::uint64_t{columnCount} + 1) * (std::uint64_t{rowCount} + 1);
    if (columnCount >= kMaxMeshVertices || rowCount >= kMaxMeshVertices || vertices > kMaxMeshVertices) {
        DebugPrintf("effect mesh of %u x %u quads: more than 65535 vertices, not built", columnCount, rowCount);
        return false;
    }
    columns = columnCount;
    rows = rowCount;
    // A new pair starts empty, so Resize has no old contents to carry over.
    buffers = std::make_unique<MeshBuffers>();
    if (!buffers->Resize(static_cast<std::uint32_t>(vertices), columns * rows * 6)) return false;
    // Without columns or rows there are no triangles but still vertices: the grid counts as built,
    // and Draw later returns false for it.
    if (buffers->indexCount == 0) return true;
    void* data = nullptr;
    if (FAILED(buffers->indexBuffer->Lock(0, 0, &data, D3DLOCK_NOSYSLOCK)) || data == nullptr) return false;
    auto* out = static_cast<std::uint16_t*>(data);
    for (std::uint32_t i = 0; i < rows; ++i) {
        for (std::uint32_t k = 0; k < columns; ++k) {
            // a is the quad's corner on ring i and b the one on the next ring. The triangles (a, a
            // + 1, b) and (a + 1, b + 1, b) wind the same way, so culling treats both alike. With
            // 4 columns, i = 1 and k = 2 give a = 7 and b = 12: 7, 8, 12 and 8, 13, 12.
            const auto a = static_cast<std::uint16_t>(i * (columns + 1) + k);
            const auto b = static_cast<std::uint16_t>((i + 1) * (columns + 1) + k);
            const std::uint16_t quad[6] = {a, static_cast<std::uint16_t>(a + 1), b, static_cast<std::uint16_t>(a + 1),
                                           static_cast<std::uint16_t>(b + 1), b};
            out = std::copy(std::begin(quad), std::end(quad), out);
        }
    }
    buffers->indexBuffer->Unlock();
    return true;
}

// Calls write for every vertex, with f going from 0 on the first ring to 1 on the last and g
// likewise along the ring. Both ends are included, so a closed ring has two vertices at its seam,
// one with g = 0 and one with g = 1. False means nothing was written.
template <class Write>
bool C3DModel::WriteRings(Write write)
{
    if (buffers == nullptr || buffers->vertexBuffer == nullptr) return false;
    void* data = nullptr;
    // Locked without discarding, so a writer may change the colour alone and the rest of the
    // vertex stays.
    if (FAILED(buffers->vertexBuffer->Lock(0, 0, &data, D3DLOCK_NOSYSLOCK)) || data == nullptr) return false;
    auto* vertices = static_cast<EffectMeshVertex*>(data);
    for (std::uint32_t i = 0; i <= rows; ++i) {
        // A grid without rows would divide 0 by 0; its single ring counts as the start.
        const double f = rows == 0 ? 0.0 : static_cast<double>(i) / rows;
        for (std::uint32_t k = 0; k <= columns; ++k) {
            const double g = columns == 0 ? 0.0 : static_cast<double>(k) / columns;
            write(vertices[i * (columns + 1) + k], f, g);
        }
    }
    buffers->vertexBuffer->Unlock();
    return true;
}

// Ring 0 has radius0 at height 1, ring 1 has radius1 at height 0.
bool C3DModel::CreateTube(std::uint32_t segments, float radius0, float radius1)
{
    if (!CreateGrid(segments, 1)) return false;
    return WriteRings([&](EffectMeshVertex& v, double f, double g) {
        const float r = radius0 + (radius1 - radius0) * static_cast<float>(f);
        // The quarter turn back starts the ring at -z. With 4 segments the columns stand at -90,
        // 0, 90, 180 and 270 degrees; the last lies on the first but has u = 1, so the texture
        // closes without running backwards.
        const float a = kTwoPi * static_cast<float>(g) - kHalfPi;
        v = {std::cos(a) * r, 1.0f - static_cast<float>(f), std::sin(a) * r, baseColor, static_cast<float>(g),
             static_cast<float>(f)};
    });
}

// A band of the unit sphere, with the angles measured from the top: 0 is the pole at height 1, pi
// / 2 the equator and pi the bottom. For angles between 0 and pi the cosine is negative, so column
// 0 lies on the +z side, opposite to where a tube starts.
bool C3DModel::CreateArc(std::uint32_t columnCount, std::uint32_t rowCount, float angle0, float angle1)
{
    if (!CreateGrid(columnCount, rowCount)) return false;
    return WriteRings([&](EffectMeshVertex& v, double f, double g) {
        const float theta = angle0 + kHalfPi + (angle1 - angle0) * static_cast<float>(f);
        const float c = std::cos(theta), s = std::sin(theta);
        const float a = kTwoPi * static_cast<float>(g) - kHalfPi;
        v = {std::cos(a) * c, s, std::sin(a) * c, baseColor, static_cast<float>(g), static_cast<float>(f)};
    });
}

bool C3DModel::SetColorRamp(const float* rgba0, const float* rgba1, EaseFunction ease)
{
    const bool written = WriteRings([&](EffectMeshVertex& v, double f, double) {
        const float e = ease != nullptr ? ease(f) : static_cast<float>(f);
        float c[4];
        for (int n = 0; n < 4; ++n) c[n] = rgba0[n] + (rgba1[n] - rgba0[n]) * e;
        v.colour = ArgbOf(c);
    });
    // Taken over only after the vertices are written, so a failed ramp leaves the colour for later
    // shapes alone.
    if (written) baseColor = ArgbOf(rgba0);
    return written;
}

bool C3DModel::SetAlphaRamp(std::int32_t alpha0, std::int32_t alpha1, EaseFunction ease)
{
    return WriteRings([&](EffectMeshVertex& v, double f, double) {
        const float e = ease != nullptr ? ease(f) : static_cast<float>(f);
        const float step = e * (static_cast<float>(alpha1) - static_cast<float>(alpha0));
        // The step is limited before the cast, since converting a float outside the integer's
        // range is undefined. From 200 to 50 at e = 0.5 the step is -75 and the alpha 125; an ease
        // that overshoots ends at 0 or 255.
        const std::int32_t alpha = std::clamp(alpha0 + static_cast<std::int32_t>(std::clamp(step, -512.0f, 512.0f)), 0, 255);
        v.colour = (v.colour & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24;
    });
}

bool C3DModel::SetColor(std::uint32_t colour)
{
    // Set even when there are no buffers yet, so a shape built later takes this colour.
    baseColor = colour;
    return WriteRings([&](EffectMeshVertex& v, double, double) { v.colour = colour; });
}

bool C3DModel::Draw() const
{
    if (buffers == nullptr || buffers->indexCount == 0) return false;
    // With lighting off the vertices' own colours are used. The guard lives until the return and
    // so covers the draw.
    const rothmel::device_state::render_state_change_t lighting(D3DRS_LIGHTING, 0);
    return buffers->Draw(buffers->indexCount / 3);
}

// Fills out only when both locks hold; otherwise out is left as it was. The vertex buffer is
// unlocked on either path.
bool ReadMesh(const MeshBuffers& buffers, mesh_copy_t& out)
{
    if (buffers.vertexBuffer == nullptr || buffers.indexBuffer == nullptr) return false;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (FAILED(buffers.vertexBuffer->Lock(0, 0, &vertices, D3DLOCK_NOSYSLOCK)) || vertices == nullptr) return false;
    const bool indexed = SUCCEEDED(buffers.indexBuffer->Lock(0, 0, &indices, D3DLOCK_NOSYSLOCK)) && indices != nullptr;
    if (indexed) {
        const auto* v = static_cast<const EffectMeshVertex*>(vertices);
        const auto* i = static_cast<const std::uint16_t*>(indices);
        out.vertices.assign(v, v + buffers.vertexCount);
        out.indices.assign(i, i + buffers.indexCount);
        buffers.indexBuffer->Unlock();
    }
    buffers.vertexBuffer->Unlock();
    return indexed;
}

// Reads a copy and leaves the mesh as it is. The position transform is applied before the centre
// is taken, so the pieces start and fly in the transformed space; null transforms leave positions
// or texture coordinates unchanged.
void C3DModel::Shatter(std::u16string_view texture, std::int32_t renderType, const D3DXMATRIX* positionTransform,
                       const D3DXMATRIX* textureTransform, double lifetimeFactor, float speed) const
{
    mesh_copy_t mesh;
    if (buffers == nullptr || !ReadMesh(*buffers, mesh) || mesh.vertices.empty()) return;
    std::vector<D3DXVECTOR3> positions(mesh.vertices.size());
    std::vector<D3DXVECTOR2> uvs(mesh.vertices.size());
    D3DXVECTOR3 centre(0.0f, 0.0f, 0.0f);
    for (std::size_t n = 0; n < mesh.vertices.size(); ++n) {
        const EffectMeshVertex& v = mesh.vertices[n];
        positions[n] = {v.x, v.y, v.z};
        uvs[n] = {v.u, v.v};
        if (positionTransform != nullptr) D3DXVec3TransformCoord(&positions[n], &positions[n], positionTransform);
        if (textureTransform != nullptr) D3DXVec2TransformCoord(&uvs[n], &uvs[n], textureTransform);
        centre += positions[n];
    }
    // The mean of the vertices, not of the faces, so the doubled seam vertices count twice.
    centre = centre / static_cast<float>(positions.size());
    // The pieces share one texture: it is looked up with the first, each piece taking a reference.
    D3DTexture* shared = nullptr;
    // Kept apart from shared, so a lookup that leaves the texture null is not repeated for every
    // piece.
    bool lookedUp = false;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint16_t corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        // A triangle that names a vertex outside the copy is skipped rather than read.
        if (std::any_of(std::begin(corner), std::end(corner), [&](std::uint16_t i) { return i >= positions.size(); }))
            continue;
        const D3DXVECTOR3 middle = (positions[corner[0]] + positions[corner[1]] + positions[corner[2]]) * 0.33333334f;
        const float r1 = random_float_in_range({0.0f, 1.0f});
        // The random share spreads lifetimes over about 0.7 to 1.3 times the factor: r1 = 0.5 with
        // a factor of 2 gives 2.
        const double lifetime = static_cast<double>(r1 * 0.59999996f + 0.7f) * lifetimeFactor;
        const D3DXVECTOR3 axis = RandomDirection();
        auto* piece = new CTriangle(PrimitiveDesc(middle, D3DXVECTOR2(1.0f, 1.0f), 0xFFFFFFFFu), lifetime, renderType);
        piece->OrientMode = kOrientSpin;
        piece->Axis = axis;
        // Tested before the texture is touched, so no reference is added for a piece that was not
        // registered.
        if (RegisterPrimitive(piece) == nullptr) continue;
        if (!lookedUp) {
            LoadEffectTexture(shared, texture);
            lookedUp = true;
        }
        if (shared != nullptr) {
            shared->AddRef();
            piece->Texture = shared;
        }
        for (int c = 0; c < 3; ++c) {
            // Corners are stored relative to the middle, which is the piece's own position, so it
            // spins about itself and not about the mesh.
            piece->Corners[c] = positions[corner[c]] - middle;
            piece->CornerUV[c][0] = uvs[corner[c]].x;
            piece->CornerUV[c][1] = uvs[corner[c]].y;
            piece->CornerColors[c] = mesh.vertices[corner[c]].colour;
        }
        D3DXVECTOR3 outward = middle - centre;
        // A zero vector has no direction to normalise; a face whose middle is the centre gets no
        // velocity and stays in place.
        if (D3DXVec3LengthSq(&outward) > 0.0f) D3DXVec3Normalize(&outward, &outward);
        const D3DXVECTOR3 velocity = outward * ((random_float_in_range({0.0f, 1.0f}) * 0.59999996f + 0.7f) * speed);
        piece->SetChannel(kChannelPosition, AnimDrift3, EaseSqrt, {velocity.x, velocity.y, velocity.z});
        const float spin = random_float_in_range({0.0f, 1.0f}) * kTwoPi - 3.1415927f;
        piece->SetChannel(kChannelRotation, AnimDrift1, EaseLinear, {spin});
        piece->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.0f}, {0.7f});
    }
    // Gives up the reference from the lookup; the pieces hold their own.
    if (shared != nullptr) shared->Release();
}

// --- CEffectModel ---------------------------------------------------------------------------------

CEffectModel::CEffectModel(double duration, const EffectModelDesc& desc, std::int32_t layer)
    : CEffect(layer, kUpdateOrdinary, 1, 0.0, kRegisterBackOnLayers12),
      Base(desc),
      Duration(duration),
      Position(desc.position),
      Scale(desc.scale),
      Angle(desc.angle),
      Color0(desc.colour0),
      Color1(desc.colour1),
      UV(desc.uv)
{
    // Must be set before a shape is built, because CreateTube and CreateArc write baseColor into
    // their vertices.
    Model.baseColor = desc.colour0;
}

CEffectModel::~CEffectModel()
{
    if (Texture != nullptr) Texture->Release();
}

// Once the duration is reached the channels no longer run, and the result is that of Finish, or
// false without one. The values shown then stay those of the last update before the end.
bool CEffectModel::Update(double)
{
    if (Elapsed >= Duration) return Finish != nullptr && Finish(this);
    const auto run = [&](model_channel_t channel, float* out, const float* start) {
        const MotionChannel& c = Channels[channel];
        RunAnimator(c.motion, out, start, Elapsed, Duration, c.ease, c.a.data(), c.b.data());
    };
    run(kModelPosition, &Position.x, &Base.position.x);
    run(kModelScale, &Scale.x, &Base.scale.x);
    run(kModelAngle, &Angle, &Base.angle);
    run(kModelUV, UV.data(), Base.uv.data());
    // Colours go first: they write whole words, alpha included, and UpdateAlpha then replaces the
    // top byte.
    UpdateColors();
    UpdateAlpha();
    return true;
}

void CEffectModel::UpdateColors()
{
    if (Channels[kModelColor0].motion == NoMotion && Channels[kModelColor1].motion == NoMotion) return;
    float base0[4], base1[4], out0[4], out1[4];
    ColorToFloats(Base.colour0, base0);
    ColorToFloats(Base.colour1, base1);
    // The outputs start at the base colours, so a channel whose motion writes nothing still yields
    // a valid colour.
    std::copy(std::begin(base0), std::end(base0), out0);
    std::copy(std::begin(base1), std::end(base1), out1);
    const MotionChannel& c0 = Channels[kModelColor0];
    const MotionChannel& c1 = Channels[kModelColor1];
    c0.motion(out0, base0, Elapsed, Duration, c0.ease, c0.a.data(), c0.b.data());
    c1.motion(out1, base1, Elapsed, Duration, c1.ease, c1.a.data(), c1.b.data());
    const std::uint32_t colour0 = ColorToARGB(out0), colour1 = ColorToARGB(out1);
    // Compared as packed bytes, so a change too small to move a byte costs no buffer lock.
    if (colour0 == Color0 && colour1 == Color1) return;
    Color0 = colour0;
    Color1 = colour1;
    if (colour0 == colour1)
        Model.SetColor(colour0);
    else
        Model.SetColorRamp(out0, out1, ColorRampEase);
}

// The channel gives a factor on the base alphas, not on the current ones, so repeated updates do
// not compound: a base of 128 at factor 0.5 is 64 each time.
void CEffectModel::UpdateAlpha()
{
    const MotionChannel& c = Channels[kModelAlpha];
    if (c.motion == NoMotion) return;
    const float one = 1.0f;
    float factor = 1.0f;
    c.motion(&factor, &one, Elapsed, Duration, c.ease, c.a.data(), c.b.data());
    const auto scaled = [&](std::uint32_t colour) {
        const float value = static_cast<float>(colour >> 24) * factor;
        // Limited before the cast, with 0 for a value that is not finite; the range is wider than
        // a byte because SetAlphaRamp does the final clamp.
        return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, -1.0f, 1024.0f)) : 0;
    };
    const std::int32_t alpha0 = scaled(Base.colour0), alpha1 = scaled(Base.colour1);
    if (alpha0 == static_cast<std::int32_t>(Color0 >> 24) && alpha1 == static_cast<std::int32_t>(Color1 >> 24)) return;
    if (alpha0 == alpha1) {
        const auto alpha = static_cast<std::uint32_t>(std::clamp(alpha0, 0, 255));
        // A ramp between equal ends sets one alpha but keeps each vertex's colour, which SetColor
        // would overwrite.
        Model.SetAlphaRamp(alpha0, alpha0, nullptr);
        Model.baseColor = (Model.baseColor & 0x00FFFFFFu) | alpha << 24;
    } else {
        Model.SetAlphaRamp(alpha0, alpha1, AlphaRampEase);
    }
    Color0 = (Color0 & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha0 & 0xFF) << 24;
    Color1 = (Color1 & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha1 & 0xFF) << 24;
}

D3DXMATRIX CEffectModel::GetWorldMatrix() const
{
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX rotation;
    // Without alignment Axis is what the model turns about. With it Axis is where the model's up
    // points: the model is first spun by Angle about y, then tipped over.
    if (!AlignToAxis) {
        D3DXMatrixRotationAxis(&rotation, &Axis, Angle);
    } else {
        if (Angle == 0.0f)
            D3DXMatrixIdentity(&rotation);
        else
            D3DXMatrixRotationY(&rotation, Angle);
        rotation = rotation * RotationBetween(up, Axis);
    }
    // Comes after the model's own turn, so it tips the finished orientation by the turn that takes
    // world up towards the viewer.
    if (FaceCamera) rotation = rotation * RotationBetween(up, -EffectView::Instance().Direction);
    D3DXMATRIX scale, move;
    D3DXMatrixScaling(&scale, Scale.x, Scale.y, Scale.z);
    D3DXMatrixTranslation(&move, Position.x, Position.y, Position.z);
    // Row vectors meet the scale first, so it acts along the model's own axes, and the move is
    // neither turned nor scaled.
    return scale * rotation * move;
}

D3DXMATRIX CEffectModel::GetTextureMatrix() const
{
    D3DXMATRIX uv;
    D3DXMatrixIdentity(&uv);
    uv._11 = UV[2] - UV[0];
    uv._22 = UV[3] - UV[1];
    uv._31 = UV[0];
    uv._32 = UV[1];
    return uv;
}

// False only without a device; a mesh that draws nothing still gives true.
bool CEffectModel::Draw()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return false;
    using namespace rothmel::device_state;
    SetWorldTransform(GetWorldMatrix());
    // The stage ignores its texture matrix unless a coordinate count is set here.
    const stage_state_change_t transformFlags({0, D3DTSS_TEXTURETRANSFORMFLAGS}, D3DTTFF_COUNT2);
    const D3DXMATRIX uv = GetTextureMatrix();
    device->SetTransform(D3DTS_TEXTURE0, &uv);
    BindEffectTexture(Texture);
    const render_state_change_t cull(D3DRS_CULLMODE, CullBack ? D3DCULL_CCW : D3DCULL_NONE);
    const render_state_change_t zEnable(D3DRS_ZENABLE, DepthTest ? 1u : 0u);
    const sampler_state_change_t addressU({0, D3DSAMP_ADDRESSU}, AddressMode);
    const sampler_state_change_t addressV({0, D3DSAMP_ADDRESSV}, AddressMode);
    if (Clip) {
        device->SetClipPlane(0, ClipPlane.data());
        // The guard belongs to this block, so Model.Draw is called inside it while clipping is on.
        const render_state_change_t clip(D3DRS_CLIPPLANEENABLE, 1);
        Model.Draw();
    } else {
        Model.Draw();
    }
    return true;
}
