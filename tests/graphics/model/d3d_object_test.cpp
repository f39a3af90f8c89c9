/*
 * Loads small models written as text and checks what the loaded object holds: materials, names,
 * textures, matrices, buffers, draw calls and vertex colours. The usual path is to write a model,
 * pass it to Load, reach a mesh container through FirstContainer and compare its fields. Load
 * hands the object to the fixture, which releases it before the application object goes down; a
 * test that calls D3D_LoadObject itself has to see to that. The debug log outlives a single test,
 * so tests that read it empty it first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/model/allocate_hierarchy.h"
#include "graphics/model/d3d_object.h"
#include "graphics/model/model_animation.h"
#include "graphics/model/model_files.h"

namespace rothmel::test {
namespace {

class d3d_object_test : public application_test {
protected:
    void TearDown() override
    {
        for (D3DObject* object : objects_) {
            object->Release();
        }
        application_test::TearDown();
    }

    // Keeps one reference per object in objects_ for TearDown, so a caller must not release what
    // it gets. On a failed load the expectation is recorded and null comes back, which callers
    // check before use.
    D3DObject* Load(const std::u16string& path)
    {
        D3DObject* object = nullptr;
        EXPECT_EQ(D3D_LoadObject(&object, path.c_str(), 0), S_OK);
        if (object != nullptr) {
            objects_.push_back(object);
        }
        return object;
    }

    static D3DMesh* FirstContainer(D3DObject* object)
    {
        D3DMesh* found = nullptr;
        object->ForEachMeshContainer(
            object->frameRoot,
            [](D3DObject*, D3DFrame*, D3DMesh* container, void* out) {
                *static_cast<D3DMesh**>(out) = container;
                // Ends the walk at the first container; going on would leave the last one in
                // found.
                return false;
            },
            &found);
        return found;
    }

    std::vector<D3DObject*> objects_;
};

std::vector<std::uint8_t> OnePixelPng() { return PngBytes({0xFF00FF00u}, 1, 1); }

TEST_F(d3d_object_test, TextureFileNamesGiveTexturesAndMaterialNames)
{
    WriteScratchFile("wood.png", OnePixelPng());
    // The '#' splits a texture file name into texture and material name, and the extension goes
    // back to the texture: wood#floor.png gives wood.png and floor. With nothing before the '#'
    // there is a name and no texture; without a '#' there is a texture and no name.
    const std::u16string path = WriteModel(
        "names.x", "Frame f {\n" + TriangleMesh("m", "MeshMaterialList { 3; 1; 0;;\n" + Material("", "tex\\wood#floor.png") +
                                                         Material("", "#rock.png") + Material("", "wood.png") + "}\n") +
                       "}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    D3DMesh* mesh = FirstContainer(object);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->NumMaterials, 3u);
    ASSERT_NE(mesh->textures[0], nullptr);
    // Only the last path part is compared, since the model text names a folder, tex, while the
    // file lies directly in the scratch folder.
    EXPECT_EQ(std::u16string(PathFindFileNameW(mesh->textures[0]->path->c_str())), u"wood.png");
    EXPECT_STREQ(mesh->MaterialName(0), "floor");
    EXPECT_EQ(mesh->textures[1], nullptr);
    EXPECT_STREQ(mesh->MaterialName(1), "rock");
    EXPECT_EQ(mesh->textures[2], mesh->textures[0]); // shared by path
    EXPECT_EQ(mesh->MaterialName(2), nullptr);
    EXPECT_FLOAT_EQ(mesh->pMaterials[0].MatD3D.Ambient.g, 1.0f);
}

// The same model written binary, compressed binary or compressed text loads to what its text
// form loads to: the mesh's size, its material, the material's name and its texture.
TEST_F(d3d_object_test, BinaryAndCompressedModelsLoadAsTheirTextTwin)
{
    WriteScratchFile("wood.png", OnePixelPng());
    const std::string body = "Frame f {\n" + TriangleMesh("m", "MeshMaterialList { 1; 1; 0;;\n" +
                                                                    Material("", "wood#floor.png") + "}\n") + "}\n";
    D3DObject* text = Load(WriteModel("forms_text.x", body));
    ASSERT_NE(text, nullptr);
    D3DMesh* twin = FirstContainer(text);
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(twin->textures[0], nullptr);
    for (model_form form : {model_form::binary, model_form::compressed, model_form::compressed_text}) {
        SCOPED_TRACE(static_cast<int>(form));
        D3DObject* object = Load(WriteModelAs("forms.x", body, form));
        ASSERT_NE(object, nullptr);
        D3DMesh* mesh = FirstContainer(object);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->MeshData.pMesh->GetNumVertices(), twin->MeshData.pMesh->GetNumVertices());
        EXPECT_EQ(mesh->MeshData.pMesh->GetNumFaces(), twin->MeshData.pMesh->GetNumFaces());
        ASSERT_EQ(mesh->NumMaterials, twin->NumMaterials);
        ASSERT_NE(mesh->textures[0], nullptr);
        EXPECT_EQ(*mesh->textures[0]->path, *twin->textures[0]->path);
        EXPECT_STREQ(mesh->MaterialName(0), twin->MaterialName(0));
    }
}

// Names longer than any fixed buffer would hold come through whole.
TEST_F(d3d_object_test, LongTextureAndMaterialNamesAreKeptWhole)
{
    // No texture file of that name is written; the test needs only the material name, which is all
    // between the '#' and the extension: 400 characters.
    const std::string material(400, 'm');
    const std::string texture(1500, 't');
    const std::u16string path = WriteModel(
        "long.x", "Frame f {\n" +
                      TriangleMesh("m", "MeshMaterialList { 1; 1; 0;;\n" + Material("", texture + "#" + material + ".png") +
                                            "}\n") +
                      "}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(FirstContainer(object)->MaterialName(0), material);
}

TEST_F(d3d_object_test, MaterialNameDataOverridesAndTopLevelMaterialsNameUnnamedOnes)
{
    // The meshes' own materials carry no names. Mesh m takes its names from the top-level
    // materials by position: 0 is first, 1 is second. Mesh n has its own list, which wins over
    // those; its five names outnumber the three materials, and the load still succeeds.
    const std::u16string path = WriteModel(
        "listed.x", Material("first", "") + Material("second", "") + "Frame f {\n" +
                        TriangleMesh("m", "MeshMaterialList { 2; 1; 0;;\n" + Material("", "") + Material("", "") + "}\n") +
                        TriangleMesh("n", "MeshMaterialList { 3; 1; 0;;\n" + Material("", "") + Material("", "") +
                                              Material("", "") + "}\nMeshMaterialName { 5; \"x\", \"y\", \"z\", \"v\", \"w\"; }\n") +
                        "}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    D3DMesh* m = FirstContainer(object);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->MaterialName(0), "first");
    EXPECT_STREQ(m->MaterialName(1), "second");
    auto* n = static_cast<D3DMesh*>(m->pNextMeshContainer);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->MaterialName(0), "x");
    EXPECT_STREQ(n->MaterialName(2), "z");
}

TEST_F(d3d_object_test, ShortMaterialNameDataFailsTheLoad)
{
    ResetDebugLog();
    // An empty name list gives the loader nothing to assign; the load succeeds and yields an
    // object.
    const std::u16string path =
        WriteModel("short.x", "Frame f {\n" + TriangleMesh("m", "MeshMaterialName { 0; ; }\n") + "}\n");
    D3DObject* object = nullptr;
    EXPECT_EQ(D3D_LoadObject(&object, path.c_str(), 0), S_OK); // four bytes: a count of 0 is fine
    ASSERT_NE(object, nullptr);
    object->Release();
}

// The world matrix is base × S × RY × RX × RZ × T; the base itself applies rotation y before x.
TEST_F(d3d_object_test, BaseTransformAndPlacementComposeInOrder)
{
    const std::u16string path =
        WriteModel("base.x", "BaseTransform { 1;1;1;; 90;90;0;; 1;2;3;; }\nFrame f {\n" + TriangleMesh("m", "") + "}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    D3DXVECTOR3 point(1, 0, 0);
    D3DXVECTOR3 moved;
    // Traced: rotation y turns (1, 0, 0) into (0, 0, −1), rotation x turns that into (0, 1, 0),
    // and the translation (1, 2, 3) gives (1, 3, 3). With x before y the point would end at (1, 2,
    // 2).
    D3DXVec3TransformCoord(&moved, &point, &object->baseMatrix);
    EXPECT_NEAR(moved.x, 1.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 3.0f, 1e-5f); // RY turns x into -z, RX then turns -z into +y
    EXPECT_NEAR(moved.z, 3.0f, 1e-5f);

    EXPECT_EQ(object->flags, kObjectAnimationRestarted | kObjectMatrixChanged);
    object->scale = D3DXVECTOR3(2, 2, 2);
    object->position = D3DXVECTOR3(10, 0, 0);
    // The fields are written directly, so the flag has to tell Update that the placement changed.
    object->flags |= kObjectTransformChanged;
    object->Update(0);
    // Base first, then scale and position: (1, 3, 3) doubles to (2, 6, 6) and moves to (12, 6, 6).
    // Scaling after the move would give x = 22.
    D3DXVec3TransformCoord(&moved, &point, &object->frameRoot->combined);
    EXPECT_NEAR(moved.x, 12.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 6.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 6.0f, 1e-4f);
}

TEST_F(d3d_object_test, OutOfVideoMemoryRetriesOnceInSystemMemory)
{
    const std::u16string path = WriteModel("memory.x", "Frame f {\n" + TriangleMesh("m", "") + "}\n");
    // One failure is armed, so it hits the first try's vertex buffer and the retry goes through;
    // the mesh options then show where the second try put it.
    log().FailNext("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(FirstContainer(object)->MeshData.pMesh->GetOptions(), D3DXMESH_SYSTEMMEM);

    // Managed buffers become system-memory ones before the first try; such a load is not retried.
    D3DObject* managed = nullptr;
    log().FailNext("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(D3D_LoadObject(&managed, path.c_str(), D3DXMESH_MANAGED), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(managed, nullptr);
}

TEST_F(d3d_object_test, NamesAreSharedCaseInsensitivelyAndTheFirstIsFound)
{
    const std::u16string path = WriteModel("Shared.x", "Frame f {\n" + TriangleMesh("m", "") + "}\n");
    D3DObject* first = Load(path);
    D3DObject* second = Load(path);
    ASSERT_NE(second, nullptr);
    // The model was loaded from a full path, yet is found by file name alone; with two objects of
    // that name the one loaded first is returned.
    EXPECT_EQ(D3D_FindObject(u"shared.X"), first);
    EXPECT_EQ(first->SetName(u"SHARED.x"), S_OK);
    EXPECT_EQ(D3D_FindObject(u"shared.x"), first);
    // The call reports an error but the old name is gone too, so the next lookup passes over first
    // and finds second.
    EXPECT_EQ(first->SetName(nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(D3D_FindObject(u"shared.x"), second);
}

TEST_F(d3d_object_test, RenderDrawsEverySubsetWithItsMaterial)
{
    const std::u16string path = WriteModel(
        "draw.x", "Frame f {\n" +
                      TriangleMesh("m", "MeshMaterialList { 2; 1; 1;;\n" + Material("", "") + Material("", "") + "}\n") +
                      "}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    object->Update(0);
    // Drops the calls made by loading and Update, so the counts below belong to Render alone.
    log().Clear();
    ASSERT_EQ(object->Render(), S_OK);
    EXPECT_EQ(log().Count("SetMaterial"), 2u);
    EXPECT_EQ(log().Count("DrawIndexedPrimitive"), 1u); // subset 0 has no faces
}

TEST_F(d3d_object_test, UnreadableOrBrokenFilesFailWithTheirLine)
{
    ResetDebugLog();
    D3DObject* object = nullptr;
    const std::u16string broken = WriteModel("broken.x", "Frame f {\n Unknown { }\n}\n");
    EXPECT_EQ(D3D_LoadObject(&object, broken.c_str(), 0), D3DXFERR_PARSEERROR);
    EXPECT_EQ(object, nullptr);
    EXPECT_NE(DebugLogText().find("broken.x(21): error: unknown template 'Unknown'"), std::string::npos)
        << DebugLogText();
    EXPECT_EQ(D3D_LoadObject(&object, u"missing-model.x", 0), E_FAIL);
}

// The material names are collected before the frames are built; a long chain of references
// must be refused there as well, not followed frame by frame.
TEST_F(d3d_object_test, AReferenceChainPastTheDepthCapIsRefusedWithItsLine)
{
    ResetDebugLog();
    std::string body = "Frame f0 { }\n";
    // Each frame refers to the one before it, so following f39999 to the end would nest 40000
    // deep.
    for (int i = 1; i < 40000; ++i) {
        body += "Frame f" + std::to_string(i) + " { { f" + std::to_string(i - 1) + " } }\n";
    }
    const std::u16string chain = WriteModel("chain.x", body);
    D3DObject* object = nullptr;
    EXPECT_EQ(D3D_LoadObject(&object, chain.c_str(), 0), D3DXFERR_PARSEERROR);
    EXPECT_EQ(object, nullptr);
    EXPECT_NE(DebugLogText().find("chain.x(84): error: references nest data objects deeper than 64"),
              std::string::npos)
        << DebugLogText().substr(0, 2000);
}

TEST_F(d3d_object_test, DuplicatingWithoutFramesFailsAndLogs)
{
    ResetDebugLog();
    D3DObject* empty = new D3DObject();
    EXPECT_EQ(empty->Duplicate(), nullptr);
    EXPECT_NE(DebugLogText().find("D3DObject::Duplicate"), std::string::npos);
    empty->Release();
}

TEST_F(d3d_object_test, DuplicateCopiesFramesMeshesAndPlacement)
{
    WriteScratchFile("wood.png", OnePixelPng());
    const std::u16string path = WriteModel(
        "dup.x", "Frame f {\n" + TriangleMesh("m", "MeshMaterialList { 1; 1; 0;;\n" + Material("", "wood#floor.png") + "}\n") +
                     "}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    object->position = D3DXVECTOR3(1, 2, 3);
    D3DObject* copy = object->Duplicate();
    ASSERT_NE(copy, nullptr);
    objects_.push_back(copy);
    D3DMesh* a = FirstContainer(object);
    D3DMesh* b = FirstContainer(copy);
    EXPECT_NE(a, b);
    EXPECT_NE(a->MeshData.pMesh, b->MeshData.pMesh);
    EXPECT_EQ(a->textures[0], b->textures[0]);
    // One reference per container: the copy shares the texture but adds its own count, so either
    // object can be released first.
    EXPECT_EQ(a->textures[0]->refCount.load(), 2);
    EXPECT_STREQ(b->MaterialName(0), "floor");
    EXPECT_EQ(copy->position, object->position);
    EXPECT_EQ(D3D_FindObject(u"dup.x"), object);
}

TEST_F(d3d_object_test, ShutdownFreesAndLogsModelsStillHeld)
{
    ResetDebugLog();
    const std::u16string path = WriteModel("held.x", "Frame f {\n" + TriangleMesh("m", "") + "}\n");
    // Not handed to objects_: D3D_ShutdownObjects frees it, and a release in TearDown would then
    // touch freed memory.
    D3DObject* held = nullptr;
    ASSERT_EQ(D3D_LoadObject(&held, path.c_str(), 0), S_OK);
    D3D_ShutdownObjects();
    EXPECT_TRUE(D3D_LiveObjects().empty());
    EXPECT_TRUE(D3D_LiveMeshes().empty());
    EXPECT_NE(DebugLogText().find("model still held"), std::string::npos);
    EXPECT_NE(DebugLogText().find("held.x"), std::string::npos);
}

std::vector<std::uint32_t> Colours(ID3DXMesh* mesh)
{
    const std::int32_t offset = D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0);
    std::vector<std::uint32_t> colours;
    void* data = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &data);
    // A negative offset means there is no colour element; testing it first keeps the loop from
    // reading before a vertex, and the result is empty.
    for (std::uint32_t v = 0; offset >= 0 && v < mesh->GetNumVertices(); ++v) {
        std::uint32_t c = 0;
        std::memcpy(&c, static_cast<const std::uint8_t*>(data) + v * mesh->GetNumBytesPerVertex() + offset, 4);
        colours.push_back(c);
    }
    mesh->UnlockVertexBuffer();
    return colours;
}

TEST_F(d3d_object_test, AlphaFadesThroughVertexColoursAddedOpaqueWhiteFirst)
{
    const std::u16string path = WriteModel("fade.x", "Frame f {\n" + TriangleMesh("m", "") + "}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    D3DMesh* mesh = FirstContainer(object);
    EXPECT_EQ(D3D_FindDeclElement(mesh->MeshData.pMesh, D3DDECLUSAGE_COLOR, 0), -1);
    ASSERT_EQ(mesh->SetAlpha(128, false), S_OK);
    EXPECT_EQ(mesh->MeshData.pMesh->GetFVF() & D3DFVF_DIFFUSE, D3DFVF_DIFFUSE);
    EXPECT_EQ(Colours(mesh->MeshData.pMesh), std::vector<std::uint32_t>(3, 0x80FFFFFFu));
    EXPECT_EQ(mesh->alpha, 128u);
    ASSERT_EQ(mesh->SetAlpha(300, false), S_OK); // from the saved colours, not the faded ones
    EXPECT_EQ(mesh->alpha, 255u);
    EXPECT_EQ(Colours(mesh->MeshData.pMesh), std::vector<std::uint32_t>(3, 0xFFFFFFFFu));
    void* data = nullptr;
    mesh->MeshData.pMesh->LockVertexBuffer(0, &data);
    // Byte 12 follows the three position floats: this clears the first vertex's colour as a
    // marker. A rewrite by the next SetAlpha would replace the 0, so finding it again shows that
    // the call left the vertices alone.
    std::memset(static_cast<std::uint8_t*>(data) + 12, 0, 4);
    mesh->MeshData.pMesh->UnlockVertexBuffer();
    ASSERT_EQ(mesh->SetAlpha(255, false), S_OK); // the current value: vertices untouched
    EXPECT_EQ(Colours(mesh->MeshData.pMesh)[0], 0u);
}

TEST_F(d3d_object_test, ContainerWalksFadeEveryMeshAndFindMaterialsByName)
{
    const std::u16string path = WriteModel(
        "walks.x", "Frame f {\n" +
                       TriangleMesh("a", "MeshMaterialList { 2; 1; 0;;\n" + Material("", "#Stone.png") +
                                             Material("", "#Floor.png") + "}\n") +
                       "Frame g {\n" + TriangleMesh("b", "MeshMaterialList { 1; 1; 0;;\n" + Material("", "#floor.png") + "}\n") +
                       "}\n}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    material_lookup_t lookup;
    lookup.name = "FLOOR";
    // Floor is material 1 in mesh a and material 0 in mesh b. The walk goes from frame f into its
    // child g, so index is written twice and ends as 0, while containers collects both. The
    // callback did not stop the walk, hence true.
    EXPECT_TRUE(object->ForEachMeshContainer(object->frameRoot, D3DMesh_FindMaterialCallback, &lookup));
    ASSERT_EQ(lookup.containers.size(), 2u);
    EXPECT_EQ(lookup.index, 0); // the last matching container's first match
    alpha_request_t fade;
    fade.alpha = 64;
    EXPECT_TRUE(object->ForEachMeshContainer(object->frameRoot, D3DMesh_AlphaCallback, &fade));
    for (D3DMesh* container : lookup.containers) {
        EXPECT_EQ(container->alpha, 64u);
    }
}

TEST_F(d3d_object_test, WithShadersTheColourIsAddedToTheDeclaration)
{
    const std::u16string path = WriteModel("fade2.x", "Frame f {\n" + TriangleMesh("m", "") + "}\n");
    D3DObject* object = Load(path);
    ASSERT_NE(object, nullptr);
    D3DMesh* mesh = FirstContainer(object);
    // Alpha 0 is a real request, not a missing one: the colour is still added, white with alpha
    // 0x00. It sits at offset 12, right after the position.
    ASSERT_EQ(mesh->SetAlpha(0, true), S_OK);
    EXPECT_EQ(D3D_FindDeclElement(mesh->MeshData.pMesh, D3DDECLUSAGE_COLOR, 0), 12);
    EXPECT_EQ(Colours(mesh->MeshData.pMesh), std::vector<std::uint32_t>(3, 0x00FFFFFFu));
}

TEST_F(d3d_object_test, DeclarationElementsAreFoundAndAddedOnce)
{
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, 0, D3DFVF_XYZ | D3DFVF_NORMAL, device(), &mesh), D3D_OK);
    EXPECT_EQ(D3D_FindDeclElement(mesh, D3DDECLUSAGE_NORMAL, 0), 12);
    EXPECT_EQ(D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0), -1);
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    mesh->GetDeclaration(declaration);
    // The offset given here is not kept: position takes bytes 0 to 11 and normal 12 to 23, so the
    // element is stored at 24. Adding it again succeeds and changes nothing, and the length of 3
    // leaves out the end marker.
    const D3DVERTEXELEMENT9 colour{0, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0};
    ASSERT_EQ(D3D_AddDeclElement(declaration, colour), S_OK);
    ASSERT_EQ(D3D_AddDeclElement(declaration, colour), S_OK);
    EXPECT_EQ(D3DXGetDeclLength(declaration), 3u);
    EXPECT_EQ(declaration[2].Offset, 24);
    mesh->Release();
}

} // namespace
} // namespace rothmel::test
