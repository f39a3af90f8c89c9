/*
 * Builds small mold3 images in memory and checks how fctGetMoldVersion, fctHasMoldConsistency and
 * fctReviveMoldInPlace treat them. A test starts from SampleMold, may edit tables in the builder
 * or bytes in the built image, makes the call, then compares the result, the captured log text and
 * often the image bytes. The consistency check and revival can rewrite the buffer they are given,
 * so images are built afresh per test or case and the order of calls on one image matters. Faulty
 * images come from a table of single corruptions, and oversized ones from RepeatedBindings, which
 * multiplies work while the image stays small.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "rig2d/core/facet_core.h"
#include "rig2d/log_capture.h"
#include "rig2d/mold3_builder.h"

using namespace mold3;
using rig2d_testing::Mold3Builder;
using rig2d_testing::MoldImage;
using rig2d_testing::SampleMold;

namespace {

using Mold3Test = rig2d_testing::LogCaptureTest;

// Both lines name fctHasMoldConsistency, yet they are also expected from a failed revival, which
// reports these faults through the same check.
const std::string kHeaderLine = "[FCT] [E]fctHasMoldConsistency: Header section is invalid.\n";
const std::string kDataLine = "[FCT] [E]fctHasMoldConsistency: Data section is invalid.\n";

// The rule behind this line is that a parent's index must be lower than its child's. That one
// comparison also rules out cycles: with parents {1, 0}, deformer 0 is refused at once because its
// parent 1 comes later.
std::string ParentLine(const char* kind, int child, int parent)
{
    return std::string("[FCT] [E]fctHasMoldConsistency: The ") + kind + " " + std::to_string(child) +
           " has parent " + kind + " " + std::to_string(parent) + ", which does not come before it.\n";
}

// The element number counts from the start of the whole section, not from the start of one
// object's run.
std::string NotFiniteLine(int entry, int element)
{
    return "[FCT] [E]fctHasMoldConsistency: Element " + std::to_string(element) + " of table entry " +
           std::to_string(entry) + " is not a finite number.\n";
}

TEST_F(Mold3Test, SampleOfEveryVersionPassesInBothByteOrdersAndConvertsToTheLittleEndianImage)
{
    for (int version = 1; version <= 4; ++version) {
        const MoldImage little = SampleMold().Build(version);
        const MoldImage big = SampleMold().Build(version, true);
        ASSERT_EQ(little.size, big.size);
        // The version is read before the consistency check below, while the image is still
        // big-endian; after the check it would no longer test that byte order.
        EXPECT_EQ(fctGetMoldVersion(big.data(), big.size), static_cast<unsigned>(version));
        EXPECT_EQ(fctHasMoldConsistency(little.data(), little.size), 1) << "version " << version;
        EXPECT_EQ(fctHasMoldConsistency(big.data(), big.size), 1) << "version " << version << Logged();
        // The check converts in place, so this comparison holds only after the call above. It
        // covers the whole image, header included.
        EXPECT_EQ(std::memcmp(little.data(), big.data(), little.size), 0) << "version " << version;
    }
    EXPECT_EQ(Logged(), "");
}

TEST_F(Mold3Test, BigEndianImageIsRevivedOnceWithMasksCompactedAndSlotsAsOffsets)
{
    const MoldImage image = SampleMold().Build(4, true);
    ASSERT_NE(fctReviveMoldInPlace(image.data(), image.size), nullptr) << Logged();
    // The byte order mark is cleared along with the conversion, so a later call does not swap the
    // data a second time.
    EXPECT_EQ(image.data()[kByteOrderOffset], 0);
    // Mesh B ends up with one mask, moved to the front of the entry list; the count and the
    // entries have to change together.
    EXPECT_EQ(image.At<std::int32_t>(kArtMeshMaskCount)[1], 1);
    EXPECT_EQ(image.At<std::int32_t>(kMaskEntry)[0], 0);
    // A reference slot holds a 32-bit distance from the start of the image, not a pointer, so it
    // must be added to the image's base address before use.
    const std::uint32_t idOffset = image.At<std::uint32_t>(kArtMeshIdRef)[1];
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + idOffset), "MeshB");
    const std::uint32_t uvOffset = image.At<std::uint32_t>(kArtMeshUvRef)[1];
    EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(image.data() + uvOffset)[0], 0.25f);
    // The runtime table also has four bytes per section, and after revival its entry for the keys
    // equals that section's offset in the file's own table.
    std::uint32_t runtimeTableEntry;
    std::memcpy(&runtimeTableEntry, image.data() + kRuntimeTableOffset + 4 * kKey, 4);
    EXPECT_EQ(runtimeTableEntry, image.Offset(kKey));
    // Keeps its vertical direction: no mirroring.
    EXPECT_EQ(image.At<std::uint16_t>(kPositionIndex)[0], 0);
}

TEST_F(Mold3Test, WithoutTheKeepVerticalFlagRevivalMirrorsWindingAndV)
{
    Mold3Builder source = SampleMold();
    // The final 0 clears the canvas flags, so the vertical direction is not kept and revival has
    // to flip the model.
    source.Canvas(100.0f, 1.0f, 1.0f, 200.0f, 200.0f, 0);
    const MoldImage image = source.Build(3, true);
    ASSERT_NE(fctReviveMoldInPlace(image.data(), image.size), nullptr) << Logged();
    const auto* indices = image.At<std::uint16_t>(kPositionIndex);
    // The second triangle's corners now read 2, 1, 0. Mirroring turns a triangle over, so its
    // winding is reversed to match.
    EXPECT_EQ(indices[3], 2);
    EXPECT_EQ(indices[4], 1);
    EXPECT_EQ(indices[5], 0);
    const auto* uvs = image.At<float>(kUvValue);
    // Floats 6 and 7 are the first U and V of mesh B, after the three pairs of mesh A. U stays at
    // 0.25 and only V is mirrored.
    EXPECT_FLOAT_EQ(uvs[6], 0.25f);
    EXPECT_FLOAT_EQ(uvs[7], 0.9f);
}

TEST_F(Mold3Test, ArgumentFaultsAreNamedWithTheFunction)
{
    const MoldImage image = SampleMold().Build(4);
    EXPECT_EQ(fctHasMoldConsistency(nullptr, image.size), 0);
    // Eight bytes in, the address is off its alignment. Taking 64 off the size keeps the range
    // inside the buffer.
    EXPECT_EQ(fctReviveMoldInPlace(image.data() + 8, image.size - 64), nullptr);
    // A size of 100 is refused as a bad argument, with a different message from the 1216-byte case
    // in the corruption table, which gets as far as being judged as a mold3 size.
    EXPECT_EQ(fctHasMoldConsistency(image.data(), 100), 0);
    // Nothing clears the log between the calls, so the three lines appear in call order.
    EXPECT_EQ(Logged(),
              "[FCT] [E]fctHasMoldConsistency: \"address\" is null.\n"
              "[FCT] [E]fctReviveMoldInPlace: \"address\" alignment is invalid.\n"
              "[FCT] [E]fctHasMoldConsistency: \"size\" is invalid.\n");
}

TEST_F(Mold3Test, VersionOfAnImageWithoutTheMagicIsZero)
{
    MoldImage image = SampleMold().Build(4);
    image.data()[0] = 'X';
    EXPECT_EQ(fctGetMoldVersion(image.data(), image.size), 0u);
    EXPECT_EQ(Logged(), "[FCT] [E]fctGetMoldVersion is failed. Corrupted mold3 file.\n");
}

TEST_F(Mold3Test, FailedHeaderCheckLeavesABigEndianImageAsItCame)
{
    MoldImage image = SampleMold().Build(4, true);
    // Flipping this bit moves the offset by exactly 64 bytes, up or down.
    image.data()[kTableOffset + 4 * kUvValue + 3] ^= 0x40;  // low byte of the big-endian offset
    // The copy has to be taken before the call, since a successful check would convert the buffer
    // in place.
    std::vector<std::uint8_t> before(image.data(), image.data() + image.size);
    EXPECT_EQ(fctHasMoldConsistency(image.data(), image.size), 0);
    EXPECT_EQ(Logged(), kHeaderLine);
    EXPECT_EQ(std::memcmp(before.data(), image.data(), image.size), 0);
}

// One way to spoil the sample, with the exact log it must cause. Defaults suit the common case,
// where the full size is passed and revival logs the same line as the check.
struct Corruption {
    const char* name;
    std::function<void(Mold3Builder&)> source;  // applied before building, in either byte order
    std::function<void(MoldImage&)> image;      // applied to the little-endian image
    std::string line;
    // Bytes taken off the size passed to the calls; the buffer itself keeps its full length.
    std::size_t sizeCut = 0;
    // Set where revival words the failure itself; the test then looks only for its opening words
    // instead of the whole line.
    bool revivalLogsOwnLine = false;
};

void SetOffset(MoldImage& image, int entry, std::uint32_t offset)
{
    // The offset is copied in the machine's own byte order, so this edit is meant for
    // little-endian images only.
    std::memcpy(image.data() + kTableOffset + 4 * entry, &offset, 4);
}

std::vector<Corruption> Corruptions()
{
    // No-op halves, so that a row changes either the builder or the image. A row with neither is
    // spoiled by the size passed to the calls.
    const auto none = [](Mold3Builder&) {};
    const auto keep = [](MoldImage&) {};
    // Each row expects a single line, even when many elements are bad: 32 NaN positions report
    // only element 0. Values are chosen to break one rule narrowly. In "keyform run", a mesh A
    // keyform of three vertices needs 6 floats, and starting at 28 it would end at 34, past the 32
    // in the section.
    return {
        {"overlapping sections", none, [](MoldImage& m) { SetOffset(m, kPartId, m.Offset(kPartIdRef)); }, kHeaderLine},
        {"section past the end", none, [](MoldImage& m) { SetOffset(m, kKey, static_cast<std::uint32_t>(m.size)); },
         kHeaderLine},
        {"section before the tables", none, [](MoldImage& m) { SetOffset(m, kCounts, 640); }, kHeaderLine},
        {"misaligned section", none,
         [](MoldImage& m) {
             SetOffset(m, kConstraintValueWeight, m.Offset(kConstraintValueWeight) + 1);
         },
         kHeaderLine},
        {"count past the end", [](Mold3Builder& b) { b.statedCounts[kPositionValues] = 0x10000000; }, keep, kHeaderLine},
        {"negative count", [](Mold3Builder& b) { b.statedCounts[kKeys] = -1; }, keep, kHeaderLine},
        {"truncated image", none, keep, kHeaderLine, 128},
        {"1216 bytes", none, keep, "[FCT] [E]fctHasMoldConsistency: This mold3 size is invalid.\n", 0},
        {"not MLD3", none, [](MoldImage& m) { m.data()[3] = '2'; },
         "[FCT] [E]fctHasMoldConsistency: FileType is invalid.\n", 0, true},
        {"version 5", none, [](MoldImage& m) { m.data()[kVersionOffset] = 5; },
         "[FCT] [E]fctHasMoldConsistency: The Core unsupport later than mold3 ver:[4]. This mold3 ver is [5].\n", 0,
         true},
        {"version 0", none, [](MoldImage& m) { m.data()[kVersionOffset] = 0; },
         "[FCT] [E]fctHasMoldConsistency: This mold3 ver is invalid [ver:0].\n"},
        {"triangle index", [](Mold3Builder& b) { b.Halves(kPositionIndex, {0, 1, 2, 0, 1, 3}); }, keep, kDataLine},
        {"index count not a multiple of 3",
         [](Mold3Builder& b) {
             // Seven indices are supplied for counts of 3 and 4, so the runs still fit and only
             // the count of 4, which does not divide by 3, is wrong.
             b.Halves(kPositionIndex, {0, 1, 2, 0, 1, 2, 0});
             b.Ints(kArtMeshIndexCount, {3, 4});
         },
         keep, kDataLine},
        {"keyform run", [](Mold3Builder& b) { b.Ints(kArtMeshKeyformFirstPosition, {8, 14, 28, 26}); }, keep,
         kDataLine},
        {"group minimum above maximum", [](Mold3Builder& b) { b.Ints(kGroupMinimum, {1001}); }, keep, kDataLine},
        {"key product above keyform count", [](Mold3Builder& b) { b.Ints(kRotationKeyformCount, {2}); }, keep,
         kDataLine},
        {"mask of no art mesh", [](Mold3Builder& b) { b.Ints(kMaskEntry, {-1, 2}); }, keep, kDataLine},
        {"glue vertex past mesh B", [](Mold3Builder& b) { b.Halves(kGlueInfoVertex, {0, 3}); }, keep, kDataLine},
        {"odd glue info count", [](Mold3Builder& b) { b.Ints(kGlueInfoCount, {1}); }, keep, kDataLine},
        {"warp grid count", [](Mold3Builder& b) { b.Ints(kWarpPointCount, {9}); }, keep, kDataLine},
        {"parent deformer", [](Mold3Builder& b) { b.Ints(kArtMeshParentDeformer, {1, 2}); }, keep, kDataLine},
        {"id without its end", none, [](MoldImage& m) { std::memset(m.At<char>(kPartId), 'p', kIdSize); }, kDataLine},
        {"uv run", [](Mold3Builder& b) { b.Ints(kArtMeshFirstUv, {0, 7}); }, keep, kDataLine},
        {"parameter binding run", [](Mold3Builder& b) { b.Ints(kParameterBindingFirstKey, {1}); }, keep, kDataLine},
        {"colour run", [](Mold3Builder& b) { b.Ints(kArtMeshFirstColor, {4, 8}); }, keep, kDataLine},
        {"empty mask run far outside", [](Mold3Builder& b) { b.Ints(kArtMeshFirstMask, {-1174405120, 0}); }, keep,
         kDataLine},
        {"part its own parent", [](Mold3Builder& b) { b.Ints(kPartParentPart, {0}); }, keep, ParentLine("part", 0, 0)},
        {"warp its own parent", [](Mold3Builder& b) { b.Ints(kDeformerParentDeformer, {0, 0}); }, keep,
         ParentLine("deformer", 0, 0)},
        {"deformers owning each other", [](Mold3Builder& b) { b.Ints(kDeformerParentDeformer, {1, 0}); }, keep,
         ParentLine("deformer", 0, 1)},
        {"slot count past the drawables", [](Mold3Builder& b) { b.Ints(kGroupSlotCount, {0x7FFFFFFF}); }, keep,
         kDataLine},
        {"NaN draw order",
         [](Mold3Builder& b) { b.Floats(kArtMeshKeyformDrawOrder, {400.0f, std::nanf(""), 600.0f, 500.0f}); }, keep,
         NotFiniteLine(kArtMeshKeyformDrawOrder, 1)},
        {"infinite key",
         [](Mold3Builder& b) { b.Floats(kKey, {-30.0f, 0.0f, std::numeric_limits<float>::infinity()}); }, keep,
         NotFiniteLine(kKey, 2)},
        {"NaN position", [](Mold3Builder& b) { b.Floats(kPositionValue, std::vector<float>(32, std::nanf(""))); },
         keep, NotFiniteLine(kPositionValue, 0)},
    };
}

TEST_F(Mold3Test, EachCorruptionGivesItsLineAndNull)
{
    for (const Corruption& c : Corruptions()) {
        for (bool bigEndian : {false, true}) {
            // A new builder and image for each pass keep one case's edits, and any in-place
            // conversion, out of the next.
            Mold3Builder source = SampleMold();
            c.source(source);
            MoldImage image = source.Build(4, bigEndian);
            if (bigEndian) {
                // Image edits work on little-endian headers: only source corruptions run big-endian.
                MoldImage probe = SampleMold().Build(4);
                // A std::function cannot be asked whether it does nothing, so the edit is tried on
                // a spare image and the bytes are compared. Rows that change only the size leave
                // the probe untouched and so still run big-endian.
                const std::vector<std::uint8_t> before(probe.data(), probe.data() + probe.size);
                c.image(probe);
                if (std::memcmp(before.data(), probe.data(), probe.size) != 0)
                    continue;
            } else {
                c.image(image);
            }
            std::size_t size = image.size - c.sizeCut;
            // This row is picked out by its name and needs an absolute size, which sizeCut cannot
            // give. Renaming the row without changing this string would pass the full image and
            // fail the test.
            if (std::string(c.name) == "1216 bytes")
                size = 1216;
            Logged().clear();
            EXPECT_EQ(fctHasMoldConsistency(image.data(), size), 0) << c.name;
            EXPECT_EQ(Logged(), c.line) << c.name << (bigEndian ? " big-endian" : "");
            // Revival gets the image as the check left it and must still find the same fault, so
            // the log is cleared to keep the two results apart.
            Logged().clear();
            EXPECT_EQ(fctReviveMoldInPlace(image.data(), size), nullptr) << c.name;
            if (!c.revivalLogsOwnLine)
                EXPECT_EQ(Logged(), c.line) << c.name << " on revival";
            else
                EXPECT_NE(Logged().find("fctReviveMoldInPlace is failed."), std::string::npos) << c.name;
        }
    }
}

// The sample with a second parameter binding of `keys` keys on the parameter, listed
// `bindingsEach` times in each of `extraBindings` keyform bindings after the sample's two.
Mold3Builder RepeatedBindings(int keys, int extraBindings, int bindingsEach)
{
    // Parameter binding 1 reuses the keys from index 0, so `keys` must not exceed the sample's
    // three. Index entry 0 names binding 0 and the rest name binding 1. Every extra keyform
    // binding points at that one shared run, so each has keys^bindingsEach combinations while the
    // list is stored once.
    Mold3Builder b = SampleMold();
    b.Ints(kParameterBindingCount, {2});
    b.Ints(kParameterBindingFirstKey, {0, 0});
    b.Ints(kParameterBindingKeyCount, {3, keys});
    std::vector<std::int32_t> indices(1 + static_cast<std::size_t>(bindingsEach), 1);
    indices[0] = 0;
    b.Ints(kParameterBindingIndex, indices);
    std::vector<std::int32_t> firsts{0, 0};
    std::vector<std::int32_t> counts{1, 0};
    // Resizing fills only the new elements, so the first two bindings keep their own runs: one
    // entry for the first and none for the second.
    firsts.resize(2 + static_cast<std::size_t>(extraBindings), 1);
    counts.resize(2 + static_cast<std::size_t>(extraBindings), bindingsEach);
    b.Ints(kKeyformBindingFirstIndex, firsts);
    b.Ints(kKeyformBindingIndexCount, counts);
    return b;
}

// Matches only the start and end of the message, leaving the computed number between them free.
// The caller can read that number from the log afterwards.
void ExpectRefusedWith(const MoldImage& image, const std::string& start, const std::string& end)
{
    Mold3Test::Logged().clear();
    EXPECT_EQ(fctReviveMoldInPlace(image.data(), image.size), nullptr);
    EXPECT_EQ(Mold3Test::Logged().rfind(start, 0), 0u) << Mold3Test::Logged();
    EXPECT_GE(Mold3Test::Logged().size(), end.size());
    // The length is capped so that a log shorter than the expected ending fails the comparison
    // instead of making substr throw.
    EXPECT_EQ(Mold3Test::Logged().substr(Mold3Test::Logged().size() - std::min(Mold3Test::Logged().size(), end.size())), end) << Mold3Test::Logged();
}

// 600 keyform bindings over twenty two-key bindings each keep room for 2^20 combinations
// apiece: 5 GB, which a 32-bit size would have cut to 0.8 GB.
TEST_F(Mold3Test, KeyformBindingsThatMultiplyPastTheModelSizeLimitAreRefused)
{
    Mold3Builder source = RepeatedBindings(2, 600, 20);
    source.Floats(kPartKeyformDrawOrder, std::vector<float>(1 << 20, 500.0f));
    const std::string start = "[FCT] [E]fctHasMoldConsistency: The model needs ";
    ExpectRefusedWith(source.Build(4), start, " bytes, more than the limit of 67108864.\n");
    // The number itself has to be checked. 600 x 2^20 combinations at 8 bytes is 5,033,164,800;
    // cut to 32 bits it would be 738,197,504, still over the limit, so the same message would
    // appear with a wrong total.
    EXPECT_GT(std::stoull(Logged().substr(std::min(Logged().size(), start.size()))), 600ull << 23);
}

// Mesh B with 1,024 vertices on a keyform grid of 2^16 keyforms that share their positions: a
// small model whose every full update would mix 2^16 keyforms of 2,048 values.
TEST_F(Mold3Test, AKeyformGridPastTheUpdateWorkLimitIsRefused)
{
    Mold3Builder source = RepeatedBindings(2, 1, 16);
    const int keyforms = 1 << 16;
    // Mesh B moves to keyform binding 2, the extra one, whose sixteen two-key bindings give the
    // 2^16 combinations.
    source.Ints(kArtMeshKeyformBinding, {0, 2});
    source.Ints(kArtMeshKeyformCount, {3, keyforms});
    source.Ints(kArtMeshVertexCount, {3, 1024});
    source.Floats(kUvValue, std::vector<float>(6 + 2048, 0.5f));
    // The first 26 floats belong to earlier objects; mesh B's 1,024 vertices take the 2,048 after
    // them.
    source.Floats(kPositionValue, std::vector<float>(26 + 2048, 0.5f));
    source.Floats(kArtMeshKeyformOpacity, std::vector<float>(3 + keyforms, 1.0f));
    source.Floats(kArtMeshKeyformDrawOrder, std::vector<float>(3 + keyforms, 500.0f));
    // All of mesh B's keyforms start at float 26, which keeps the image small. Mesh A's three keep
    // their own starts, six floats apart. Mixing 65,536 keyforms of 2,048 values takes 134,217,728
    // steps, four times the limit.
    std::vector<std::int32_t> positions(3 + keyforms, 26);
    positions[0] = 8;
    positions[1] = 14;
    positions[2] = 20;
    source.Ints(kArtMeshKeyformFirstPosition, positions);
    ExpectRefusedWith(source.Build(3), "[FCT] [E]fctHasMoldConsistency: An update of the model takes ",
                      " steps, more than the limit of 33554432.\n");
}

// 4,096 keyform bindings sharing one list of 16,384 one-key bindings: walking the lists alone
// would take 2^26 steps, so the check refuses before it walks them.
TEST_F(Mold3Test, KeyformBindingsSharingLongListsAreRefusedBeforeTheyAreWalked)
{
    // One-key bindings multiply to a single combination, so the lists' length alone is excessive
    // here: 4,096 x 16,384 is 67,108,864, twice the limit.
    ExpectRefusedWith(RepeatedBindings(1, 4096, 16384).Build(4),
                      "[FCT] [E]fctHasMoldConsistency: The objects' runs add up to more than 33554432",
                      " elements.\n");
}

TEST_F(Mold3Test, RevivalNamesTheNewestVersionAndTheFilesVersion)
{
    MoldImage image = SampleMold().Build(4);
    image.data()[kVersionOffset] = 5;
    EXPECT_EQ(fctReviveMoldInPlace(image.data(), image.size), nullptr);
    // Pins revival's full wording, which the corruption table checks only in part. Equality also
    // shows that the consistency check's own version line is not logged as well.
    EXPECT_EQ(Logged(), "[FCT] [E]fctReviveMoldInPlace is failed. The Core unsupport later than mold3 ver:[4]. "
                      "This mold3 ver is [5].\n");
}

}  // namespace
