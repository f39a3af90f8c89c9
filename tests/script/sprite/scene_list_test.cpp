// The scene list: entries by name, replacement, clearing rules, ordering, layers and sprites on
// the recording device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "platform/fs.h"
#include "platform/image/codecs.h"
#include "app/startup.h"
#include "script/sprite/scene_list.h"
#include "tools/spritetool/sprite_writer.h"

namespace {

// Checks the scene list through its own functions: layers and sprites are created, cleared,
// sorted, copied or renamed, then Names() gives the list's order for comparison. Picture and
// sprite tests first write their files into a temporary program folder, which the fixture sets up
// before each test. The list, the letterbox and the last entry name are shared by the whole
// program, so the fixture resets them around the tests.
std::vector<std::u16string> Names()
{
    std::vector<std::u16string> names;
    for (const SceneEntry& entry : SceneList())
        names.push_back(entry.name);
    return names;
}

class SceneListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rothmel-scene-XXXXXX";
        // mkdtemp writes the unique name into the array itself, so the pattern must be a writable
        // array and not a pointer to a literal.
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "bmp");
        std::filesystem::create_directories(root_ / "sprite");
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        ComputeLetterbox(1280, 720);
        // The remembered name outlives a test, so one left by an earlier test would otherwise
        // still be there.
        LastEntryName().clear();
    }
    void TearDown() override
    {
        ComputeLetterbox(1280, 720);
        // TearDown runs before the fixture's members are destroyed, so the layers go while the
        // recording device still exists.
        SceneList().clear();
        rothmel::platform::SetProgramFolder(u"");
        std::error_code ignored;
        // With an error code passed in, a failed removal does not throw out of TearDown.
        std::filesystem::remove_all(root_, ignored);
    }
    void WriteFile(const std::string& rel, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(root_ / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WritePicture(const std::string& rel, std::uint32_t w, std::uint32_t h)
    {
        std::vector<std::uint32_t> pixels(w * h, 0xFF336699);
        std::vector<std::uint8_t> png;
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test goes on and fails later for
        // lack of the picture.
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), w * 4, w, h, png, error));
        WriteFile(rel, png);
    }

    rothmel::test::recording_device_t device_;
    std::filesystem::path root_;
};

TEST_F(SceneListTest, SameNameReplacesAndTheNewEntryGoesLast)
{
    ASSERT_EQ(CreateColorLayer(u"BG", 0xFF000000, 0, 1280, 720), D3D_OK);
    ASSERT_EQ(CreateColorLayer(u"fog", 0x80FFFFFF, 5, 1280, 720), D3D_OK);
    ASSERT_EQ(CreateColorLayer(u"bg", 0xFF102030, 0, 1280, 720), D3D_OK);
    // The third call took out BG, as names match whatever their case, and appended the new layer
    // with its own spelling. Only the sort by order (0 before 5) brings bg back to the front.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"fog", u"bg"}));
    SortSceneList();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"bg", u"fog"}));
    EXPECT_EQ(FindLayer(u"BG")->colour, 0xFF102030u);
}

// A case without a name stands for clearing with no argument, which differs from an empty name.
// The names left are compared in list order.
struct ClearCase {
    std::optional<std::u16string> name;
    std::vector<std::u16string> left;
};

class ClearRules : public SceneListTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearRules, RemoveTheMatchingEntries)
{
    // Bare entries with neither layer nor sprite are enough, since clearing goes by name. The
    // empty name is there for the lone star, bg2 to show that a clear matches whole names.
    for (const char16_t* name : {u"BG", u"", u"fog", u"bg2"})
        SceneList().emplace_back().name = name;
    const auto& c = GetParam();
    ClearSceneEntries(c.name ? std::optional<std::u16string_view>(*c.name) : std::nullopt);
    EXPECT_EQ(Names(), c.left);
}

// No name empties the list. A leading star turns the rule round and keeps the named entry: "*BG"
// leaves BG, and "*" leaves the entry whose name is empty. A plain name removes its match in
// either case, so "bg" takes BG but not bg2, and an unknown name changes nothing.
INSTANTIATE_TEST_SUITE_P(SceneList, ClearRules,
                         ::testing::Values(ClearCase{std::nullopt, {}},
                                           ClearCase{u"*BG", {u"BG"}},
                                           ClearCase{u"*", {u""}},
                                           ClearCase{u"fog", {u"BG", u"", u"bg2"}},
                                           ClearCase{u"bg", {u"", u"fog", u"bg2"}},
                                           ClearCase{u"none", {u"BG", u"", u"fog", u"bg2"}}));

TEST_F(SceneListTest, EqualOrdersOfLayersPutTheOneFurtherRightFirst)
{
    CreateColorLayer(u"left", 0xFF000000, 3, 10, 10);
    CreateColorLayer(u"right", 0xFF000000, 3, 10, 10);
    CreateColorLayer(u"under", 0xFF000000, 1, 10, 10);
    // The two layers share order 3, so only this x can decide between them; it must be set before
    // the sort.
    FindLayer(u"right")->position.x = 200.0f;
    SortSceneList();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"under", u"right", u"left"}));
}

