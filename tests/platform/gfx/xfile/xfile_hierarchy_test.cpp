/*
 * Loads small .x scenes and checks the frame tree, mesh containers, skin data and error lines that
 * come back. The fixture passes one allocator as both the hierarchy allocator and the user data
 * loader, so creation, destruction and hook calls are recorded in a single object. SetUp redirects
 * the log into a list, Load fills the root frame, and TearDown destroys that tree before it checks
 * that the count of live objects is back to zero. A load that fails leaves no root to destroy, so
 * the same check then covers the loader's own cleanup. Parameterised tests repeat this over file
 * forms and over broken meshes, and the last test merges a file into a single mesh without the
 * allocator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/device_fixture.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/xfile/xfile_hierarchy.h"
#include "platform/gfx/xfile/xfile_mesh.h"
#include "platform/gfx/xfile/xfile_writer.h"

namespace rothmel::test {
namespace {

// Allocates with new[] because the Destroy methods free names with delete[]. A null name stays
// null, which keeps an unnamed frame distinct from one named "", and delete[] accepts it.
char* CopyName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    char* copy = new char[std::strlen(name) + 1];
    std::strcpy(copy, name);
    return copy;
}

// Keeps what the loader hands over and counts what it takes back.
class test_allocator_t final : public ID3DXAllocateHierarchy, public ID3DXLoadUserData {
public:
    HRESULT CreateFrame(const char* name, D3DXFRAME** frame) override
    {
        *frame = new D3DXFRAME{};
        (*frame)->Name = CopyName(name);
        // Value-initialisation leaves the matrix all zeros, which would collapse every point, so a
        // new frame starts from the identity.
        D3DXMatrixIdentity(&(*frame)->TransformationMatrix);
        ++live;
        return S_OK;
    }
    HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* data, const D3DXMATERIAL* materials,
                                const D3DXEFFECTINSTANCE*, std::uint32_t count, const std::uint32_t* adjacency,
                                ID3DXSkinInfo* skin, D3DXMESHCONTAINER** out) override
    {
        auto* container = new D3DXMESHCONTAINER{};
        container->Name = CopyName(name);
        // This copies the struct and with it the mesh pointer, not the mesh. The AddRef below
        // gives the container its own reference, which DestroyMeshContainer releases.
        container->MeshData = *data;
        data->pMesh->AddRef();
        container->NumMaterials = count;
        for (std::uint32_t i = 0; i < count; ++i) {
            // A std::string must not be built from null, so a material without a texture is stored
            // as "". That also keeps one entry per material, in order: the quad yields
            // "wood#floor.png" and "".
            textures.push_back(materials[i].pTextureFilename != nullptr ? materials[i].pTextureFilename : "");
        }
        // Three neighbours per triangle, worked out from the face count: the quad's 2 faces give
        // 6.
        adjacencyWords = data->pMesh->GetNumFaces() * 3;
        // Reads the first entry unconditionally, so the mesh must arrive with an adjacency array
        // for at least one face.
        firstAdjacency = adjacency[0];
        if (skin != nullptr) {
            skin->AddRef();
        }
        container->pSkinInfo = skin;
        *out = container;
        ++live;
        return S_OK;
    }
    // Frees just the name and the frame itself. Children, siblings and the mesh container are
    // separate objects that the caller has to hand back one by one, and each of them counts in
    // live.
    HRESULT DestroyFrame(D3DXFRAME* frame) override
    {
        delete[] frame->Name;
        delete frame;
        --live;
        return S_OK;
    }
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) override
    {
        delete[] container->Name;
        container->MeshData.pMesh->Release();
        gfx::SafeRelease(container->pSkinInfo);
        delete container;
        --live;
        return S_OK;
    }
    HRESULT LoadTopLevelData(ID3DXFileData* data) override { return Record("top", data); }
    HRESULT LoadFrameChildData(D3DXFRAME* frame, ID3DXFileData* data) override
    {
        // The name is appended as a C string, so a frame in the test data that carries user data
        // needs a name. The same holds for meshes in LoadMeshChildData.
        return Record(std::string("frame ") + frame->Name, data);
    }
    HRESULT LoadMeshChildData(D3DXMESHCONTAINER* container, ID3DXFileData* data) override
    {
        return Record(std::string("mesh ") + container->Name, data);
    }

    // Shared by the three hooks. It notes where the data was found and its first DWORD, so a
    // top-level "Custom { 5; }" becomes "top 5". The entry is stored and the data unlocked before
    // a failure is returned, so a failing hook still leaves its trace.
    HRESULT Record(const std::string& where, ID3DXFileData* data)
    {
        std::size_t size = 0;
        const void* bytes = nullptr;
        data->Lock(&size, &bytes);
        std::uint32_t value = 0;
        // Copies at most 4 bytes into a zeroed value, so shorter data is not read past its end.
        std::memcpy(&value, bytes, std::min<std::size_t>(size, 4));
        data->Unlock();
        userData.push_back(where + " " + std::to_string(value));
        return failUserData ? E_FAIL : S_OK;
    }

    // Frames and mesh containers that were created and not yet destroyed, counted together.
    int live = 0;
    std::vector<std::string> textures;
    std::vector<std::string> userData;
    std::uint32_t adjacencyWords = 0;
    std::uint32_t firstAdjacency = 0;
    // When set, each user data hook reports E_FAIL, which makes the load stop partway.
    bool failUserData = false;
};

// Holds the file header as well as the template, so it must come first in a test's text, and "xof"
// must follow the opening parenthesis directly to sit at byte 0.
const std::string kTemplates = R"(xof 0303txt 0032
template Custom { <11111111-2222-3333-4444-555555555555> DWORD value; }
)";

// A quad (one four-sided face) in two materials' list, normals split per face.
const std::string kQuadMesh = R"(
Mesh quad {
  4; 0;0;0;, 0;0;1;, 1;0;1;, 1;0;0;;
  2; 3;0,1,2;, 3;0,2,3;;
  MeshNormals { 2; 0;1;0;, 0;0;-1;; 2; 3;0,0,0;, 3;1,1,1;; }
  MeshTextureCoords { 4; 0;0;, 0;1;, 1;1;, 1;0;; }
  MeshMaterialList { 2; 2; 1, 0;;
    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "wood#floor.png"; } }
    Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }
  }
  Custom { 9; }
}
)";

class xfile_hierarchy_test : public recording_device_test {
protected:
    void SetUp() override
    {
        recording_device_test::SetUp();
        // The sink captures this, so TearDown has to replace it before the fixture is destroyed.
        gfx::SetLogSink([this](std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override
    {
        if (root_ != nullptr) {
            D3DXFrameDestroy(root_, &allocator_);
        }
        // Must follow D3DXFrameDestroy, which returns the tree through the allocator. With a null
        // root nothing is destroyed here, and zero then means that the loader gave back whatever
        // it had created.
        EXPECT_EQ(allocator_.live, 0);
        gfx::SetLogSink({});
        recording_device_test::TearDown();
    }

    // "h.x" is just a label for the in-memory text; it reappears as the path at the start of the
    // expected error lines.
    HRESULT Load(const std::string& text)
    {
        return D3DXLoadMeshHierarchyFromXInMemory(text.data(), static_cast<std::uint32_t>(text.size()), 0, device_,
                                                  &allocator_, &allocator_, &root_, nullptr, "h.x");
    }

    test_allocator_t allocator_;
    D3DXFRAME* root_ = nullptr;
    std::vector<std::string> logged_;
};

// The file in the given form, as the .x writer puts it.
std::string InForm(const std::string& text, gfx::xfile::file_form form)
{
    namespace xf = gfx::xfile;
    xf::document_t document;
    std::string error;
    std::string file;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failure
    // the function carries on and returns whatever file holds.
    EXPECT_TRUE(xf::ParseDocument(text, xf::StandardTemplates(), "h.x", document, error)) << error;
    EXPECT_TRUE(xf::WriteDocument(document, xf::write_options_t{form, false}, file, error)) << error;
    return file;
}

class xfile_hierarchy_forms_test : public xfile_hierarchy_test,
                                   public ::testing::WithParamInterface<gfx::xfile::file_form> {};

// Runs once for each file form, and the same expectations must hold for all three, so a difference
// between the text, binary and compressed readers shows up here.
TEST_P(xfile_hierarchy_forms_test, BuildsFramesContainersAndCallsTheUserDataHooks)
{
    // Frame a holds a matrix, user data 6, the quad (with user data 9) and the child a1. The brace
    // after a1 closes a, which makes b its sibling.
    const std::string text = kTemplates + "Custom { 5; }\nFrame a {\n"
                                          "FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 3,4,5,1;; }\n"
                                          "Custom { 6; }\n" +
                             kQuadMesh + "Frame a1 { }\n}\nFrame b { }\n";
    ASSERT_EQ(Load(InForm(text, GetParam())), D3D_OK);
    ASSERT_NE(root_, nullptr);
    // The file has two top-level frames, so they hang under an extra root that has no name.
    EXPECT_EQ(root_->Name, nullptr);
    const D3DXFRAME* a = root_->pFrameFirstChild;
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->Name, "a");
    // Row 4, column 2 is the y translation, the 4 in "3,4,5,1".
    EXPECT_FLOAT_EQ(a->TransformationMatrix._42, 4.0f);
    ASSERT_NE(a->pFrameSibling, nullptr);
    EXPECT_STREQ(a->pFrameSibling->Name, "b");
    ASSERT_NE(a->pFrameFirstChild, nullptr);
    EXPECT_STREQ(a->pFrameFirstChild->Name, "a1");
    EXPECT_EQ(D3DXFrameFind(root_, "a1"), a->pFrameFirstChild);
    EXPECT_EQ(D3DXFrameFind(root_, "none"), nullptr);
    const D3DXMESHCONTAINER* container = a->pMeshContainer;
    ASSERT_NE(container, nullptr);
    EXPECT_STREQ(container->Name, "quad");
    EXPECT_EQ(container->NumMaterials, 2u);
    EXPECT_EQ(allocator_.textures, (std::vector<std::string>{"wood#floor.png", ""}));
    // The order matters too: the entries follow the file, from the top level through the frame to
    // the mesh.
    EXPECT_EQ(allocator_.userData, (std::vector<std::string>{"top 5", "frame a 6", "mesh quad 9"}));
    ID3DXMesh* mesh = container->MeshData.pMesh;
    EXPECT_EQ(mesh->GetNumFaces(), 2u);
    EXPECT_EQ(mesh->GetNumVertices(), 6u); // vertices 0 and 2 split by the second face's normal
    EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    EXPECT_EQ(allocator_.adjacencyWords, 6u);
    std::uint32_t ranges = 0;
    // A null table asks just for the number of ranges. The quad's faces use materials 1 and 0, so
    // there are two.
    mesh->GetAttributeTable(nullptr, &ranges);
    EXPECT_EQ(ranges, 2u);
}

INSTANTIATE_TEST_SUITE_P(Forms, xfile_hierarchy_forms_test,
                         ::testing::Values(gfx::xfile::file_form::text, gfx::xfile::file_form::binary,
                                           gfx::xfile::file_form::compressed));

// The quad's Custom object is the user data that fails here. Its hook receives a mesh container,
// so at least that one already exists and has to be destroyed again. TearDown's count of live
// objects completes the test.
TEST_F(xfile_hierarchy_test, AFailingUserHookFailsTheLoadAndFreesWhatWasBuilt)
{
    allocator_.failUserData = true;
    EXPECT_EQ(Load(kTemplates + "Frame a {" + kQuadMesh + "}"), E_FAIL);
    EXPECT_EQ(root_, nullptr);
}

// Both triangles share the three vertices but have opposite normals, so each vertex is duplicated,
// 3 becoming 6. The file gives a weight for vertex 0 alone, and the loader must carry it over to
// the copy, turning 1 influence into 2.
TEST_F(xfile_hierarchy_test, SkinWeightsFollowSplitVertices)
{
    const std::string text = kTemplates + "Frame bone { }\nFrame body {\n" + R"(
Mesh skinned {
  3; 0;0;0;, 1;0;0;, 0;1;0;;
  2; 3;0,1,2;, 3;0,2,1;;
  MeshNormals { 2; 0;0;1;, 0;0;-1;; 2; 3;0,0,0;, 3;1,1,1;; }
  XSkinMeshHeader { 1; 1; 1; }
  SkinWeights { "bone"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
}
})";
    ASSERT_EQ(Load(text), D3D_OK);
    const D3DXFRAME* body = D3DXFrameFind(root_, "body");
    ASSERT_NE(body, nullptr);
    ID3DXSkinInfo* skin = body->pMeshContainer->pSkinInfo;
    ASSERT_NE(skin, nullptr);
    EXPECT_STREQ(skin->GetBoneName(0), "bone");
    EXPECT_EQ(skin->GetNumBoneInfluences(0), 2u); // vertex 0 and its copy with the other normal
}

// One broken mesh: what becomes the test name, mesh is the object's text, and message is the
// complete last log line.
struct bad_mesh_t {
    const char* what;
    const char* mesh;
    const char* message;
};

class xfile_bad_mesh_test : public xfile_hierarchy_test, public ::testing::WithParamInterface<bad_mesh_t> {};

TEST_P(xfile_bad_mesh_test, RefusesWithPathLineAndMessage)
{
    EXPECT_EQ(Load(std::string("xof 0303txt 0032\nFrame f {\n") + GetParam().mesh + "\n}"), D3DXERR_INVALIDDATA);
    EXPECT_EQ(root_, nullptr);
    ASSERT_FALSE(logged_.empty());
    EXPECT_EQ(logged_.back(), GetParam().message);
}

// Each mesh breaks one rule. With 3 vertices the valid indices are 0 to 2, so index 3 is refused,
// as is a skin weight for vertex 7. With one material the valid index is 0, so a face using 1
// fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, xfile_bad_mesh_test,
    ::testing::Values(
        bad_mesh_t{"index", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }",
                   "h.x(3): error: invalid mesh data: face 0 uses index 3 of 3"},
        bad_mesh_t{"two corners", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }",
                   "h.x(3): error: invalid mesh data: face 0 has fewer than 3 vertices"},
        bad_mesh_t{"material id", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                                  "MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }",
                   "h.x(4): error: invalid mesh data: material 1 of 1"},
        bad_mesh_t{"missing materials", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                                        "MeshMaterialList { 2; 1; 1;; } }",
                   "h.x(4): error: invalid mesh data: 0 materials of 2"},
        bad_mesh_t{"normal faces", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                                   "MeshNormals { 1; 0;1;0;; 0;; } }",
                   "h.x(4): error: invalid mesh data: 0 face normals for 1 faces"},
        bad_mesh_t{"skin vertex", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                                  "SkinWeights { \"b\"; 1; 7; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }",
                   "h.x(4): error: invalid mesh data: skin weight for vertex 7"},
        bad_mesh_t{"empty", "Mesh { 0;; 0;; }", "h.x(3): error: invalid mesh data: a mesh needs vertices and faces"}),
    [](const ::testing::TestParamInfo<bad_mesh_t>& info) {
        // Test names may hold only letters, digits and underscores, so "two corners" becomes
        // two_corners. Other punctuation is not replaced, and each what must be unique.
        std::string name = info.param.what;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

TEST_F(xfile_hierarchy_test, SingleMeshLoadMergesMeshesWithTheirFrameTransforms)
{
    // The first mesh sits in a frame that moves it by 10 along x; the second is at the top level
    // and stays where it is.
    const std::string text = R"(xof 0303txt 0032
Frame a { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
  Mesh { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;;
    MeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } } } }
Mesh { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,2,1;;
  MeshMaterialList { 1; 1; 0;; Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "g.png"; } } } }
)";
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    std::uint32_t count = 0;
    ASSERT_EQ(D3DXLoadMeshFromXInMemory(text.data(), static_cast<std::uint32_t>(text.size()), D3DXMESH_SYSTEMMEM,
                                        device_, &adjacency, &materials, nullptr, &count, &mesh, "m.x"),
              D3D_OK);
    EXPECT_EQ(mesh->GetNumFaces(), 2u);
    EXPECT_EQ(mesh->GetNumVertices(), 6u);
    ASSERT_EQ(count, 2u);
    const auto* list = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    // Materials are joined in the order of the meshes, so entry 0 is the untextured red one and
    // entry 1 the green one.
    EXPECT_EQ(list[0].pTextureFilename, nullptr);
    EXPECT_STREQ(list[1].pTextureFilename, "g.png");
    EXPECT_FLOAT_EQ(list[1].MatD3D.Diffuse.g, 1.0f);
    // Neither mesh has normals or texture coordinates, so a vertex is three floats and v[3] is the
    // x of the second vertex: 1 from the file plus 10 from the frame gives 11.
    float* v = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(&v));
    EXPECT_FLOAT_EQ(v[3], 11.0f); // second vertex of the moved mesh
    mesh->UnlockVertexBuffer();
    // 2 faces with 3 neighbours of 4 bytes each.
    EXPECT_EQ(adjacency->GetBufferSize(), 24u);
    // These references belong to the test, as TearDown knows nothing of them.
    mesh->Release();
    materials->Release();
    adjacency->Release();
}

} // namespace
} // namespace rothmel::test
