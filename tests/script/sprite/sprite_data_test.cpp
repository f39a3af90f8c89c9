// The sprite-data cache: one load per name whatever its case, shared until the last sprite goes;
// broken files log one line and leave nothing cached.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/file_names.h"
#include "platform/fs.h"
#include "script/sprite/sprite.h"
#include "tools/spritetool/sprite_writer.h"

namespace {

using sprite::ISprite;

// Loads sprites through ISprite::Create from files written into a temporary program folder, then
// looks in the cache to see what stayed. Sprites of one name share a counted data object, which
// leaves the cache when the last of them is deleted. The broken-file tests reuse the fixture and
// also check the captured log.
class SpriteCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rothmel-sprite-XXXXXX";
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
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(root_ / "sprite" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A well-formed file that names no textures, so it loads without any picture beside it.
    static std::vector<std::uint8_t> Untextured()
    {
        spritetool::SpriteSource source;
        source.version = "SPA4";
        source.animations = {{"idle", "s100p1,2"}};
        return spritetool::WriteSpriteFile(source);
    }

    std::filesystem::path root_;
};

TEST_F(SpriteCache, NamesDifferingInCaseShareOneData)
{
    Write("abc.spr", Untextured());
    ISprite* first = ISprite::Create(u"abc", 1);
    ISprite* second = ISprite::Create(u"ABC", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->data, second->data);
    // One reference for each sprite and none for the cache itself; otherwise the second delete
    // below would not empty it.
    EXPECT_EQ(first->data->refs, 2);
    EXPECT_EQ(first->scaleX, 1.0f);
    EXPECT_EQ(first->colour, 0xFFFFFFFFu);
    delete first;
    // This lookup must not add a reference either, or the data would outlive the second sprite.
    EXPECT_NE(sprite::FindCachedSpriteData(u"abc"), nullptr);
    delete second;
    EXPECT_EQ(sprite::FindCachedSpriteData(u"abc"), nullptr);
}

// Empty bytes mean that no file is written at all.
struct BrokenCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
};

// GoogleTest finds this by the argument's namespace and prints the case's label instead of its
// bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenSpriteFiles : public SpriteCache, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSpriteFiles, LogOneLineAndCacheNothing)
{
    const BrokenCase& c = GetParam();
    if (!c.bytes.empty())
        Write("broken.spr", c.bytes);
    ::testing::internal::CaptureStderr();
    // Only the load runs under the capture, which ends before the checks so that their own
    // messages are not swallowed.
    ISprite* sprite = ISprite::Create(u"broken", 1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(sprite::FindCachedSpriteData(u"broken"), nullptr);
    EXPECT_NE(log.find("broken.spr"), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
}

// The file itself is sound; the load fails later, on a picture that is never written.
std::vector<std::uint8_t> WithMissingTexture()
{
    spritetool::SpriteSource source;
    source.version = "SPA2";
    source.textures = {{"nowhere.png", 0}};
    return spritetool::WriteSpriteFile(source);
}

// The bad-magic case has 12 bytes, enough to get past the length check and reach the magic. The
// truncated one has a known magic but stops after 6 bytes.
INSTANTIATE_TEST_SUITE_P(SpriteCache, BrokenSpriteFiles,
                         ::testing::Values(BrokenCase{"missing", {}, "cannot read"},
                                           BrokenCase{"bad magic", {'S', 'P', 'A', '9', 0, 0, 0, 0, 0, 0, 0, 0}, "unknown magic"},
                                           BrokenCase{"truncated", {'S', 'P', 'A', '2', 1, 0}, "shorter than its header"},
                                           BrokenCase{"missing texture", WithMissingTexture(), "nowhere.png"}));

} // namespace
