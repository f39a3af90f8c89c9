// spritetool: every version's source builds into a file whose dump, read through the game's
// reader, matches the source, and whose animation texts compile back to the same code.
#include <gtest/gtest.h>

#include <filesystem>

#include "script/sprite/sprite_file.h"
#include "json_text.h"
#include "tools/spritetool/sprite_source_json.h"

namespace {

// The path hangs on the ROTHMEL_SOURCE_DIR macro, so the fixtures are found whatever folder the
// test is run from.
const std::filesystem::path kFixtures = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "tests/tools/fixtures/sprites";

// Writes the source to bytes and reads them with the game's reader. A failed read is recorded by
// EXPECT_TRUE with the reader's message and the contents still go back, because a fatal gtest
// assertion cannot stand in a function that returns a value.
sprite::SpriteFileContents ReadBack(const spritetool::SpriteSource& source)
{
    sprite::SpriteFileContents contents;
    std::string error;
    EXPECT_TRUE(sprite::ReadSpriteFile(spritetool::WriteSpriteFile(source), [](std::string_view) { return true; },
                                       contents, error))
        << error;
    return contents;
}

class SpriteSourceVersions : public ::testing::TestWithParam<const char*> {};

// Compares the listed fields as serialised JSON, so a number written another way or a list in
// another order counts as a difference. Of the animations only the names are compared here; their
// code is the next test's matter.
TEST_P(SpriteSourceVersions, DumpMatchesTheSource)
{
    const picojson::value source = LoadJson(kFixtures / (std::string(GetParam()) + ".json"));
    const sprite::SpriteFileContents contents = ReadBack(spritetool::SourceFromJson(source));
    const picojson::value dump = spritetool::DumpToJson(contents);
    for (const char* field : {"version", "textures", "anchors", "cells", "extensions"}) {
        // Presence has to agree both ways: a field the source lacks must not turn up in the dump
        // either.
        EXPECT_EQ(source.contains(field), dump.contains(field)) << field;
        if (source.contains(field)) {
            EXPECT_EQ(source.get(field).serialize(), dump.get(field).serialize()) << field;
        }
    }
    const auto& sourceAnimations = source.get("animations").get<picojson::array>();
    const auto& dumpAnimations = dump.get("animations").get<picojson::array>();
    // Fatal, because the loop indexes both arrays by the source's count.
    ASSERT_EQ(sourceAnimations.size(), dumpAnimations.size());
    for (std::size_t i = 0; i < sourceAnimations.size(); ++i)
        EXPECT_EQ(sourceAnimations[i].get("name").serialize(), dumpAnimations[i].get("name").serialize());
}

// Goes source, file, dump, file again, and compares the code words of the two files rather than
// the animation texts.
TEST_P(SpriteSourceVersions, DumpedTextsCompileToTheSameCode)
{
    const auto source = spritetool::SourceFromJson(LoadJson(kFixtures / (std::string(GetParam()) + ".json")));
    const sprite::SpriteFileContents first = ReadBack(source);
    // The dump is itself a source.
    const sprite::SpriteFileContents second = ReadBack(spritetool::SourceFromJson(spritetool::DumpToJson(first)));
    for (std::size_t i = 0; i < first.animations.size(); ++i) {
        const auto& a = first.animations[i];
        const auto& b = second.animations[i];
        // An animation's code runs from start to the end of its block. The word at block holds a
        // length in bytes counted from that word, and halving it gives 16-bit words: with block 10
        // and a length of 6 the range ends before index 13.
        const std::vector<std::uint16_t> codeA(first.code.begin() + static_cast<std::ptrdiff_t>(a.start),
                                               first.code.begin() + static_cast<std::ptrdiff_t>(a.block + first.code[a.block] / 2));
        const std::vector<std::uint16_t> codeB(second.code.begin() + static_cast<std::ptrdiff_t>(b.start),
                                               second.code.begin() + static_cast<std::ptrdiff_t>(b.block + second.code[b.block] / 2));
        EXPECT_EQ(codeA, codeB) << a.name;
        // Code of one word or none leaves the total time uncompared.
        if (codeA.size() > 1) {
            EXPECT_EQ(a.totalTimeMs, b.totalTimeMs) << a.name;
        }
    }
}

// Each name is a fixture's file name without ".json" and runs both tests above, so a new version
// needs a fixture and an entry here.
INSTANTIATE_TEST_SUITE_P(Spritetool, SpriteSourceVersions,
                         ::testing::Values("spa2", "spa3", "spa4", "spa5", "spx0", "spx3", "spx4", "spx5"));

// The source is reset before each further case, so that a refusal comes from that case's own
// values and not from those left by the one before.
TEST(Spritetool, SourceThatDoesNotFitIsRefused)
{
    spritetool::SpriteSource source;
    source.version = "SPA2";
    source.anchorLists = {{}};
    EXPECT_THROW(spritetool::WriteSpriteFile(source), spritetool::SpriteSourceError);
    source = {};
    source.version = "SPA3";
    source.anchorLists = {{{1, 1}, {2, 2}, {3, 3}}};
    EXPECT_THROW(spritetool::WriteSpriteFile(source), spritetool::SpriteSourceError);
    source = {};
    // A name of 32 characters must be refused; the version is not set here.
    source.animations = {{std::string(32, 'n'), "p1"}};
    EXPECT_THROW(spritetool::WriteSpriteFile(source), spritetool::SpriteSourceError);
    source = {};
    source.version = "SPA6";
    EXPECT_THROW(spritetool::WriteSpriteFile(source), spritetool::SpriteSourceError);
}

} // namespace
