// Faces on the demo walker's eye material: the pictures of the walker's folder are swapped into
// the containers that use that material and nowhere else, and the material's own texture comes
// back when no face applies.
#include "presentation/puppet/model_face.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"
#include "platform/fs.h"

namespace rothmel::puppet {
namespace {

const std::filesystem::path kFaceStage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";

// The callback captures nothing and hands the container back through out. The result stays null if
// no container is visited, which SetUp checks.
D3DMesh* FaceTestSkin(D3DObject* object)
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

class ModelFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp skips the test body, but TearDown still runs, which is why
        // it checks walker_ for null.
        ASSERT_TRUE(std::filesystem::exists(kFaceStage / "mesh/enemy/walker.x")) << "the demo data is not built";
        platform::SetProgramFolder(platform::FromHostPath(kFaceStage.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        ASSERT_EQ(D3D_LoadObject(&walker_, CreateFileName(20, u"ENEMY\\walker").c_str(), 0), S_OK);
        skin_ = FaceTestSkin(walker_);
        ASSERT_NE(skin_, nullptr);
        // eyes() reads texture 1, so the tests hold only if material 1 is the eye material.
        ASSERT_STREQ(skin_->MaterialName(1), "eyes");
        faces_.material = "eyes";
        // Positions are the face numbers the tests request: 0 open, 1 angry, 2 a blink with 2.4 s
        // open and 0.12 s shut, 3 a picture with no file.
        faces_.entries = {std::string("walker_eyes_open"), std::string("walker_eyes_angry"),
                          face_anime_t{{"walker_eyes_open", "walker_eyes_shut"}, {{2.4, 0}, {0.12, 1}}},
                          std::string("no_such_face")};
    }
    void TearDown() override
    {
        if (walker_ != nullptr)
            walker_->Release();
        platform::SetProgramFolder(u"");
    }

    // Lends the pointer without taking a reference; the tests just compare it or check it for
    // null.
    D3DTexture* eyes() const { return skin_->textures[1]; }

    // Built before SetUp loads the model and destroyed after TearDown has released it, so the
    // device is there for the model's whole life.
    test::recording_device_t device_;
    D3DObject* walker_ = nullptr;
    D3DMesh* skin_ = nullptr;
    face_def_t faces_;
};

TEST_F(ModelFace, RequestsSwapTheEyeMaterialOnly)
{
    // Kept to show at the end that the other material's texture was never exchanged.
    D3DTexture* const hide = skin_->textures[0];
    ASSERT_NE(hide, nullptr);
    ASSERT_EQ(eyes(), nullptr) << "the eyes have no texture of their own";
    const auto face = make_model_face(u"ENEMY", faces_, walker_);
    EXPECT_EQ(eyes(), nullptr) << "no face 5: the own texture";

    auto angry = face->request(1);
    D3DTexture* const angry_picture = eyes();
    EXPECT_NE(angry_picture, nullptr);
    auto open = face->request(0);
    EXPECT_NE(eyes(), nullptr);
    EXPECT_NE(eyes(), angry_picture);
    // Dropping the handle ends the request, and reselect then brings back the angry face, whose
    // handle is still held.
    open.reset();
    face->reselect();
    EXPECT_EQ(eyes(), angry_picture) << "the older request shows again";
    EXPECT_EQ(skin_->textures[0], hide);

    angry.reset();
    face->reselect();
    EXPECT_EQ(eyes(), nullptr);
}

TEST_F(ModelFace, TheBlinkStepsAndAMissingPictureShowsTheOwnTexture)
{
    const auto face = make_model_face(u"ENEMY", faces_, walker_);
    auto blink = face->request(2);
    D3DTexture* const open_eyes = eyes();
    ASSERT_NE(open_eyes, nullptr);
    // 2.5 s passes the 2.4 s of open eyes; the 0.2 s below then passes the 0.12 s of shut ones,
    // and the blink starts over.
    face->tick(2.5);
    EXPECT_NE(eyes(), open_eyes) << "shut";
    face->tick(0.2);
    EXPECT_EQ(eyes(), open_eyes);

    // The newest request wins even though its picture cannot be found: the material's own texture,
    // here null, is shown and not the blink that is still held.
    auto missing = face->request(3);
    EXPECT_EQ(eyes(), nullptr);
}

TEST_F(ModelFace, WithoutTheMaterialNothingChanges)
{
    faces_.material = "no_such_material";
    const auto face = make_model_face(u"ENEMY", faces_, walker_);
    auto angry = face->request(1);
    EXPECT_EQ(eyes(), nullptr);
    // Without a model there is nothing to swap, but requests are still kept, so face 0 becomes the
    // current one.
    const auto without_model = make_model_face(u"ENEMY", faces_, nullptr);
    auto open = without_model->request(0);
    EXPECT_EQ(without_model->current(), 0);
}

TEST_F(ModelFace, PicturePathsGetAnExtensionOnlyWhenMissing)
{
    // Just the end of the path is compared, as what comes before depends on the program folder. A
    // name without an extension gets .png, while .bmp is left as it is.
    EXPECT_TRUE(face_picture_path(u"ENEMY", "eyes").ends_with(u"mesh\\ENEMY\\eyes.png"));
    EXPECT_TRUE(face_picture_path(u"ENEMY", "eyes.bmp").ends_with(u"mesh\\ENEMY\\eyes.bmp"));
}

}  // namespace
}  // namespace rothmel::puppet
