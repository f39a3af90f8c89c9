// The sprite file reader and animation compiler: every version from our writer, the compiler's
// command cases, and hostile files that must fail cleanly or be trimmed.
#include <gtest/gtest.h>

#include <cstring>

#include "script/sprite/sprite_file.h"
#include "tools/spritetool/sprite_writer.h"

namespace {

using sprite::SpriteFileContents;

// Builds one source that fills every section its version can hold. The digit at index 3 decides:
// anchor lists from 3 on, cell extensions at 5. Tests damage or edit what this gives, so changing
// its values shifts their expectations.
spritetool::SpriteSource FullSource(const std::string& version)
{
    spritetool::SpriteSource source;
    source.version = version;
    source.textures = {{"lantern.png", 0}, {"glow.png", 2}};
    // The fields are texture, frame, left, top, width, height and the two offsets. The reader
    // gives edges instead of sizes, so the second cell's 32 + 16 is read back as right = 48.
    source.cells = {{0, 1, 0, 0, 32, 48, -16, -48}, {1, 1, 32, 0, 16, 16, -8, -60}, {0, 2, 32, 0, 32, 48, -16, -48}};
    const int number = version[3] - '0';
    if (number >= 3)
        source.anchorLists = {{{1, 2}, {-3, 4}}, {}, {{100, -100}}};
    // The extension names frame 1 and the cell at index 1 within that frame, which is the second
    // cell of the source. The other cells must keep their defaults of 1.
    if (number == 5) {
        source.extensionSection = true;
        source.extensions = {{1, 1, {0.1f, 0.2f, 0.3f}, {2.0f, 3.0f}, 4.0f}};
    }
    // The last two names differ in case alone, which sets up the duplicate lookup in EveryVersion.
    source.animations = {{"Flicker", "s100p1,2,3"}, {"walk", "p1-4"}, {"WALK", "p2"}};
    return source;
}

// Expects the given outcome and prints the reader's reason when it differs. The check does not
// stop the test, so after a failure the contents returned may be partly filled.
SpriteFileContents Read(const std::vector<std::uint8_t>& bytes, bool expectOk = true,
                        const sprite::SoundLoader& sounds = {})
{
    SpriteFileContents contents;
    std::string error;
    EXPECT_EQ(sprite::ReadSpriteFile(bytes, sounds, contents, error), expectOk) << error;
    return contents;
}

// Returns an animation's code without its size, name and end word. The block's first word is its
// size in bytes, so half of it, less one, is the distance to the end word. The at() calls throw on
// a bad block index or size instead of reading outside the code.
std::vector<std::uint16_t> Body(const SpriteFileContents& contents, std::size_t animation)
{
    const auto& entry = contents.animations.at(animation);
    const std::size_t end = entry.block + contents.code.at(entry.block) / 2 - 1;
    EXPECT_EQ(contents.code.at(end), sprite::kCodeEnd);
    return {contents.code.begin() + static_cast<std::ptrdiff_t>(entry.start),
            contents.code.begin() + static_cast<std::ptrdiff_t>(end)};
}

class EveryVersion : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryVersion, ReadsWhatTheWriterWrote)
{
    const std::string version = GetParam();
    const auto contents = Read(spritetool::WriteSpriteFile(FullSource(version)));
    // The third letter alone tells the two families apart: an X means moves are stored as floats.
    EXPECT_EQ(contents.version.floatMoves, version[2] == 'X');
    ASSERT_EQ(contents.textures.size(), 2u);
    EXPECT_EQ(contents.textures[1].name, "glow.png");
    EXPECT_EQ(contents.textures[1].blendMode, 2);
    ASSERT_EQ(contents.cells.size(), 3u);
    EXPECT_EQ(contents.cells[1].frame, 1);
    EXPECT_EQ(contents.cells[1].right, 48);
    EXPECT_EQ(contents.cells[1].bottom, 16);
    EXPECT_EQ(contents.cells[1].offsetY, -60);
    const int number = version[3] - '0';
    // Versions below 3 have no anchor section, and the reader must then leave the lists empty. The
    // middle list of the source has no points and still has to keep its place, or the third would
    // be read as the second.
    if (number >= 3) {
        ASSERT_EQ(contents.anchorLists.size(), 3u);
        EXPECT_EQ(contents.anchorLists[0].size(), 2u);
        EXPECT_EQ(contents.anchorLists[0][1].x, -3);
        EXPECT_TRUE(contents.anchorLists[1].empty());
        ASSERT_EQ(contents.anchorLists[2].size(), 1u);
        EXPECT_EQ(contents.anchorLists[2][0].y, -100);
    } else {
        EXPECT_TRUE(contents.anchorLists.empty());
    }
    // Without an extension section the scale and the extra value stay at 1, so drawing needs no
    // case for older versions.
    EXPECT_FLOAT_EQ(contents.cells[1].scaleX, number == 5 ? 2.0f : 1.0f);
    EXPECT_FLOAT_EQ(contents.cells[1].extra, number == 5 ? 4.0f : 1.0f);
    EXPECT_FLOAT_EQ(contents.cells[0].scaleX, 1.0f);
    ASSERT_EQ(contents.animations.size(), 3u);
    // Three frames at the 100 ms set by s100, found although the file spells the name in mixed
    // case.
    EXPECT_EQ(contents.FindAnimation("FLICKER")->totalTimeMs, 300u);
    // Two records named alike: either spelling finds the first.
    EXPECT_EQ(contents.FindAnimation("WALK"), &contents.animations[1]);
    EXPECT_EQ(contents.FindAnimation("walk"), &contents.animations[1]);
    EXPECT_TRUE(contents.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(SpriteFile, EveryVersion,
                         ::testing::Values("SPA2", "SPA3", "SPA4", "SPA5", "SPX0", "SPX3", "SPX4", "SPX5"));

TEST(SpriteFile, CodeBlockHoldsSizeNameAndEnd)
{
    const auto contents = Read(spritetool::WriteSpriteFile(FullSource("SPA4")));
    const auto& entry = contents.animations[0];
    // The size counts itself, the name and the end word. The code is in 16-bit words, so it is
    // halved to index them.
    const std::size_t blockBytes = contents.code[entry.block];
    EXPECT_EQ(contents.code[entry.block + blockBytes / 2 - 1], sprite::kCodeEnd);
    char name[8] = {};
    std::memcpy(name, &contents.code[entry.block + 1], 8);
    EXPECT_STREQ(name, "Flicker");
    EXPECT_EQ(entry.start, entry.block + 1 + 4);  // "Flicker\0" is already even
}

// The body is the expected code between name and end word. The total and the step count are
// compared apart from it, because an animation whose code is emptied can still keep the times
// counted up to then.
struct CompileCase {
    const char* text;
    std::vector<std::uint16_t> body;
    std::uint32_t totalMs;
    std::uint32_t steps;
};

// GoogleTest finds this overload by argument lookup and shows the animation text in its messages
// instead of the struct's raw bytes.
void PrintTo(const CompileCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

constexpr std::uint16_t L = sprite::kCodeList;
constexpr std::uint16_t E = sprite::kCodeListEnd;

class Compiles : public ::testing::TestWithParam<CompileCase> {};

TEST_P(Compiles, ToCodeAndTimes)
{
    const CompileCase& c = GetParam();
    SpriteFileContents contents;
    // Loads the one name "se", so a sound command gets index 0 and any other name counts as a
    // failed load.
    const sprite::SoundLoader sounds = [](std::string_view name) { return name == "se"; };
    sprite::CompileAnimation("a", c.text, sounds, contents);
    EXPECT_EQ(Body(contents, 0), c.body) << c.text;
    EXPECT_EQ(contents.animations[0].totalTimeMs, c.totalMs) << c.text;
    EXPECT_EQ(contents.animations[0].frameSteps, c.steps) << c.text;
}

// Without an s command a frame lasts 20 ms, so p1-4 takes 4 * 20 = 80. A range that runs backwards
// keeps its first number, so p5-3 is the single frame 5. Labels are stored as letter positions, a
// being 0 and Z being 25, in either case. Negative move numbers are kept as 16-bit two's
// complement, -4 being 0xFFFC. A command that cannot be read empties the whole body, yet the time
// of the frames before it remains: p1 followed by an unclosed sound still reports 20 ms and one
// step.
INSTANTIATE_TEST_SUITE_P(
    SpriteFile, Compiles,
    ::testing::Values(CompileCase{"p1-4", {L, 1, 2, 3, 4, E}, 80, 4}, CompileCase{"p-3", {L, 1, 2, 3, E}, 60, 3},
                      CompileCase{"p5-3", {L, 5, E}, 20, 1},
                      CompileCase{"s50p1,2,3", {sprite::kCodeInterval, 50, L, 1, 2, 3, E}, 150, 3},
                      CompileCase{"p1a2(se)3", {L, 1, sprite::kCodeLabel, 0, 2, sprite::kCodeSound, 0, 3, E}, 60, 3},
                      // A sound that does not load writes nothing.
                      CompileCase{"p1(missing)2", {L, 1, 2, E}, 40, 2},
                      CompileCase{"P1Z", {L, 1, sprite::kCodeLabel, 25, E}, 20, 1},
                      // A line break ends the list; the digits after it are an unknown command.
                      CompileCase{"p1,2\n3", {}, 40, 2},
                      CompileCase{"p1,2\ns10p4", {L, 1, 2, E, sprite::kCodeInterval, 10, L, 4, E}, 50, 3},
                      CompileCase{"p1,2m10,-4", {L, 1, 2, E, sprite::kCodeMove, 10, 0xFFFC}, 40, 2},
                      // Only commas and blanks separate a move's numbers.
                      CompileCase{"p1m10,\n20", {}, 20, 1},
                      CompileCase{"s2.5p1", {sprite::kCodeInterval, 2, L, 1, E}, 2, 1},
                      // Frame numbers that would read as control words empty the animation.
                      CompileCase{"p1,65280", {}, 20, 1}, CompileCase{"p65279", {L, 65279, E}, 20, 1},
                      CompileCase{"p--3-2", {}, 0, 0},
                      // An interval past 16 bits saturates instead of wrapping.
                      CompileCase{"s70000p1", {sprite::kCodeInterval, 65535, L, 1, E}, 65535, 1},
                      CompileCase{"x", {}, 0, 0}, CompileCase{"p1(se", {}, 20, 1}));

TEST(SpriteFile, SpxMovesAreThreeFloats)
{
    SpriteFileContents contents;
    // Has to be set before compiling, since the compiler chooses the form of a move by it.
    contents.version.floatMoves = true;
    sprite::CompileAnimation("a", "p1m1.5,-2", {}, contents);
    const auto body = Body(contents, 0);
    // List, frame, list end and move command take four words, and three floats of two words
    // follow. The number missing from the text is stored as 0.
    ASSERT_EQ(body.size(), 10u);
    float values[3];
    // Copied bytewise, because the floats lie in an array of 16-bit words and may not be read
    // through a float pointer.
    std::memcpy(values, &body[4], sizeof values);
    EXPECT_FLOAT_EQ(values[0], 1.5f);
    EXPECT_FLOAT_EQ(values[1], -2.0f);
    EXPECT_FLOAT_EQ(values[2], 0.0f);
}

TEST(SpriteFile, SixtyFifthSoundIsLeftOut)
{
    SpriteFileContents contents;
    std::string text = "p";
    for (int i = 0; i < 65; ++i)
        text += "(s" + std::to_string(i) + ")";
    int loads = 0;
    // The loader accepts every name and counts its calls. A count of 64 shows that the limit is
    // checked before loading, so the last sound is not loaded and then thrown away.
    sprite::CompileAnimation("a", text, [&](std::string_view) { return ++loads, true; }, contents);
    EXPECT_EQ(loads, 64);
    EXPECT_EQ(contents.soundNames.size(), 64u);
}

TEST(SpriteFile, SoundNameOf64BytesIsNotLoaded)
{
    SpriteFileContents contents;
    int loads = 0;
    // A name this long drops the sound command alone: the loader is not asked, and frame 2 after
    // it still joins the list.
    sprite::CompileAnimation("a", "p1(" + std::string(64, 'n') + ")2", [&](std::string_view) { return ++loads, true; },
                             contents);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(Body(contents, 0), (std::vector<std::uint16_t>{L, 1, 2, E}));
}

TEST(SpriteFile, CodeGrowsPast64KbAndLongRangesEmptyOnlyTheirAnimation)
{
    // A block's size has to fit its one 16-bit word, but the code as a whole does not. 30000
    // frames take about 60000 bytes and fit, three such blocks together pass 64 KB, and 60000
    // frames would need about 120000 bytes in a single block.
    SpriteFileContents contents;
    for (int i = 0; i < 3; ++i)
        sprite::CompileAnimation("big" + std::to_string(i), "p1-30000", {}, contents);
    sprite::CompileAnimation("huge", "p1-60000", {}, contents);
    EXPECT_GT(contents.code.size() * 2, 0x10000u);
    // The 30000 frames plus the words that open and close the list.
    EXPECT_EQ(Body(contents, 2).size(), 30002u);
    // The animation that is too long keeps its entry with an empty body, so the indices of the
    // others do not shift, and the single warning names it.
    EXPECT_TRUE(Body(contents, 3).empty());
    ASSERT_EQ(contents.warnings.size(), 1u);
    EXPECT_NE(contents.warnings[0].find("huge"), std::string::npos);
}

// Hostile files: each fails with a reason, or is trimmed as the table says.
struct HostileCase {
    const char* what;
    // Changes a well-formed SPA5 file in place. It may shorten the bytes as well as overwrite
    // them.
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* reason;  // null: loads
};

// Writes the low byte first, as the file stores its numbers. The caller keeps at + 1 inside the
// vector, since nothing here checks it.
void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    PutU16(bytes, at, static_cast<std::uint16_t>(value));
    PutU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // The top byte is widened to unsigned before its shift. As a plain int, a byte of 128 or more
    // shifted by 24 would not fit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, FailsWithReasonOrTrims)
{
    const HostileCase& c = GetParam();
    // A fresh file for every case, so one damage cannot add to another.
    auto bytes = spritetool::WriteSpriteFile(FullSource("SPA5"));
    // Counts are 16-bit fields from byte 4 on, and section offsets are 32-bit fields from byte 16
    // on. Damage inside a later section therefore reads its offset first: the one at 32 leads to
    // the animation records, where a name of 32 bytes puts the text's offset at +32 and its length
    // at +34.
    c.damage(bytes);
    SpriteFileContents contents;
    std::string error;
    const bool ok = sprite::ReadSpriteFile(bytes, {}, contents, error);
    // A null reason marks damage that the reader has to put up with. Otherwise the message must
    // contain the given part, which shows that the intended check refused the file and not some
    // other one.
    if (c.reason == nullptr) {
        EXPECT_TRUE(ok) << c.what << ": " << error;
    } else {
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// SPA5 layout from the writer: directory at 12, textures at 36.
INSTANTIATE_TEST_SUITE_P(
    SpriteFile, Hostile,
    ::testing::Values(
        HostileCase{"short header", [](auto& b) { b.resize(7); }, "shorter than its header"},
        HostileCase{"unknown version digit", [](auto& b) { b[3] = '1'; }, "unknown magic"},
        HostileCase{"SPX2 is not a version", [](auto& b) { b[2] = 'X', b[3] = '2'; }, "unknown magic"},
        HostileCase{"negative count", [](auto& b) { PutU16(b, 6, 0x8000); }, "negative count"},
        HostileCase{"texture count past 256", [](auto& b) { PutU16(b, 4, 300); }, "more than 256"},
        HostileCase{"truncated directory", [](auto& b) { b.resize(20); }, "directory past the end"},
        HostileCase{"directory too small", [](auto& b) { PutU32(b, 12, 8); }, "smaller than its fields"},
        HostileCase{"cell offset past the end", [](auto& b) { PutU32(b, 24, 0x7FFFFFF0); }, "offset past the end"},
        HostileCase{"negative section offset", [](auto& b) { PutU32(b, 16, 0xFFFFFFF0); }, "offset past the end"},
        HostileCase{"cell count past the end", [](auto& b) { PutU16(b, 6, 0x7FFF); }, "cell records past the end"},
        HostileCase{"texture records past the end", [](auto& b) { PutU16(b, 4, 200); }, "texture records past"},
        HostileCase{"anchor count past the end",
                    [](auto& b) { PutU32(b, GetU32(b, 20), 0x40000000); }, "bad point count"},
        HostileCase{"anchor list count past the end", [](auto& b) { PutU16(b, 8, 0x7FFF); }, "anchor list 3"},
        HostileCase{"extension count past the end",
                    [](auto& b) { PutU32(b, GetU32(b, 28), 0x7FFFFFFF); }, "cell extension count"},
        HostileCase{"animation text past the end",
                    [](auto& b) { PutU16(b, GetU32(b, 32) + 32, 0xFFF0); }, "text past the end"},
        HostileCase{"animation length past the end",
                    [](auto& b) { PutU16(b, GetU32(b, 32) + 34, 0xFFFF); }, "text past the end"},
        HostileCase{"texture name leaves the folder",
                    [](auto& b) { std::memcpy(&b[36], "..\\x.png", 9); }, "not a plain file name"},
        HostileCase{"absolute texture name", [](auto& b) { std::memcpy(&b[36], "/etc/x", 7); }, "not a plain"},
        HostileCase{"empty texture name", [](auto& b) { b[36] = 0; }, "not a plain"},
        HostileCase{"texture name without NUL", [](auto& b) { std::memset(&b[36], 'a', 252); }, nullptr},
        HostileCase{"extension for a cell the frame lacks",
                    [](auto& b) { PutU16(b, GetU32(b, 28) + 6, 5); }, nullptr}));

TEST(SpriteFile, CellWithBadTextureIndexIsSkippedAndSaid)
{
    auto source = FullSource("SPA4");
    // There are two textures, so index 7 names none.
    source.cells[1].texture = 7;
    const auto contents = Read(spritetool::WriteSpriteFile(source));
    // The cells after the skipped one move up: the cell of frame 2, third in the source, is now at
    // index 1. The file still loads, and the warning gives the bad index.
    ASSERT_EQ(contents.cells.size(), 2u);
    EXPECT_EQ(contents.cells[1].frame, 2);
    ASSERT_EQ(contents.warnings.size(), 1u);
    EXPECT_NE(contents.warnings[0].find("texture 7"), std::string::npos);
}

TEST(SpriteFile, AnimationNameWithoutNulIsBounded)
{
    auto bytes = spritetool::WriteSpriteFile(FullSource("SPA5"));
    const std::size_t records = GetU32(bytes, 32);
    // Fills the whole 32-byte name field, so no NUL ends it. The reader has to stop at the field's
    // width instead of running on into the text's offset and length.
    std::memset(&bytes[records], 'N', 32);
    const auto contents = Read(bytes);
    EXPECT_EQ(contents.animations[0].name, std::string(32, 'N'));
}

TEST(SpriteFile, FixedAnchorListStartingWithNoPointIsEmpty)
{
    auto source = FullSource("SPA3");
    // A first point of 32767, 32767 stands for no point and ends the list, so the valid point
    // behind it must not show up either.
    source.anchorLists = {{{32767, 32767}, {5, 5}}};
    const auto contents = Read(spritetool::WriteSpriteFile(source));
    ASSERT_EQ(contents.anchorLists.size(), 1u);
    EXPECT_TRUE(contents.anchorLists[0].empty());
}

TEST(SpriteFile, EveryTruncationFailsWithoutCrashing)
{
    const auto whole = spritetool::WriteSpriteFile(FullSource("SPX5"));
    // Tries every length from empty to one byte short. The last step shows that the writer leaves
    // no spare bytes at the end whose loss would go unnoticed.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        SpriteFileContents contents;
        std::string error;
        EXPECT_FALSE(sprite::ReadSpriteFile(cut, {}, contents, error)) << size;
        // A refusal without a reason counts as a failure too.
        EXPECT_FALSE(error.empty()) << size;
    }
}

} // namespace
