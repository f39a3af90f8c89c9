/*
 * Checks the field models and meshes that effects load from .x files, using real files on disk.
 * The fixture writes a small three-vertex stone before each test and deletes it afterwards; the
 * tests that need it load it by name and then look at the map, the material records or the locked
 * vertex buffer. The scratch folder and file name tables must exist before any path is made, so
 * the fixture resets the log first. Failed loads are judged by their return value and by counting
 * lines in the log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_names.h"
#include "effect_device_support.h"
#include "effect_log_support.h"
#include "effects/framework/effect_field_model.h"
#include "effects/framework/effect_resources.h"
#include "graphics/field/field_map.h"
#include "graphics/field/model.h"
#include "graphics/model/allocate_hierarchy.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"

namespace rothmel::test {
namespace {

// Used both to build the path the stone is written to and to load it again, so the two uses must
// agree or the loads would look elsewhere.
constexpr std::int32_t kEffectMeshKind = 26;

// A stone of three vertices at heights 0, 1 and 2, with coloured vertices of alpha 200.
const char kStone[] =
    "Frame stone { Mesh stone_mesh { 3; -1;0;0;, 1;1;0;, 0;2;1;; 1; 3;0,1,2;;\n"
    " MeshVertexColors { 3; 0;1.0;1.0;1.0;0.784314;, 1;1.0;1.0;1.0;0.784314;, 2;1.0;1.0;1.0;0.784314;; }\n"
    " MeshMaterialList { 1; 1; 0;; Material stone { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n";

class effect_field_model_test : public effect_device_test {
protected:
    void SetUp() override
    {
        // Comes first: its first call in the process fills the file name tables that the path
        // below is made from, and it empties the log so that each test counts its own lines.
        ResetEffectLog();
        effect_device_test::SetUp();
        path_ = std::filesystem::path(CreateFileNameUtf8(kEffectMeshKind, u"effect_test_stone"));
        std::filesystem::create_directories(path_.parent_path());
        std::ofstream(path_, std::ios::binary) << "xof 0303txt 0032\n" << kModelTemplates << kStone;
    }
    void TearDown() override
    {
        // Removing a file that is not there is no error, so this also serves the tests that wrote
        // no definition file.
        std::filesystem::remove(path_);
        std::filesystem::remove(DefinitionPath());
        effect_device_test::TearDown();
    }

    static std::string CreateFileNameUtf8(std::int32_t kind, const char16_t* name)
    {
        std::u16string path = CreateFileName(kind, name);
        std::string out;
        // Slashes suit std::filesystem here. Each unit is cut to one char, which keeps the name
        // intact only while the path is ASCII.
        for (char16_t c : path) out.push_back(c == u'\\' ? '/' : static_cast<char>(c));
        return out;
    }

    // The alpha of each vertex of the stone's mesh.
    static std::vector<std::uint32_t> Alphas(const EffectFieldModel& model)
    {
        // The mesh may hang on the root frame or on the root's first child, so both are tried.
        D3DMesh* container = model.Model()->object->frameRoot->Container();
        if (container == nullptr) container = model.Model()->object->frameRoot->FirstChild()->Container();
        ID3DXMesh* mesh = container->MeshData.pMesh;
        // A byte offset within the vertex, negative when the vertices carry no colour. The list
        // then stays empty and the comparisons in the tests fail.
        const std::int32_t colour = D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0);
        std::vector<std::uint32_t> out;
        void* data = nullptr;
        if (colour < 0 || FAILED(mesh->LockVertexBuffer(0, &data))) return out;
        for (std::uint32_t v = 0; v < mesh->GetNumVertices(); ++v) {
            std::uint32_t c = 0;
            // Steps by the mesh's own vertex size, so the rest of the layout does not matter here.
            // Alpha is the top byte of the colour: 0xC8FFFFFF gives 200.
            std::memcpy(&c, static_cast<std::uint8_t*>(data) + v * mesh->GetNumBytesPerVertex() + colour, 4);
            out.push_back(c >> 24);
        }
        mesh->UnlockVertexBuffer();
        return out;
    }

    std::filesystem::path DefinitionPath() const { return std::filesystem::path(path_).replace_extension(".txt"); }

    std::filesystem::path path_;
};

// Two shared loads give one map with a count of 2, and releasing one leaves it to the other. The
// box spans the corners (-1,0,0), (1,1,0) and (0,2,1), which makes it (-1,0,0) to (1,2,1).
TEST_F(effect_field_model_test, a_field_map_is_shared_by_file_unless_asked_unshared_and_knows_its_box)
{
    EffectFieldModel first, second, own;
    ASSERT_TRUE(first.LoadEffectFieldMap(u"effect_test_stone", kEffectMeshKind, false));
    ASSERT_TRUE(second.LoadEffectFieldMap(u"effect_test_stone", kEffectMeshKind, false));
    ASSERT_TRUE(own.LoadEffectFieldMap(u"effect_test_stone", kEffectMeshKind, true));
    EXPECT_EQ(first.Map, second.Map);
    EXPECT_EQ(first.Map->refCount, 2);
    EXPECT_NE(own.Map, first.Map);
    EXPECT_EQ(first.BoxMin, D3DXVECTOR3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(first.BoxMax, D3DXVECTOR3(1.0f, 2.0f, 1.0f));
    second.Release();
    EXPECT_EQ(first.Map->refCount, 1);
}

TEST_F(effect_field_model_test, a_definition_file_beside_the_model_sets_up_its_materials)
{
    // Must be on disk before the load, since the records are expected right after it. The material
    // name has to match the one in the stone's text.
    std::ofstream(DefinitionPath()) << "@material stone @blend add @layer 2\n";
    EffectFieldModel stone;
    ASSERT_TRUE(stone.LoadEffectFieldMap(u"effect_test_stone", kEffectMeshKind, true));
    D3DFrame* frame = stone.Model()->object->frameRoot;
    D3DMesh* container = frame->Container() != nullptr ? frame->Container() : frame->FirstChild()->Container();
    ASSERT_NE(container->materialRecords, nullptr);
    EXPECT_EQ(container->materialRecords[0].blendCode, kBlendAdd);
    EXPECT_EQ(container->materialRecords[0].layer, 2);
}

TEST_F(effect_field_model_test, alpha_ramps_along_y_from_each_vertex_first_alpha_and_one_alpha_covers_all)
{
    EffectFieldModel stone;
    ASSERT_TRUE(stone.LoadEffectFieldMap(u"effect_test_stone", kEffectMeshKind, true));
    // The box runs from y 0 to 2, so the vertices at 0, 1 and 2 get the factors 1, 0.5 and 0 of
    // their alpha 200.
    stone.SetAlphaGradient(1.0f, 0.0f);
    EXPECT_EQ(Alphas(stone), (std::vector<std::uint32_t>{200, 100, 0}));
    // Starts again from the 200 of the file and not from the ramp's result; otherwise the vertex
    // just faded to 0 could not come back to 99.
    stone.SetAlpha(0.5f);
    EXPECT_EQ(Alphas(stone), (std::vector<std::uint32_t>{99, 99, 99}));  // 200 x 127 / 255
    stone.SetAlpha(1.0f);
    EXPECT_EQ(Alphas(stone), (std::vector<std::uint32_t>{200, 200, 200}));
}

TEST_F(effect_field_model_test, a_ramp_over_a_box_without_height_keeps_the_start_alpha)
{
    EffectFieldModel stone;
    ASSERT_TRUE(stone.LoadEffectFieldMap(u"effect_test_stone", kEffectMeshKind, true));
    // Flattens the box by hand: with no height there is nothing to divide a vertex's y by. Each
    // vertex then takes the start factor, 200 x 0.5 = 100.
    stone.BoxMax.y = stone.BoxMin.y;
    stone.SetAlphaGradient(0.5f, 0.0f);
    EXPECT_EQ(Alphas(stone), (std::vector<std::uint32_t>{100, 100, 100}));
}

TEST_F(effect_field_model_test, an_effect_mesh_missing_from_the_object_folder_comes_from_the_enemy_folder)
{
    std::string root;
    for (char16_t c : GetDataRoot()) root.push_back(c == u'\\' ? '/' : static_cast<char>(c));
    const std::filesystem::path enemy = std::filesystem::path(root) / "mesh" / "enemy" / "effect_test_fallback.x";
    std::filesystem::create_directories(enemy.parent_path());
    std::ofstream(enemy, std::ios::binary) << "xof 0303txt 0032\n" << kModelTemplates << kStone;
    D3DObject* mesh = nullptr;
    EXPECT_TRUE(LoadEffectMesh(mesh, u"effect_test_fallback", nullptr));
    EXPECT_NE(mesh, nullptr);
    ReleaseD3DObjectRef(mesh);
    std::filesystem::remove(enemy);
    // The name is in neither folder. Three failed tries must leave the pointer null and add a
    // single line to the log.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(LoadEffectMesh(mesh, u"no_such_effect_mesh", nullptr));
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(CountInLog("no_such_effect_mesh.x\" could not be loaded"), 1u);
}

TEST_F(effect_field_model_test, a_missing_map_is_logged_once_and_leaves_the_model_empty)
{
    for (int i = 0; i < 3; ++i) {
        // A new model on each turn, so the single log line shows that the failure is remembered
        // outside the model.
        EffectFieldModel missing;
        EXPECT_FALSE(missing.LoadEffectFieldMap(u"no_such_stone", kEffectMeshKind, true));
        EXPECT_EQ(missing.Model(), nullptr);
        missing.SetAlpha(0.5f);  // nothing to fade, nothing breaks
    }
    EXPECT_EQ(CountInLog("no_such_stone.x\" could not be loaded"), 1u);
}

}  // namespace
}  // namespace rothmel::test