TEST_F(SceneListTest, ImageLayerSitsAtTheVisualCornerAndRepeats)
{
    WritePicture("bmp/cave.png", 64, 32);
    ComputeLetterbox(1480, 720);  // bars of 100 on each side
    // The empty name is stored as BG, which is how the layer is found below.
    ASSERT_EQ(CreateImageLayer(u"cave", kEntryPlain, u"", 0, 2.0f, 1.0f, false), D3D_OK);
    CLayer* layer = FindLayer(u"BG");
    ASSERT_NE(layer, nullptr);
    // The bar of 100 plus half the picture's 64 pixels gives 132. Repeating the picture twice
    // widens the quad but moves neither the position nor the pivot.
    EXPECT_FLOAT_EQ(layer->position.x, 132.0f);
    EXPECT_FLOAT_EQ(layer->position.y, 16.0f);
    EXPECT_FLOAT_EQ(layer->pivot.x, 32.0f);
    const auto* v = reinterpret_cast<const float*>(layer->vertices.data());
    const std::size_t stride = layer->vertexStride / sizeof(float);
    // Vertex 3 is a right-hand corner, held half a pixel to the left: 127.5 + 0.5 = 128, twice 64.
    EXPECT_FLOAT_EQ(v[3 * stride] + 0.5f, 128.0f);  // twice as wide
    EXPECT_FLOAT_EQ(v[3 * stride + 5], 2.0f);       // u repeats the picture twice
}

TEST_F(SceneListTest, KeptSourceLayerHasASystemMemoryCopy)
{
    WritePicture("bmp/cave.png", 16, 16);
    ASSERT_EQ(CreateImageLayer(u"cave", kEntryPlain, u"BG", 0, 1.0f, 1.0f, true), D3D_OK);
    CLayer* layer = FindLayer(u"BG");
    ASSERT_NE(layer->sourceTexture, nullptr);
    EXPECT_TRUE(layer->uploadPending);
    EXPECT_EQ(*layer->sourceTexture->name, u"cave.png(Tmp)");
}

TEST_F(SceneListTest, CopyOfALayerSharesItsPictureAndMissingSourceFails)
{
    WritePicture("bmp/cave.png", 16, 16);
    ASSERT_EQ(CreateImageLayer(u"cave", kEntryPlain, u"BG", 0, 1.0f, 1.0f, false), D3D_OK);
    // Moved away from where creation put it, so that the copy's x can only have come from this
    // layer.
    FindLayer(u"BG")->position.x = 300.0f;
    ASSERT_EQ(CreateImageLayer(u"#", kEntryPlain, u"copy", 1, 1.0f, 1.0f, false), D3D_OK);
    EXPECT_EQ(FindLayer(u"copy")->texture, FindLayer(u"BG")->texture);
    EXPECT_FLOAT_EQ(FindLayer(u"copy")->position.x, 300.0f);
    // A failed copy adds no entry, as the unchanged names below confirm.
    EXPECT_EQ(CreateImageLayer(u"#nothing", kEntryPlain, u"copy2", 1, 1.0f, 1.0f, false), E_FAIL);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"BG", u"copy"}));
}

TEST_F(SceneListTest, MissingPictureCreatesNothing)
{
    EXPECT_TRUE(FAILED(CreateImageLayer(u"absent", kEntryPlain, u"BG", 0, 1.0f, 1.0f, false)));
    EXPECT_TRUE(SceneList().empty());
}

TEST_F(SceneListTest, SpriteEntriesLoadOrCopyAndSortAt110)
{
    spritetool::SpriteSource source;
    source.version = "SPA4";
    source.animations = {{"idle", "p1"}};
    WriteFile("sprite/lamp.spr", spritetool::WriteSpriteFile(source));
    ComputeLetterbox(1920, 1080);
    CSprite* lamp = CreateSpriteEntry(u"lamp", u"lamp");
    ASSERT_NE(lamp, nullptr);
    // The scale follows the letterbox set before creation: 1080 / 720 = 1.5.
    EXPECT_FLOAT_EQ(lamp->scaleX, 1.5f);
    EXPECT_EQ(lamp->filter, 2);
    CSprite* copy = CreateSpriteEntry(u"lamp2", u"#LAMP");
    ASSERT_NE(copy, nullptr);
    // The copy shares the loaded data but gets a serial of its own. The source name matched in
    // another case.
    EXPECT_EQ(copy->data, lamp->data);
    EXPECT_NE(copy->serial, lamp->serial);
    EXPECT_EQ(CreateSpriteEntry(u"x", u"#none"), nullptr);
    EXPECT_EQ(CreateSpriteEntry(u"y", u"broken"), nullptr);
    EXPECT_EQ(SceneList().back().order, kSpriteEntryOrder);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"lamp", u"lamp2"}));
}

TEST_F(SceneListTest, RenamePriorityAndThumbnailFindByPrefixAndRememberTheName)
{
    CreateColorLayer(u"window-a", 0xFF000000, 0, 10, 10);
    ASSERT_TRUE(RenameSceneEntry(u"WIN", u"door"));
    EXPECT_EQ(LastEntryName(), u"door");
    ASSERT_TRUE(SetSceneEntryOrder(u"", 7));
    EXPECT_EQ(SceneList().front().order, 7);
    // A negative order leaves the old one in place, yet the call still reports that it found the
    // entry.
    ASSERT_TRUE(SetSceneEntryOrder(u"do", -1));
    EXPECT_EQ(SceneList().front().order, 7);
    ASSERT_TRUE(BlockSceneEntryThumbnail(u"door", true));
    EXPECT_TRUE(SceneList().front().snapshotExempt);
    EXPECT_FALSE(RenameSceneEntry(u"none", u"x"));
}

} // namespace

#include "script/scene/scene_draw.h"
#include "script/scene/scene_process.h"

namespace {

TEST_F(SceneListTest, StoppingTheSceneLayerRemovesItsPictures)
{
    CreateColorLayer(u"BG", 0xFF000000, 0, 10, 10);
    // Any colour other than opaque black will do, so the check below proves that the reset wrote
    // it.
    SceneDraw().backgroundColour = 0xFF102030;
    ResetSceneLayer();
    EXPECT_TRUE(SceneList().empty());
    EXPECT_EQ(SceneDraw().backgroundColour, 0xFF000000u);
}

} // namespace
