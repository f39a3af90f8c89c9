/*
 * Builds small meshes on the recording device and checks creation, cloning, attribute sorting,
 * adjacency, normals, tangents, ray hits and declaration conversion, plus software skinning
 * without a device. Most mesh tests fill mesh_ through a helper or by locking its buffers, run one
 * library call, then lock again to read the result or look at the calls the device logged. The
 * fixture releases mesh_ at the end, while extra objects such as a clone are released by the test
 * that asked for them. Expected values follow from the vertex and index order, so changing a
 * helper's layout changes the numbers in the tests that use it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gfx/d3dx_mesh.h"
#include "platform/gfx/d3dx_skin.h"
#include "platform/gfx/device_fixture.h"

namespace rothmel::test {
namespace {

// Must match the D3DFVF_XYZ layout of three packed floats, 12 bytes, because locked vertex memory
// and the skinning input are read and written through it.
struct position_t {
    float x, y, z;
};

class d3dx_mesh_test : public recording_device_test {
protected:
    // mesh_ goes before the base teardown runs, so that the mesh and its buffers are not still
    // held when the fixture below it finishes.
    void TearDown() override
    {
        gfx::SafeRelease(mesh_);
        recording_device_test::TearDown();
    }

    // A strip of `quads` unit squares on the ground, two triangles each, faces alternating
    // between attributes 1 and 0 so that sorting has work to do.
    void MakeStrip(std::uint32_t quads, std::uint32_t options)
    {
        // Neighbouring squares share a pair of vertices, so n squares need n + 1 pairs. Vertex 2i
        // lies at (i, 0, 0) and 2i + 1 at (i, 0, 1); two squares give 6 vertices and 4 faces.
        const std::uint32_t vertices = (quads + 1) * 2;
        ASSERT_EQ(D3DXCreateMeshFVF(quads * 2, vertices, options, D3DFVF_XYZ, device_, &mesh_), D3D_OK);
        position_t* p = nullptr;
        mesh_->LockVertexBuffer(0, reinterpret_cast<void**>(&p));
        for (std::uint32_t i = 0; i <= quads; ++i) {
            p[i * 2] = {static_cast<float>(i), 0, 0};
            p[i * 2 + 1] = {static_cast<float>(i), 0, 1};
        }
        mesh_->UnlockVertexBuffer();
        void* indices = nullptr;
        mesh_->LockIndexBuffer(0, &indices);
        std::uint32_t* ids = nullptr;
        mesh_->LockAttributeBuffer(0, &ids);
        for (std::uint32_t q = 0; q < quads; ++q) {
            // Square 0 becomes (0, 1, 2) and (2, 1, 3), which share the edge 1-2. The winding
            // makes the face normals point up in +y, and the adjacency and ray tests rely on this
            // exact corner order.
            const std::uint32_t tri[6] = {q * 2, q * 2 + 1, q * 2 + 2, q * 2 + 2, q * 2 + 1, q * 2 + 3};
            for (std::uint32_t k = 0; k < 6; ++k) {
                // The lock returns untyped memory whose element width depends on the creation
                // options. Writing 32-bit values into a 16-bit buffer would overrun it and
                // scramble the faces.
                if (mesh_->Uses32BitIndices()) {
                    static_cast<std::uint32_t*>(indices)[q * 6 + k] = tri[k];
                } else {
                    static_cast<std::uint16_t*>(indices)[q * 6 + k] = static_cast<std::uint16_t>(tri[k]);
                }
            }
            // One attribute id per face, not per vertex. The higher id comes first, so the faces
            // start out of order: 1, 0, 1, 0 for two squares.
            ids[q * 2] = 1;
            ids[q * 2 + 1] = 0;
        }
        mesh_->UnlockAttributeBuffer();
        mesh_->UnlockIndexBuffer();
    }

    ID3DXMesh* mesh_ = nullptr;
};

TEST_F(d3dx_mesh_test, SixteenBitMeshesRefuseMoreVerticesThanTheyCanIndex)
{
    // 16-bit indices reach at most 65536 vertices, so 70000 is refused although the single face
    // would need just three of them. The same size passes once 32-bit indices are asked for.
    EXPECT_EQ(D3DXCreateMeshFVF(1, 70000, 0, D3DFVF_XYZ, device_, &mesh_), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh_, nullptr);
    ASSERT_EQ(D3DXCreateMeshFVF(1, 70000, D3DXMESH_32BIT, D3DFVF_XYZ, device_, &mesh_), D3D_OK);
    // GetIndexBuffer hands out a reference of its own, which is why the test releases it apart
    // from the mesh.
    IDirect3DIndexBuffer9* indices = nullptr;
    mesh_->GetIndexBuffer(&indices);
    EXPECT_EQ(indices->format(), D3DFMT_INDEX32);
    indices->Release();
}

TEST_F(d3dx_mesh_test, CloneBetweenIndexSizesKeepsFacesAndAddsElements)
{
    MakeStrip(3, D3DXMESH_32BIT);
    ID3DXMesh* clone = nullptr;
    // The clone's options leave out D3DXMESH_32BIT, so the indices have to be narrowed to 16 bits,
    // while the added diffuse colour widens each vertex from 12 to 16 bytes.
    ASSERT_EQ(mesh_->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_DIFFUSE, device_, &clone), D3D_OK);
    EXPECT_FALSE(clone->Uses32BitIndices());
    EXPECT_EQ(clone->GetFVF(), D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 16u);
    for (std::uint32_t f = 0; f < 6; ++f) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            EXPECT_EQ(clone->Index(f, c), mesh_->Index(f, c));
        }
    }
    std::uint8_t* v = nullptr;
    clone->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&v));
    position_t third;
    // Vertex 3 starts at byte 3 * 16 in the wider layout and is the odd vertex of pair 1, so it
    // must still read (1, 0, 1). Copying with the old 12-byte stride would fail here.
    std::memcpy(&third, v + 3 * 16, sizeof third);
    clone->UnlockVertexBuffer();
    EXPECT_EQ(third.x, 1.0f);
    EXPECT_EQ(third.z, 1.0f);
    clone->Release();
}

TEST_F(d3dx_mesh_test, AttributeSortBuildsTheTableAndDrawSubsetDrawsItsRange)
{
    MakeStrip(2, 0);
    ASSERT_EQ(mesh_->SortByAttribute(nullptr), D3D_OK);
    std::uint32_t size = 0;
    // With a null table the call just reports how many ranges there are; the second call then
    // fills an array of that size.
    mesh_->GetAttributeTable(nullptr, &size);
    ASSERT_EQ(size, 2u);
    D3DXATTRIBUTERANGE table[2];
    mesh_->GetAttributeTable(table, &size);
    EXPECT_EQ(table[0].AttribId, 0u);
    EXPECT_EQ(table[0].FaceStart, 0u);
    EXPECT_EQ(table[0].FaceCount, 2u);
    EXPECT_EQ(table[1].AttribId, 1u);
    EXPECT_EQ(table[1].FaceStart, 2u);
    // Subset 1 holds the original faces (0, 1, 2) and (2, 3, 4), which touch vertices 0 to 4. That
    // makes a range of 5 vertices starting at 0, although the mesh has 6.
    EXPECT_EQ(table[1].VertexStart, 0u);
    EXPECT_EQ(table[1].VertexCount, 5u);
    // Clearing the log drops what building and sorting recorded, so the counts below belong to
    // DrawSubset alone.
    log().Clear();
    ASSERT_EQ(mesh_->DrawSubset(1), D3D_OK);
    const auto draws = log().Calls({"DrawIndexedPrimitive"});
    ASSERT_EQ(draws.size(), 1u);
    // The arguments come straight from the table row: base vertex 0, lowest vertex 0, 5 vertices,
    // first index 6 (FaceStart 2 * 3 corners) and 2 triangles.
    EXPECT_EQ(draws[0].args, (std::vector<std::uint64_t>{D3DPT_TRIANGLELIST, 0, 0, 5, 6, 2}));
    EXPECT_EQ(log().draws.size(), 1u);
}

TEST_F(d3dx_mesh_test, AdjacencyPairsSharedEdgesAndMarksBorders)
{
    MakeStrip(2, 0);
    // Three entries per face, where entry k is the neighbour across the edge from corner k to the
    // next one. Face 1 is (2, 1, 3): edge 2-1 meets face 0, edge 1-3 is a border and edge 3-2
    // meets face 2, hence 0, none, 2.
    std::vector<std::uint32_t> adjacency(12);
    ASSERT_EQ(mesh_->GenerateAdjacency(0.0f, adjacency.data()), D3D_OK);
    const std::uint32_t none = 0xFFFFFFFFu;
    EXPECT_EQ(adjacency, (std::vector<std::uint32_t>{none, 1, none, 0, none, 2, 1, 3, none, 2, none, none}));
}

TEST_F(d3dx_mesh_test, ComputedNormalsOfAFlatStripPointUpAndAreShared)
{
    ASSERT_EQ(D3DXCreateMeshFVF(2, 4, 0, D3DFVF_XYZ | D3DFVF_NORMAL, device_, &mesh_), D3D_OK);
    float* v = nullptr;
    mesh_->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    const float points[4][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        // A vertex is 6 floats, position then normal. Copying 12 bytes sets the position and
        // leaves the normal to D3DXComputeNormals.
        std::memcpy(v + i * 6, points[i], 12);
    }
    mesh_->UnlockVertexBuffer();
    std::uint16_t* indices = nullptr;
    mesh_->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    const std::uint16_t tri[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(indices, tri, sizeof tri);
    mesh_->UnlockIndexBuffer();
    ASSERT_EQ(D3DXComputeNormals(mesh_, nullptr), D3D_OK);
    mesh_->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&v));
    for (int i = 0; i < 4; ++i) {
        // Float 4 of a vertex is the normal's y. Vertices 1 and 2 belong to both triangles, so
        // their sum of two equal normals has to be normalised back to length 1.
        EXPECT_FLOAT_EQ(v[i * 6 + 4], 1.0f) << i;
    }
    mesh_->UnlockVertexBuffer();
}

TEST_F(d3dx_mesh_test, FvfAndDeclarationRoundTrip)
{
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const std::uint32_t fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    ASSERT_EQ(D3DXDeclaratorFromFVF(fvf, declaration), D3D_OK);
    // 12 bytes of position, 12 of normal, 4 of diffuse colour and 8 for one pair of texture
    // coordinates make 36.
    EXPECT_EQ(D3DXGetDeclVertexSize(declaration, 0), 36u);
    std::uint32_t back = 0;
    ASSERT_EQ(D3DXFVFFromDeclarator(declaration, &back), D3D_OK);
    EXPECT_EQ(back, fvf);
    // Turning the normal into a tangent gives a valid declaration that no FVF code can express, so
    // the way back must fail rather than drop the element.
    declaration[1].Usage = D3DDECLUSAGE_TANGENT;
    EXPECT_EQ(D3DXFVFFromDeclarator(declaration, &back), D3DERR_INVALIDCALL);
}

TEST_F(d3dx_mesh_test, RaysHitTheNearestFaceOfTheAskedSubsetOnly)
{
    MakeStrip(2, 0); // faces 0 and 2 are subset 1, faces 1 and 3 subset 0
    // The point (0.25, 0.25) lies under x + z < 1, inside face 0. Face 1 covers the other half of
    // the square, so asking for subset 0 finds nothing. A miss is still D3D_OK; the hit flag
    // carries the answer.
    const D3DXVECTOR3 from(0.25f, 5, 0.25f);
    const D3DXVECTOR3 down(0, -1, 0);
    bool hit = false;
    std::uint32_t face = 99, count = 0;
    float u = 0, v = 0, dist = 0;
    ASSERT_EQ(D3DXIntersectSubset(mesh_, 1, &from, &down, &hit, &face, &u, &v, &dist, nullptr, &count), D3D_OK);
    EXPECT_TRUE(hit);
    EXPECT_EQ(face, 0u);
    EXPECT_FLOAT_EQ(dist, 5.0f);
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(D3DXIntersectSubset(mesh_, 0, &from, &down, &hit, &face, &u, &v, &dist, nullptr, &count), D3D_OK);
    EXPECT_FALSE(hit);
    const D3DXVECTOR3 up(0, 1, 0);
    ASSERT_EQ(D3DXIntersectSubset(mesh_, 1, &from, &up, &hit, &face, &u, &v, &dist, nullptr, &count), D3D_OK);
    EXPECT_FALSE(hit); // behind the ray's start
}

TEST_F(d3dx_mesh_test, TangentsFollowTheTextureAxes)
{
    const D3DVERTEXELEMENT9 declaration[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                             {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                             {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                             {0, 32, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BINORMAL, 0},
                                             D3DDECL_END()};
    ASSERT_EQ(D3DXCreateMesh(1, 3, 0, declaration, device_, &mesh_), D3D_OK);
    float* v = nullptr;
    mesh_->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
    // A vertex is 11 floats: position at 0, texture coordinates at 3, tangent at 5, binormal at 8.
    // The rows fill the first five, with u rising along x and v along z, so the tangent is +x and
    // the binormal +z.
    const float vertices[3][5] = {{0, 0, 0, 0, 0}, {0, 0, 2, 0, 1}, {2, 0, 0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(v + i * 11, vertices[i], sizeof vertices[i]);
    }
    mesh_->UnlockVertexBuffer();
    std::uint16_t* indices = nullptr;
    mesh_->LockIndexBuffer(0, reinterpret_cast<void**>(&indices));
    indices[0] = 0, indices[1] = 1, indices[2] = 2;
    mesh_->UnlockIndexBuffer();
    ASSERT_EQ(D3DXComputeTangent(mesh_, 0, 0, 0, 0, nullptr), D3D_OK);
    mesh_->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&v));
    EXPECT_FLOAT_EQ(v[5], 1.0f);  // tangent x: u grows along x
    EXPECT_FLOAT_EQ(v[10], 1.0f); // binormal z: v grows along z
    mesh_->UnlockVertexBuffer();
    EXPECT_EQ(D3DXComputeTangent(mesh_, 1, 0, D3DX_DEFAULT, 0, nullptr), D3DERR_INVALIDCALL); // no set 1
}

// One tangent test: the mesh to build, the wrap flag, whether adjacency is passed, and the vertex
// whose tangent is compared. The u range matters just for the single triangle; the seam square has
// fixed coordinates.
struct tangent_case_t {
    const char* name;
    bool seamQuad;  // else a triangle whose u goes from uFrom to uTo along x
    float uFrom, uTo;
    std::uint32_t wrap;
    bool adjacency;
    std::uint32_t vertex;
    D3DXVECTOR3 tangent;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const tangent_case_t& c, std::ostream* out)
{
    *out << c.name;
}

class TangentsOnMeshes : public d3dx_mesh_test, public ::testing::WithParamInterface<tangent_case_t> {
protected:
    // x, y, z, u, v per vertex; tangent at 20.
    void Build(const std::vector<std::array<float, 5>>& vertices, const std::vector<std::uint16_t>& indices)
    {
        const D3DVERTEXELEMENT9 declaration[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                 {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                                 {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                                 D3DDECL_END()};
        ASSERT_EQ(D3DXCreateMesh(static_cast<std::uint32_t>(indices.size() / 3), static_cast<std::uint32_t>(vertices.size()),
                                 0, declaration, device_, &mesh_),
                  D3D_OK);
        float* v = nullptr;
        mesh_->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // The stride is 8 floats, but five are copied: position and texture coordinates. The
            // last three are the tangent that the tested call fills in.
            std::memcpy(v + i * 8, vertices[i].data(), sizeof vertices[i]);
        }
        mesh_->UnlockVertexBuffer();
        std::uint16_t* at = nullptr;
        mesh_->LockIndexBuffer(0, reinterpret_cast<void**>(&at));
        std::copy(indices.begin(), indices.end(), at);
        mesh_->UnlockIndexBuffer();
    }
};

// Two triangles of a square in the y = 0 plane, split along the diagonal (vertices 3 and 4 repeat
// 1 and 2): u runs along x on the first and along z on the second. A triangle whose u goes from
// 0.9 to 0.1 along x grows the short way round when wrapping; one spanning or tiling the texture
// keeps its span.
TEST_P(TangentsOnMeshes, FollowWrapAndAdjacency)
{
    const tangent_case_t& c = GetParam();
    // Adjacency for the two triangles of the square. Face 0 meets face 1 across its second edge,
    // 1-2, and face 1 meets face 0 across its first edge, 3-4. The duplicated vertices make the
    // seam invisible to the indices, so this table alone says that the faces touch.
    const std::uint32_t neighbours[6] = {0xFFFFFFFF, 1, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF};
    if (c.seamQuad) {
        Build({{0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {0, 0, 2, 0, 1}, {2, 0, 0, 0, 1}, {0, 0, 2, 1, 0}, {2, 0, 2, 1, 1}},
              {0, 1, 2, 3, 4, 5});
    } else {
        Build({{0, 0, 0, c.uFrom, 0}, {2, 0, 0, c.uTo, 0}, {0, 0, 2, c.uFrom, 0.4f}}, {0, 1, 2});
    }
    ASSERT_EQ(D3DXComputeTangent(mesh_, 0, 0, D3DX_DEFAULT, c.wrap, c.adjacency ? neighbours : nullptr), D3D_OK);
    float* v = nullptr;
    mesh_->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&v));
    // Floats 5 to 7 of the chosen vertex hold its tangent.
    EXPECT_NEAR(v[c.vertex * 8 + 5], c.tangent.x, 1e-5f);
    EXPECT_NEAR(v[c.vertex * 8 + 6], c.tangent.y, 1e-5f);
    EXPECT_NEAR(v[c.vertex * 8 + 7], c.tangent.z, 1e-5f);
    mesh_->UnlockVertexBuffer();
}

// Each component of the normalised sum of (1, 0, 0) and (0, 0, 1), that is 1 / sqrt(2): the
// tangent expected where both sides of the seam are averaged.
constexpr float kHalf = 0.70710678f;

// The seam cases check both sides of the diagonal and also corners 0 and 5, which must not change.
// In the wrap cases a step from 0.9 to 0.1 is -0.8, or +0.2 the short way, so the tangent flips
// from -x to +x; 0.1 to 0.9 flips the opposite way. Steps of 1 and 4 keep their direction. The
// case names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, TangentsOnMeshes,
    ::testing::Values(tangent_case_t{"SeamKeptApartWithoutAdjacency", true, 0, 0, 0, false, 1, {1, 0, 0}},
                      tangent_case_t{"SeamOtherSideWithoutAdjacency", true, 0, 0, 0, false, 3, {0, 0, 1}},
                      tangent_case_t{"SeamSmoothedWithAdjacency", true, 0, 0, 0, true, 1, {kHalf, 0, kHalf}},
                      tangent_case_t{"SeamOtherSideSmoothedWithAdjacency", true, 0, 0, 0, true, 4, {kHalf, 0, kHalf}},
                      tangent_case_t{"OffTheSeamUntouchedByAdjacency", true, 0, 0, 0, true, 0, {1, 0, 0}},
                      tangent_case_t{"FarCornerUntouchedByAdjacency", true, 0, 0, 0, true, 5, {0, 0, 1}},
                      tangent_case_t{"WrappedUTakesTheShortWay", false, 0.9f, 0.1f, 1, false, 0, {1, 0, 0}},
                      tangent_case_t{"UnwrappedUGoesBack", false, 0.9f, 0.1f, 0, false, 0, {-1, 0, 0}},
                      tangent_case_t{"WholeSpanKeptWhenWrapping", false, 0, 1, 1, false, 0, {1, 0, 0}},
                      tangent_case_t{"TilingKeptWhenWrapping", false, 0, 4, 1, false, 0, {1, 0, 0}},
                      tangent_case_t{"WrappedBackwards", false, 0.1f, 0.9f, 1, false, 0, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(d3dx_skin_test, SkinningBlendsBonesByWeightAndCopiesUnweightedVertices)
{
    ID3DXSkinInfo* skin = nullptr;
    ASSERT_EQ(D3DXCreateSkinInfoFVF(3, D3DFVF_XYZ, 2, &skin), D3D_OK);
    // Influences are set per bone, listing vertices and weights. Bone 0 moves vertex 0 fully and
    // vertex 1 by half, bone 1 moves vertex 1 by the other half, and vertex 2 has none.
    const std::uint32_t first[] = {0, 1};
    const float firstWeights[] = {1.0f, 0.5f};
    const std::uint32_t second[] = {1};
    const float secondWeights[] = {0.5f};
    skin->SetBoneInfluence(0, 2, first, firstWeights);
    skin->SetBoneInfluence(1, 1, second, secondWeights);
    D3DXMATRIX bones[2];
    D3DXMatrixTranslation(&bones[0], 2, 0, 0);
    D3DXMatrixTranslation(&bones[1], 0, 4, 0);
    const position_t source[3] = {{1, 1, 1}, {0, 0, 0}, {7, 7, 7}};
    position_t skinned[3] = {};
    // Vertex 0 moves by bone 0 from x = 1 to 3. Vertex 1 becomes 0.5 * (2, 0, 0) + 0.5 * (0, 4, 0)
    // = (1, 2, 0). Vertex 2 has no weights and must come through as (7, 7, 7) rather than collapse
    // to the origin.
    ASSERT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, source, skinned), D3D_OK);
    EXPECT_FLOAT_EQ(skinned[0].x, 3.0f);
    EXPECT_FLOAT_EQ(skinned[1].x, 1.0f);
    EXPECT_FLOAT_EQ(skinned[1].y, 2.0f);
    EXPECT_FLOAT_EQ(skinned[2].z, 7.0f);
    std::uint32_t most = 0;
    skin->GetMaxVertexInfluences(&most);
    EXPECT_EQ(most, 2u);
    // The skin was made for 3 vertices, so valid indices are 0 to 2 and index 3 must be refused.
    const std::uint32_t outside[] = {3};
    EXPECT_EQ(skin->SetBoneInfluence(0, 1, outside, firstWeights), D3DERR_INVALIDCALL);
    skin->Release();
}

} // namespace
} // namespace rothmel::test
