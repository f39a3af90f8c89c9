// The demo's sprites as the game loads them: built from their sources by spritetool's writer,
// their pictures painted by picturegen, read through ISprite with textures on the recording
// device, played and drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "platform/fs.h"
#include "platform/image/codecs.h"
#include "presentation/puppet/sprite_part.h"
#include "script/sprite/sprite.h"
#include "tools/picturegen/picture_recipe.h"
#include "json_text.h"
#include "tools/spritetool/sprite_source_json.h"

namespace {

const std::filesystem::path kDemo = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo";

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DemoSprites : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rothmel-demo-sprite-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "sprite");
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    }
    void TearDown() override
    {
        rothmel::platform::SetProgramFolder(u"");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // The sprite of a source in demo/sprite/<folder> with its picture, into sprite/<folder>.
    void Stage(const std::string& name, const std::string& folder = "")
    {
        const std::filesystem::path into = root_ / "sprite" / folder;
        std::filesystem::create_directories(into);
        WriteBytes(into / (name + ".spr"), spritetool::WriteSpriteFile(spritetool::SourceFromJson(
                                               LoadJson(kDemo / "sprite" / folder / (name + ".json")))));
        const auto picture = picturegen::PaintRecipe(LoadJson(kDemo / "pictures" / (name + ".json")));
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(picture.argb.data(), picture.width * 4, picture.width, picture.height, png,
                                              error));
        WriteBytes(into / (name + ".png"), png);
    }

    std::filesystem::path root_;
};

TEST_F(DemoSprites, LanternLoadsFlickersAndDraws)
{
    rothmel::test::recording_device_t device;
    Stage("lantern");
    sprite::ISprite* lantern = sprite::ISprite::Create(u"lantern", 1);
    ASSERT_NE(lantern, nullptr);
    ASSERT_NE(lantern->data->textures[0], nullptr);
    EXPECT_EQ(lantern->data->textures[0]->imageWidth, 96u);
    ASSERT_TRUE(lantern->SetAnimationByName("flicker", sprite::kSpritePlayLoop, 0.0));
    lantern->x = 640.0f;
    lantern->y = 400.0f;
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(lantern->currentFrame);
        lantern->Advance(0.121);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2}));
    EXPECT_EQ(lantern->currentFrame, 1);
    lantern->Draw(true);
    ASSERT_FALSE(device.log().draws.empty());
    EXPECT_EQ(device.log().draws.back().textures[0], lantern->data->textures[0]->texture);
    EXPECT_EQ(lantern->GetRect().left, 624);
    EXPECT_EQ(lantern->GetRect().top, 352);
    ASSERT_TRUE(lantern->SetAnimationByName("sway", sprite::kSpritePlayOnce, 0.0));
    lantern->Advance(1.0);
    EXPECT_FLOAT_EQ(lantern->x, 640.0f);
    delete lantern;
}

// A puppet of the sprite group names its body as the definition does ("UNIT\\CH001"): the body is
// the sprite file of that name in the sprite folder, found whatever the case of the folder.
TEST_F(DemoSprites, UnitSpriteIsThePuppetBodyOfItsName)
{
    rothmel::test::recording_device_t device;
    Stage("CH001", "unit");
    const auto body = rothmel::puppet::sprite_part_t::load(rothmel::puppet::name_t("UNIT\\CH001"), 1);
    ASSERT_NE(body->sprite(), nullptr);
    ASSERT_TRUE(body->play(rothmel::puppet::name_t("RUN"), rothmel::puppet::kNaN, false));
    EXPECT_EQ(body->variant_mode(), 4);
    EXPECT_NE(body->sprite()->data->textures[0], nullptr);
}

} // namespace
