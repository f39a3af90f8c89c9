/*
 * Checks three staged demo models through the loaders the program itself uses, so these tests need
 * the demo data built beforehand. A path from Staged goes to D3D_LoadObject or Collision_Load, and
 * First then picks the mesh container whose materials or bones are examined. The walker is also
 * run for two seconds of animation, and a mover is walked over the cave floor, so behaviour is
 * tested along with the loaded values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/model/collision_mesh.h"
#include "graphics/model/d3d_object.h"
#include "graphics/model/model_animation.h"
#include "graphics/graphics_test_support.h"

namespace rothmel::test {
namespace {

// Widens byte by byte, one char to one UTF-16 unit, which keeps ASCII paths intact. A missing file
// is reported here, but the path is still returned and the load that follows fails on its own.
std::u16string Staged(const std::string& rel)
{
    const std::filesystem::path path = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage" / rel;
    EXPECT_TRUE(std::filesystem::exists(path)) << "the demo data is not built: " << path;
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

class demo_models_test : public application_test {};

// The visitor captures nothing, so the result travels through the void pointer. Returning false
// ends the walk at the first container; with no container the result stays null.
D3DMesh* First(D3DObject* object)
{
    D3DMesh* found = nullptr;
    object->ForEachMeshContainer(
        object->frameRoot,
        [](D3DObject*, D3DFrame*, D3DMesh* container, void* out) {
            *static_cast<D3DMesh**>(out) = container;
            return false;
        },
        &found);
    return found;
}

TEST_F(demo_models_test, TheHeroHasItsTexturesNamesAndBaseTurn)
{
    D3DObject* hero = nullptr;
    ASSERT_EQ(D3D_LoadObject(&hero, Staged("mesh/obj/hero.x").c_str(), 0), S_OK);
    D3DMesh* body = First(hero);
    ASSERT_NE(body, nullptr);
    EXPECT_GE(body->MeshData.pMesh->GetNumFaces(), 250u);
    ASSERT_EQ(body->NumMaterials, 3u);
    EXPECT_STREQ(body->MaterialName(0), "skin");
    EXPECT_STREQ(body->MaterialName(2), "metal");
    EXPECT_NE(body->textures[0], nullptr);
    EXPECT_EQ(body->materialFlags[2], 1u); // "@hero_metal.png"
    EXPECT_NEAR(hero->baseMatrix._11, -1.0f, 1e-5f); // turned half way round
    hero->Release();
}

TEST_F(demo_models_test, TheWalkerHasThirteenBonesItsAnimationsAndFootsteps)
{
    D3DObject* walker = nullptr;
    ASSERT_EQ(D3D_LoadObject(&walker, Staged("mesh/enemy/walker.x").c_str(), 0), S_OK);
    D3DMesh* skin = First(walker);
    ASSERT_NE(skin, nullptr);
    ASSERT_TRUE(skin->IsSkinned());
    EXPECT_EQ(skin->pSkinInfo->GetNumBones(), 13u); // the body's twelve and the blade's root
    for (const char* name : {"walk", "idle", "attack", "damage", "dead"})
        EXPECT_GE(walker->FindAnimation(name), 0) << name;
    ASSERT_NE(walker->eventTables, nullptr);
    const ModelEventTable& walk = walker->eventTables->at("walk");
    EXPECT_EQ(std::count_if(walk.events.begin(), walk.events.end(),
                            [](const ModelEvent& e) { return e.kind == 0 && e.value == 1; }),
              2);
    EXPECT_EQ(std::count_if(walk.events.begin(), walk.events.end(), [](const ModelEvent& e) { return e.kind == 1; }), 1);
    // Static, so that the callback below can count without capturing anything.
    static int otherEvents = 0;
    walker->eventCallback = [](D3DObject*, const char*, const void* data, std::uint32_t) {
        // Null data marks the end of a set, so it must be ruled out before EventWords reads the
        // kind from word 0.
        otherEvents += data != nullptr && EventWords(data)[0] == 1 ? 1 : 0;
    };
    ASSERT_EQ(walker->SetAnimation(walker->FindAnimation("walk"), 0), S_OK);
    // 120 steps of 1/60 s make two seconds, which is two loops of the walk.
    for (int frame = 0; frame < 120; ++frame) {
        walker->Update(1.0 / 60.0);
    }
    EXPECT_EQ(otherEvents, 2); // once per one-second loop
    walker->Release();
}

TEST_F(demo_models_test, TheCaveRoomwayIsAWalkableCollisionMesh)
{
    CollisionMesh* cave = nullptr;
    ASSERT_EQ(Collision_Load(&cave, Staged("mesh/map/cave/cave_roomway.x").c_str(), u"cave"), S_OK);
    EXPECT_EQ(cave->floorFaces.size(), 2u);
    EXPECT_FALSE(cave->floorFaces[1].empty());
    EXPECT_EQ(cave->FaceColour(cave->floorFaces[1][0]), 0xFFFF0000u);
    const auto jutting = std::count_if(cave->points.begin(), cave->points.end(),
                                       [](const CollisionPointInfo& p) { return p.corner < 0; });
    EXPECT_GE(jutting, 1);
    CollisionMover mover;
    mover.radius = 0.4f;
    mover.height = 2.0f;
    // The mover needs a place on the mesh before Move can carry it; a negative answer means no
    // floor was found.
    ASSERT_GE(CollisionMesh::PlaceMover(cave, mover, D3DXVECTOR3(1.5f, 0, 1.5f)), 0);
    // The requested step has no height of its own: z goes from 1.5 to 9, and the rise of y from 0
    // to 1 comes from following the floor.
    CollisionMesh::Move(cave, mover, D3DXVECTOR3(0, 0, 7.5f)); // up the ramp to the landing
    EXPECT_NEAR(mover.position.y, 1.0f, 1e-3f);
    cave->Release();
}

} // namespace
} // namespace rothmel::test
