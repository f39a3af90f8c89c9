// Meshes of the extension library: a vertex buffer, a 16- or 32-bit index buffer of triangles,
// one attribute (subset id) per face and an attribute table of sorted subsets, made on a
// device and drawn subset by subset. Also the mesh helpers the model code uses: declarations
// and FVFs, normals, tangents, adjacency and ray picking.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_buffer.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/d3dx_tex.h"
#include "platform/gfx/device.h"

inline constexpr std::uint32_t D3DXMESH_32BIT = 0x001;
inline constexpr std::uint32_t D3DXMESH_DONOTCLIP = 0x002;
inline constexpr std::uint32_t D3DXMESH_POINTS = 0x004;
inline constexpr std::uint32_t D3DXMESH_RTPATCHES = 0x008;
inline constexpr std::uint32_t D3DXMESH_VB_SYSTEMMEM = 0x010;
inline constexpr std::uint32_t D3DXMESH_VB_MANAGED = 0x020;
inline constexpr std::uint32_t D3DXMESH_VB_WRITEONLY = 0x040;
inline constexpr std::uint32_t D3DXMESH_VB_DYNAMIC = 0x080;
inline constexpr std::uint32_t D3DXMESH_IB_SYSTEMMEM = 0x100;
inline constexpr std::uint32_t D3DXMESH_IB_MANAGED = 0x200;
inline constexpr std::uint32_t D3DXMESH_IB_WRITEONLY = 0x400;
inline constexpr std::uint32_t D3DXMESH_IB_DYNAMIC = 0x800;
inline constexpr std::uint32_t D3DXMESH_VB_SHARE = 0x1000;
inline constexpr std::uint32_t D3DXMESH_USEHWONLY = 0x2000;
inline constexpr std::uint32_t D3DXMESH_SYSTEMMEM = 0x110;
inline constexpr std::uint32_t D3DXMESH_MANAGED = 0x220;
inline constexpr std::uint32_t D3DXMESH_WRITEONLY = 0x440;
inline constexpr std::uint32_t D3DXMESH_DYNAMIC = 0x880;

// Largest mesh the library makes: keeps buffer sizes inside 32 bits.
inline constexpr std::uint32_t kMaxMeshElements = 1u << 24;

struct D3DXATTRIBUTERANGE {
    std::uint32_t AttribId;
    std::uint32_t FaceStart;
    std::uint32_t FaceCount;
    std::uint32_t VertexStart;
    std::uint32_t VertexCount;
};

struct D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    char* pTextureFilename;
};

struct D3DXEFFECTINSTANCE;

class ID3DXMesh final : public rothmel::gfx::ref_counted_t {
public:
    std::uint32_t GetNumFaces() const { return faces_; }
    std::uint32_t GetNumVertices() const { return vertices_; }
    std::uint32_t GetFVF() const { return fvf_; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) const;
    std::uint32_t GetNumBytesPerVertex() const { return stride_; }
    std::uint32_t GetOptions() const { return options_; }
    HRESULT GetDevice(IDirect3DDevice9** device) const;
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) const;
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) const;
    HRESULT LockVertexBuffer(std::uint32_t flags, void** data);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(std::uint32_t flags, void** data);
    HRESULT UnlockIndexBuffer();
    HRESULT LockAttributeBuffer(std::uint32_t flags, std::uint32_t** data);
    HRESULT UnlockAttributeBuffer();
    // With a null table only the entry count.
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, std::uint32_t* size) const;
    HRESULT SetAttributeTable(const D3DXATTRIBUTERANGE* table, std::uint32_t size);
    // Sorts faces by attribute (stable) and builds the attribute table; the face remap gives the
    // old face of each new position when asked for.
    HRESULT SortByAttribute(std::vector<std::uint32_t>* faceRemap);
    HRESULT CloneMeshFVF(std::uint32_t options, std::uint32_t fvf, IDirect3DDevice9* device, ID3DXMesh** clone) const;
    HRESULT CloneMesh(std::uint32_t options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                      ID3DXMesh** clone) const;
    // Three words per face: the face across each edge, 0xFFFFFFFF at a border. Edges match when
    // their end points lie within epsilon of each other.
    HRESULT GenerateAdjacency(float epsilon, std::uint32_t* adjacency) const;
    HRESULT DrawSubset(std::uint32_t attribId);

    const std::vector<D3DVERTEXELEMENT9>& elements() const { return elements_; }
    bool Uses32BitIndices() const { return (options_ & D3DXMESH_32BIT) != 0; }
    // Vertex index `corner` (0..2) of a face, whatever the index size.
    std::uint32_t Index(std::uint32_t face, std::uint32_t corner) const;

private:
    friend HRESULT D3DXCreateMesh(std::uint32_t, std::uint32_t, std::uint32_t, const D3DVERTEXELEMENT9*,
                                  IDirect3DDevice9*, ID3DXMesh**);
    ID3DXMesh() = default;
    ~ID3DXMesh() override;

    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer9* indexBuffer_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    std::vector<D3DVERTEXELEMENT9> elements_;
    std::vector<std::uint32_t> attributes_;
    std::vector<D3DXATTRIBUTERANGE> table_;
    std::uint32_t faces_ = 0;
    std::uint32_t vertices_ = 0;
    std::uint32_t options_ = 0;
    std::uint32_t fvf_ = 0;
    std::uint32_t stride_ = 0;
};

HRESULT D3DXCreateMesh(std::uint32_t faces, std::uint32_t vertices, std::uint32_t options,
                       const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device, ID3DXMesh** mesh);
HRESULT D3DXCreateMeshFVF(std::uint32_t faces, std::uint32_t vertices, std::uint32_t options, std::uint32_t fvf,
                          IDirect3DDevice9* device, ID3DXMesh** mesh);

HRESULT D3DXDeclaratorFromFVF(std::uint32_t fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);
// The FVF a declaration stands for, or D3DERR_INVALIDCALL when no FVF describes it.
HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* declaration, std::uint32_t* fvf);
std::uint32_t D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* declaration, std::uint32_t stream);
std::uint32_t D3DXGetDeclLength(const D3DVERTEXELEMENT9* declaration);

// Area-weighted vertex normals written into the mesh's normal element; faces sharing a
// position through the adjacency are not split.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const std::uint32_t* adjacency);

// Per-vertex tangents from the texture coordinates of set texStage, written into the tangent
// element of index tangentIndex, and binormals into binormal element binormIndex unless that is
// D3DX_DEFAULT; made perpendicular to the normals when the mesh has them. With wrap non-zero the
// texture coordinates wrap (a difference takes the short way round); with adjacency (three
// neighbours a face, 0xFFFFFFFF for none) vertices of neighbouring faces at the same position
// share their tangents, as vertices shared by index do.
HRESULT D3DXComputeTangent(ID3DXMesh* mesh, std::uint32_t texStage, std::uint32_t tangentIndex,
                           std::uint32_t binormIndex, std::uint32_t wrap, const std::uint32_t* adjacency);

struct D3DXINTERSECTINFO {
    std::uint32_t FaceIndex;
    float U;
    float V;
    float Dist;
};

// The nearest face of one subset that the ray hits (from either side); hit false when none.
// The hit point is v0 + u (v1 − v0) + v (v2 − v0); allHits, when asked for, lists every hit.
HRESULT D3DXIntersectSubset(ID3DXMesh* mesh, std::uint32_t attribId, const D3DXVECTOR3* rayPos,
                            const D3DXVECTOR3* rayDir, bool* hit, std::uint32_t* faceIndex, float* u, float* v,
                            float* dist, ID3DXBuffer** allHits, std::uint32_t* countOfHits);
