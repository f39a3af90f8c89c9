/*
 * Checks how a mover with a radius is kept on a floor mesh. Walkway builds a small floor as model
 * text, the fixture loads it into mesh_ before each of its tests, and loading also makes it the
 * current collision mesh. The move tests place a mover through Placed, overwrite its position and
 * flags, and compare where one Move leaves it with values worked out from the floor's geometry.
 * The remaining tests look at step lengths, corner signs, placement, refused meshes and the other
 * file forms. The fixture owns mesh_ and releases it before the application object goes down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "graphics/model/collision_mesh.h"
#include "graphics/model/model_files.h"

namespace rothmel::test {
namespace {

// The walkway: a 6 × 3 room, a corridor 2 wide going up from its left end (a jutting corner at
// (2, 3)), a chamfered lower right corner (obtuse corners at (5, 0) and (6, 1)) and a pure red
// cell at (3, 1).
std::string Walkway()
{
    std::vector<std::pair<int, int>> cells;
    for (int z = 0; z < 3; ++z) {
        for (int x = 0; x < 6; ++x) {
            cells.emplace_back(x, z);
        }
    }
    for (int z = 3; z < 6; ++z) {
        for (int x = 0; x < 2; ++x) {
            cells.emplace_back(x, z);
        }
    }
    // Gives each grid point one vertex however many cells touch it, so neighbouring faces use the
    // same indices. The size is read before the insertion and is therefore the next free index:
    // cell (0, 0) numbers (0, 0), (0, 1) and (1, 0) as 0, 1 and 2, and its second triangle adds
    // only (1, 1) as 3.
    std::map<std::pair<int, int>, int> index;
    std::vector<std::pair<int, int>> points;
    const auto point = [&](int x, int z) {
        const auto [found, added] = index.try_emplace({x, z}, static_cast<int>(points.size()));
        if (added) {
            points.emplace_back(x, z);
        }
        return found->second;
    };
    std::vector<std::array<int, 3>> faces;
    std::vector<int> materials;
    for (const auto& [x, z] : cells) {
        const int red = x == 3 && z == 1 ? 1 : 0;
        // This cell gets one triangle, whose edge from (5, 0) to (6, 1) is the chamfer; the point
        // (6, 0) is never created.
        if (x == 5 && z == 0) {
            faces.push_back({point(5, 0), point(5, 1), point(6, 1)});
            materials.push_back(0);
            continue;
        }
        // The winding makes both normals point up (+y), as for the single triangle above.
        faces.push_back({point(x, z), point(x, z + 1), point(x + 1, z)});
        faces.push_back({point(x + 1, z), point(x, z + 1), point(x + 1, z + 1)});
        // One entry per face, so that the material list is as long as the face list.
        materials.insert(materials.end(), {red, red});
    }
    std::ostringstream out;
    out << "Frame walkway {\nMesh floor {\n" << points.size() << ";\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        out << points[i].first << ";0;" << points[i].second << ";" << (i + 1 < points.size() ? "," : ";") << "\n";
    }
    out << faces.size() << ";\n";
    for (std::size_t i = 0; i < faces.size(); ++i) {
        out << "3;" << faces[i][0] << "," << faces[i][1] << "," << faces[i][2] << ";"
            << (i + 1 < faces.size() ? "," : ";") << "\n";
    }
    out << "MeshMaterialList { 2; " << materials.size() << ";\n";
    for (std::size_t i = 0; i < materials.size(); ++i) {
        out << materials[i] << (i + 1 < materials.size() ? "," : ";;") << "\n";
    }
    out << "Material stone { 0.5;0.5;0.5;1;; 0; 0;0;0;; 0;0;0;; }\n"
           "Material lava { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }\n}\n}\n}\n";
    return out.str();
}

class collision_test : public application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        const std::u16string path = WriteModel("walkway.x", Walkway());
        ASSERT_EQ(Collision_Load(&mesh_, path.c_str(), u"walkway"), S_OK);
    }
    void TearDown() override
    {
        // SetUp may have stopped at a failed load, which leaves the pointer null.
        if (mesh_ != nullptr) {
            mesh_->Release();
        }
        application_test::TearDown();
    }

    CollisionMover Placed(float x, float y, float z)
    {
        CollisionMover mover;
        mover.radius = 0.5f;
        mover.height = 2.0f;
        EXPECT_GE(CollisionMesh::PlaceMover(mesh_, mover, D3DXVECTOR3(x, y, z)), 0);
        return mover;
    }

    CollisionMesh* mesh_ = nullptr;
};

TEST(collision_steps_test, MovesAreCutIntoPiecesShorterThanTheRadius)
{
    const std::vector<float> steps = CollisionStepLengths(2.5f, 1.0f);
    ASSERT_EQ(steps.size(), 3u);
    // The piece length is 0.9 of the radius: 2.5 = 0.9 + 0.9 + 0.7.
    EXPECT_FLOAT_EQ(steps[0], 0.9f);
    EXPECT_FLOAT_EQ(steps[1], 0.9f);
    EXPECT_NEAR(steps[2], 0.7f, 1e-6f);
    EXPECT_EQ(CollisionStepLengths(0.3f, 1.0f), std::vector<float>{0.3f});
    EXPECT_EQ(CollisionStepLengths(5.0f, 0.0f), std::vector<float>{5.0f});   // no endless loop
    EXPECT_EQ(CollisionStepLengths(5.0f, -1.0f), std::vector<float>{5.0f});
}

TEST_F(collision_test, TheWalkwayHasItsFloorsOutlineAndCorners)
{
    EXPECT_EQ(Collision_Current(), mesh_);
    // The two lists together hold as many entries as there are faces: the 24 cells give 47 faces,
    // of which the red cell's two are in list 1 and the other 45 in list 0.
    EXPECT_EQ(mesh_->floorFaces[0].size() + mesh_->floorFaces[1].size(), mesh_->FaceCount());
    EXPECT_EQ(mesh_->floorFaces[1].size(), 2u);
    EXPECT_EQ(mesh_->FaceColour(mesh_->floorFaces[1][0]), 0xFFFF0000u);
    const auto cornerAt = [&](float x, float z) {
        for (std::size_t v = 0; v < mesh_->positions.size(); ++v) {
            if (mesh_->positions[v] == D3DXVECTOR3(x, 0, z)) {
                return mesh_->points[v].corner;
            }
        }
        return 99.0f;
    };
    EXPECT_LT(cornerAt(2, 3), 0.0f);  // juts into the walkable area
    EXPECT_GT(cornerAt(0, 0), 0.0f);  // an inner corner
    EXPECT_GT(cornerAt(5, 0), 0.0f);
    EXPECT_EQ(cornerAt(3, 0), 0.0f);  // a straight run of wall
    EXPECT_EQ(cornerAt(3, 1), 0.0f);  // not on the outline
}

struct move_case_t {
    const char* what;
    D3DXVECTOR3 start;
    bool inAir;
    D3DXVECTOR3 movement;
    D3DXVECTOR3 expected;
    bool endsInAir;
};

class collision_move_test : public collision_test, public ::testing::WithParamInterface<move_case_t> {};

TEST_P(collision_move_test, EndsWhereTheRulesSay)
{
    const move_case_t& c = GetParam();
    // Placing at floor height first finds the face under the start point; the case's own height
    // and flags are then set over the result.
    CollisionMover mover = Placed(c.start.x, 0, c.start.z);
    mover.position = c.start;
    mover.flags = c.inAir ? kMoverInAir : 0;
    // No mesh is passed, and the expected ends still belong to the walkway: the mesh loaded in
    // SetUp is the current one.
    CollisionMesh::Move(nullptr, mover, c.movement);
    EXPECT_NEAR(mover.position.x, c.expected.x, 2e-3f);
    EXPECT_NEAR(mover.position.y, c.expected.y, 2e-3f);
    EXPECT_NEAR(mover.position.z, c.expected.z, 2e-3f);
    EXPECT_EQ((mover.flags & kMoverInAir) != 0, c.endsInAir);
}

// The obtuse corner at (5, 0): wall z = 0 offset to z = 0.5 meets the chamfer x − z = 5
// offset to x − z = 5 − 0.5√2 at x = 5.5 − 0.5√2; the push is 0.17 along the chamfer.
constexpr float kMeetX = 5.5f - 0.70710678f;
// The chamfer runs at 45 degrees, so the push adds 0.1202 to both x and z: from (4.7929, 0.5) to
// (4.9131, 0.6202).
constexpr float kPush = 0.17f * 0.70710678f;

// With radius 0.5 the walls at x = 0 and z = 0 hold the centre at 0.5: the wall slide is stopped
// there in z but keeps all of its x movement, 3 − 0.6 = 2.4. In the air, stone stops the fall at y
// = 0, while the red cell lets it through to 0.05 − 1 = −0.95 and the mover stays airborne.
INSTANTIATE_TEST_SUITE_P(
    Walkway, collision_move_test,
    ::testing::Values(
        move_case_t{"wall slide", {3, 0, 2}, false, {-0.6f, 0, -3}, {2.4f, 0, 0.5f}, false},
        move_case_t{"inner corner", {1.5f, 0, 1.5f}, false, {-3, 0, -3}, {0.5f, 0, 0.5f}, false},
        // Along the wall z = 0 into the corner at (5, 0): the slide passes the corner, stops at
        // the meeting point and is pushed along the chamfer, the one direction not against it.
        move_case_t{"inner corner push", {4.4f, 0, 0.5f}, false, {0.4135f, 0, -0.1505f},
                    {kMeetX + kPush, 0, 0.5f + kPush}, false},
        // Two sub-steps end inside the corner's circle; each puts the mover on it, the second at
        // the heading of (−0.485, −0.021) from the corner.
        move_case_t{"jutting corner", {1.6f, 0, 2.0f}, false, {0, 0, 1.0f}, {1.5004f, 0, 2.9781f}, false},
        move_case_t{"lands on stone", {4.5f, 0.05f, 1.5f}, true, {0, -1, 0}, {4.5f, 0, 1.5f}, false},
        move_case_t{"red floor keeps falling", {3.5f, 0.05f, 1.5f}, true, {0, -1, 0}, {3.5f, -0.95f, 1.5f}, true},
        move_case_t{"flies above the floor", {1.5f, 2, 1.5f}, true, {0.3f, -0.5f, 0}, {1.8f, 1.5f, 1.5f}, true},
        move_case_t{"zero movement settles", {1.5f, 0.3f, 1.5f}, false, {0, 0, 0}, {1.5f, 0, 1.5f}, false}),
    [](const ::testing::TestParamInfo<move_case_t>& info) {
        // Test names may hold only letters, digits and underscores, so "wall slide" becomes
        // wall_slide.
        std::string name = info.param.what;
        for (char& ch : name) {
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

TEST_F(collision_test, PlacingOutsideTheWalkwayPutsTheMoverInsideAtItsRadius)
{
    // The start lies 0.6 beyond the wall x = 0: x is brought to the radius, 0.5, and z is kept.
    CollisionMover mover = Placed(-0.6f, 0, 1.5f);
    EXPECT_NEAR(mover.position.x, 0.5f, 1e-3f);
    EXPECT_NEAR(mover.position.z, 1.5f, 1e-3f);
    EXPECT_GE(mover.face, 0);
}

TEST_F(collision_test, BadMeshesAreRefused)
{
    ResetDebugLog();
    ID3DXMesh* wide = nullptr;
    // 70000 vertices are more than 16-bit indices can address.
    ASSERT_EQ(D3DXCreateMeshFVF(1, 70000, D3DXMESH_32BIT | D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, device(), &wide), D3D_OK);
    const D3DXMATERIAL material{};
    EXPECT_EQ(mesh_->SetFromMesh(wide, &material, 1), E_FAIL);
    EXPECT_NE(DebugLogText().find("Collision: SetCollisionFromMesh: : invalid mesh-data."), std::string::npos)
        << DebugLogText();
    wide->Release();

    ID3DXMesh* small = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_32BIT | D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, device(), &small), D3D_OK);
    EXPECT_EQ(mesh_->SetFromMesh(small, &material, 1), E_FAIL); // 32-bit indices are not read as 16-bit
    small->Release();

    ID3DXMesh* tagged = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, device(), &tagged), D3D_OK);
    std::uint32_t* ids = nullptr;
    tagged->LockAttributeBuffer(0, &ids);
    // Attribute ids are material indices: a face with id 3 needs four materials, so the same mesh
    // is refused with a list of one and accepted with a list of four.
    ids[0] = 3;
    tagged->UnlockAttributeBuffer();
    tagged->SortByAttribute(nullptr);
    EXPECT_EQ(mesh_->SetFromMesh(tagged, &material, 1), E_FAIL); // material 3 of 1
    const D3DXMATERIAL four[4]{};
    EXPECT_EQ(mesh_->SetFromMesh(tagged, four, 4), S_OK);
    tagged->Release();

    const std::u16string bare = WriteModel("bare.x", "Mesh { 3; 0;0;0;, 0;0;1;, 1;0;0;; 1; 3;0,1,2;; }\n");
    CollisionMesh* loaded = nullptr;
    EXPECT_EQ(Collision_Load(&loaded, bare.c_str(), nullptr), E_FAIL);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_NE(DebugLogText().find("Collision: CreateFaceInfo: : error."), std::string::npos);
    EXPECT_EQ(Collision_Load(&loaded, u"no-such-collision.x", nullptr), E_FAIL);
    // The failed loads above did not replace the current mesh.
    EXPECT_EQ(Collision_Current(), mesh_);
}

TEST_F(collision_test, BinaryAndCompressedModelsLoad)
{
    for (model_form form : {model_form::binary, model_form::compressed, model_form::compressed_text}) {
        CollisionMesh* other = nullptr;
        EXPECT_EQ(Collision_Load(&other, WriteModelAs("walkway_form.x", Walkway(), form).c_str(), u"walkway"), S_OK);
        ASSERT_NE(other, nullptr);
        other->Release();
    }
}

} // namespace
} // namespace rothmel::test
