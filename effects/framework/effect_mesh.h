// Effect meshes: C3DModel is a grid of rings in a vertex and an index buffer, built as a tube or
// a zone of the unit sphere and recoloured ring by ring; CEffectModel is the task that animates
// one over a fixed duration and draws it with its own texture and states.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"
#include "platform/gfx/device.h"

class D3DTexture;

struct EffectMeshVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
inline constexpr std::uint32_t kEffectMeshFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// 16-bit indices reach this many vertices at most.
inline constexpr std::uint64_t kMaxMeshVertices = 65535;

// The buffers of one mesh build; resizing keeps what fits of the old content.
class MeshBuffers {
public:
    MeshBuffers() = default;
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;
    ~MeshBuffers();

    bool Resize(std::uint32_t vertices, std::uint32_t indices);
    bool Draw(std::uint32_t triangles) const;

    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    std::uint32_t vertexCount = 0;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    std::uint32_t indexCount = 0;
};

// A mesh's vertices and indices as they stand, read under one lock of each buffer.
struct mesh_copy_t {
    std::vector<EffectMeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};
// False, with nothing read, when a buffer is missing or does not lock.
bool ReadMesh(const MeshBuffers& buffers, mesh_copy_t& out);

class C3DModel {
public:
    virtual ~C3DModel() = default;

    // (columns + 1) x (rows + 1) vertices; fails (logged) past 65,535 vertices.
    bool CreateGrid(std::uint32_t columns, std::uint32_t rows);
    // One ring of quads from the top ring (y 1, radius0) to the bottom ring (y 0, radius1).
    bool CreateTube(std::uint32_t segments, float radius0, float radius1);
    // The zone of the unit sphere between two angles from the top pole.
    bool CreateArc(std::uint32_t columns, std::uint32_t rows, float angle0, float angle1);
    bool SetColorRamp(const float* rgba0, const float* rgba1, EaseFunction ease);
    bool SetAlphaRamp(std::int32_t alpha0, std::int32_t alpha1, EaseFunction ease);
    // Every vertex (and the base colour) in one colour.
    bool SetColor(std::uint32_t colour);
    bool Draw() const;
    // Breaks the mesh into one registered triangle particle per triangle, flying out from its
    // centre and fading; the mesh itself is left as it is. Both transforms may be null.
    void Shatter(std::u16string_view texture, std::int32_t renderType, const D3DXMATRIX* positionTransform,
                 const D3DXMATRIX* textureTransform, double lifetimeFactor, float speed) const;

    std::unique_ptr<MeshBuffers> buffers;
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    std::uint32_t baseColor = 0xFFFFFFFFu;

private:
    template <class Write>
    bool WriteRings(Write write);
};

struct EffectModelDesc {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 scale{1.0f, 1.0f, 1.0f};
    float angle = 0.0f;
    std::uint32_t colour0 = 0xFFFFFFFFu;
    std::uint32_t colour1 = 0xFFFFFFFFu;
    std::array<float, 4> uv{0.0f, 0.0f, 1.0f, 1.0f};
    float extra = 0.0f;
};

enum model_channel_t : std::uint32_t {
    kModelPosition,
    kModelScale,
    kModelAngle,
    kModelUV,
    kModelColor0,
    kModelColor1,
    kModelAlpha,
    kModelChannelCount
};

class CEffectModel : public CEffect {
public:
    CEffectModel(double duration, const EffectModelDesc& desc, std::int32_t layer);
    ~CEffectModel() override;

    bool Update(double dt) override;
    bool Draw() override;
    D3DXMATRIX GetWorldMatrix() const;
    // Maps the mesh's (u, v) into the current texture rectangle.
    D3DXMATRIX GetTextureMatrix() const;

    EffectModelDesc Base;
    double Duration;
    C3DModel Model;
    D3DTexture* Texture = nullptr;
    D3DXVECTOR3 Position;
    D3DXVECTOR3 Scale;
    D3DXVECTOR3 Axis{0.0f, 1.0f, 0.0f};
    float Angle;
    std::uint32_t Color0;
    std::uint32_t Color1;
    std::array<float, 4> UV;
    EaseFunction ColorRampEase = EaseLinear;
    EaseFunction AlphaRampEase = EaseLinear;
    bool FaceCamera = false;
    bool AlignToAxis = false;
    bool CullBack = false;
    bool DepthTest = true;
    bool Clip = false;
    std::array<float, 4> ClipPlane{};
    std::uint32_t AddressMode = 1;  // wrap
    bool (*Finish)(CEffectModel* task) = nullptr;
    std::uint32_t FinishWord = 0;
    std::array<MotionChannel, kModelChannelCount> Channels;

private:
    void UpdateColors();
    void UpdateAlpha();
};
