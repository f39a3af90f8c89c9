// The character texture store on the recording device: one registry texture shared by path, keys
// that keep counting, a file that cannot be loaded logged, mip levels only with mip-mapping on.
#include "graphics/graphics_test_support.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/settings_values.h"
#include "platform/fs.h"
#include "rig2d/app/app_model.h"
#include "rig2d/app/app_texture_manager.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/demo_guide.h"
#include "rig2d/framework_support.h"

namespace {

using Rig2D::Facet::App::AppTextureManager;

// Builds on the application fixture, whose set-up must come first and whose teardown must come
// last, and adds one picture file on disk for the store to load.
class AppTextureManagerTest : public rothmel::test::application_test {
protected:
    void SetUp() override
    {
        application_test::SetUp();
        // A picture of 16 x 16 pixels in one opaque colour; the vector holds 256 values, one for
        // each pixel.
        path_ = rothmel::test::WriteScratchFile(
            "body.png", rothmel::test::PngBytes(std::vector<std::uint32_t>(16 * 16, 0xFF336699), 16, 16));
    }
    void TearDown() override
    {
        // The setting is global and one test turns it off, so it goes back to 1 here even if that
        // test stops early.
        mainSettings.MipMap = 1;
        application_test::TearDown();
    }

    std::u16string path_;
};

TEST_F(AppTextureManagerTest, OnePathSharesOneRegistryTextureUnderCountingKeys)
{
    AppTextureManager store;
    AppTextureManager::TextureInfo* first = store.AcquireTexture(path_, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key, 1u);
    EXPECT_EQ(first->width, 16);
    EXPECT_EQ(first->path, path_);
    AppTextureManager::TextureInfo* second = store.AcquireTexture(path_, 1);
    ASSERT_NE(second, nullptr);
    // The second request gets a record and key of its own, although the path is the same.
    EXPECT_EQ(second->key, 2u);
    D3DTexture* shared = D3D_FindTexture(path_.c_str(), 1, D3DFMT_UNKNOWN);
    ASSERT_NE(shared, nullptr);
    // One reference for each of the two records. The lookup itself adds none, or the count would
    // be 3.
    EXPECT_EQ(shared->refCount.load(), 2);
    EXPECT_EQ(store.TextureOf(1), shared->Texture2D());

    store.DropTexture(1);
    // Key 99 was not given out; dropping it changes nothing, and the count of 1 comes from
    // dropping key 1 alone.
    store.DropTexture(99);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(shared->refCount.load(), 1);
    EXPECT_EQ(store.TextureOf(1), nullptr);
    // The last record gives up the last reference and the registry forgets the texture, so shared
    // must not be read from here on.
    store.DropAllTextures();
    EXPECT_EQ(D3D_FindTexture(path_.c_str(), 1, D3DFMT_UNKNOWN), nullptr);
    AppTextureManager::TextureInfo* again = store.AcquireTexture(path_, 1);
    ASSERT_NE(again, nullptr);
    // Keys go on from 3 after the store was emptied. An old key 1 or 2 still held somewhere
    // therefore cannot reach a newer texture.
    EXPECT_EQ(again->key, 3u);
}

TEST_F(AppTextureManagerTest, ATextureThatCannotBeLoadedIsLoggedAndGivesNoRecord)
{
    AppTextureManager store;
    // Cuts the 8 characters of "body.png" off the path, which leaves the same existing folder with
    // a file name that is not in it.
    const std::u16string missing = path_.substr(0, path_.size() - 8) + u"nothing.png";
    EXPECT_EQ(store.AcquireTexture(missing, 1), nullptr);
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_NE(rothmel::test::DebugLogText().find("Texture Load Error : "), std::string::npos);
    // The failed load leaves nothing in the registry either, so a later request does not find a
    // half-made entry.
    EXPECT_EQ(D3D_FindTexture(missing.c_str(), 1, D3DFMT_UNKNOWN), nullptr);
}

TEST_F(AppTextureManagerTest, MipLevelsFollowTheMipMapSetting)
{
    AppTextureManager store;
    mainSettings.MipMap = 0;
    store.AcquireTexture(path_, 3);
    // Three levels were asked for, but with the setting off one is made.
    EXPECT_EQ(store.TextureOf(1)->GetLevelCount(), 1u);
    // The global level count reads 1 after this load and after the next one, so a request for 3
    // does not carry over to other textures.
    EXPECT_EQ(D3D_TextureMipLevels, 1);
    store.DropAllTextures();
    mainSettings.MipMap = 1;
    store.AcquireTexture(path_, 3);
    // Key 2, as the count went on past the dropped texture. A full chain for 16 pixels would have
    // five levels (16, 8, 4, 2, 1); the request for 3 stops it at 4 pixels.
    EXPECT_EQ(store.TextureOf(2)->GetLevelCount(), 3u);
    EXPECT_EQ(D3D_TextureMipLevels, 1);
}

// A character binds the textures its settings name through the layer's store, and gives them
// back when it is deleted; a missing texture leaves it without that texture.
TEST_F(AppTextureManagerTest, ACharacterHoldsItsTexturesWhileItLives)
{
    rig2d_testing::StartFramework();
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("rig2d_textures_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(rig2d_testing::BuildDemoGuide(folder), 0);
    // Uses the guide's own mold, so the texture is the one thing that cannot be found.
    std::ofstream(folder / "bare.rigmodel.json")
        << R"({"FileReferences": {"Mold": "guide.mold3", "Textures": ["missing/texture_00.png"]}})";
    // The store belongs to the context, so this reference ends with Destroy below.
    Rig2D::Facet::App::AppTextureManager& store = *Rig2D::Facet::App::Rig2DContext::Instance()->textures;

    auto* model = new Rig2D::Facet::App::AppModel();
    ASSERT_TRUE(model->Load(rothmel::platform::FromHostPath((folder / "guide.rigmodel.json").string()), 1));
    ASSERT_EQ(model->TextureKeys().size(), 1u);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_NE(store.TextureOf(model->TextureKeys()[0]), nullptr);

    auto* bare = new Rig2D::Facet::App::AppModel();
    // A missing texture is logged and skipped. The load still succeeds and no key is kept for it.
    ASSERT_TRUE(bare->Load(rothmel::platform::FromHostPath((folder / "bare.rigmodel.json").string()), 1));
    EXPECT_TRUE(bare->TextureKeys().empty());
    EXPECT_NE(rothmel::test::DebugLogText().find("Texture Load Error : "), std::string::npos);

    Rig2D::Facet::App::AppRig2DManager* manager = Rig2D::Facet::App::AppRig2DManager::Instance();
    manager->RetireAllModels();
    manager->ProcessReleaseList();
    manager->ProcessReleaseList();
    // Read after the second release pass, when the models are deleted, and before Destroy takes
    // the store away.
    EXPECT_EQ(store.Count(), 0u);
    Rig2D::Facet::App::Rig2DContext::Destroy();
    std::filesystem::remove_all(folder);
}

}  // namespace
