/*
 * Takes a small in-memory bitmap through the life of its tag: InsertSnapshotTag puts a checksummed
 * block between headers and pixels, the two tag readers accept it for one slot,
 * RestampSnapshotBytes moves it to another, and DecodeSnapshotPixels reads the image around it.
 * Several tests then overwrite single fields by byte offset, so those offsets have to follow the
 * tag and bitmap layouts.
 */
#include "system/saves/snapshot_picture.h"

#include <gtest/gtest.h>

#include "base/checksum.h"
#include "platform/byte_order.h"
#include "system/saves/saves_fixture.h"

namespace rothmel::saves::test {
namespace {

TEST(SnapshotPicture, TagSitsBeforeThePixelsAndReadersStillFindThem)
{
    const auto bitmap = SmallBitmap();
    const auto picture = InsertSnapshotTag(bitmap, {5, 1, u"In the caves"});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), bitmap.size() + snapshot_tag_size);
    // Byte 10 of a bitmap file holds the offset of its pixels. Insertion raises it by the tag's
    // size, so a reader that follows it skips the tag.
    EXPECT_EQ(platform::LoadU32(picture->data() + 10), 54u + snapshot_tag_size);
    EXPECT_EQ(std::string(picture->begin() + 54, picture->begin() + 58), "QFTN");
    const auto tag = CheckSnapshotTag(*picture, 5);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->flags, 1u);
    EXPECT_EQ(tag->caption, u"In the caves");
    const auto plain = DecodeSnapshotPixels(bitmap);
    const auto tagged = DecodeSnapshotPixels(*picture);
    ASSERT_TRUE(plain && tagged);
    EXPECT_EQ(tagged->bgra, plain->bgra);
    EXPECT_EQ(tagged->width, 4u);
    // The bottom row comes first in the file.
    EXPECT_EQ(tagged->bgra[0], bitmap[54 + 12]);
}

TEST(SnapshotPicture, RestampMovesTheTagToAnotherSlot)
{
    auto picture = *InsertSnapshotTag(SmallBitmap(), {5, 0, u"x"});
    // The last argument is the slot the tag must hold now. The tag says 5, so 4 is refused and the
    // picture stays fit for the next call.
    EXPECT_FALSE(RestampSnapshotBytes(picture, 9, 4));
    ASSERT_TRUE(RestampSnapshotBytes(picture, 9, 5));
    EXPECT_FALSE(CheckSnapshotTag(picture, 5));
    EXPECT_TRUE(CheckSnapshotTag(picture, 9));
}

TEST(SnapshotPicture, ACaptionIsCutTo52Units)
{
    const auto picture = InsertSnapshotTag(SmallBitmap(), {0, 0, std::u16string(60, u'w')});
    EXPECT_EQ(CheckSnapshotTag(*picture, 0)->caption.size(), 52u);
}

// The older tag version keeps its caption as narrow text in the same field.
std::vector<std::uint8_t> NarrowCaptionPicture(std::uint32_t version, const std::string& caption)
{
    auto picture = *InsertSnapshotTag(SmallBitmap(), {5, 1, u""});
    std::uint8_t* tag = picture.data() + 54;
    platform::StoreU32(tag + 8, version);
    std::copy(caption.begin(), caption.end(), tag + 20);
    // The sum at byte 128 covers the 128 bytes before it, so it is computed last, after version
    // and caption are in place; a stale sum would hide what a test is after.
    platform::StoreU32(tag + 128, ::Crc32Block128(tag));
    return picture;
}

TEST(SnapshotPicture, APanelTakesAVersionTwoTagWithItsCaptionWidened)
{
    const auto picture = NarrowCaptionPicture(2, "Caf\xe9 by the lake");
    const auto tag = ReadPanelSnapshotTag(picture, 5, 1252);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->caption, u"Caf\u00e9 by the lake");
    EXPECT_EQ(tag->flags, 1u);
    EXPECT_FALSE(ReadPanelSnapshotTag(picture, 4, 1252)) << "another slot's picture";
    // Written from byte 20, 107 characters end at byte 126, short of the checksum. Widened, they
    // are cut to the 52 units a new caption gets.
    EXPECT_EQ(ReadPanelSnapshotTag(NarrowCaptionPicture(2, std::string(107, 'n')), 5, 1252)->caption.size(), 52u);
    EXPECT_FALSE(ReadPanelSnapshotTag(NarrowCaptionPicture(4, "x"), 5, 1252)) << "an unknown version";
    const auto current = InsertSnapshotTag(SmallBitmap(), {5, 0, u"Now"});
    EXPECT_EQ(ReadPanelSnapshotTag(*current, 5, 1252)->caption, u"Now");
}

TEST(SnapshotPicture, DamagedHeadersAreNoPicture)
{
    struct damage_t {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    };
    // Each value overwrites four bytes. Storing 8 at byte 28 sets the bit depth and also zeroes
    // the low half of the compression field at 30, so that case stays uncompressed but now calls
    // for a colour table.
    const damage_t damages[] = {
        {"info header past the end", 14, 0x7FFFFFFF},
        {"info header too small", 14, 8},
        {"colour table past the end", 28, 8},
        {"pixels past the end", 10, 0xFFFFFF00},
        {"huge width", 18, 0x7FFFFFFF},
        {"compressed", 30, 1},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        auto picture = *InsertSnapshotTag(SmallBitmap(), {3, 0, u""});
        platform::StoreU32(picture.data() + damage.offset, damage.value);
        EXPECT_FALSE(DecodeSnapshotPixels(picture));
    }
    const auto bitmap = SmallBitmap();
    EXPECT_FALSE(InsertSnapshotTag({bitmap.begin(), bitmap.begin() + 54}, {0, 0, u""})) << "shorter than 55 bytes";
    EXPECT_FALSE(CheckSnapshotTag(bitmap, 0)) << "no tag block";
}

TEST(SnapshotPicture, FitsSizesIntoTheFrame)
{
    const struct {
        std::int32_t w, h, fit_w, fit_h;
    } cases[] = {{1280, 720, 1280, 720}, {1280, 1024, 1280, 720}, {1600, 720, 1280, 720}, {320, 180, 320, 180}};
    // Each side is capped by itself, without keeping proportions: 1600 x 720 gives 1280 x 720, not
    // 1280 x 576. Smaller sizes are not enlarged.
    for (const auto& c : cases) {
        std::int32_t w = c.w, h = c.h;
        FitSnapshotSize(w, h);
        EXPECT_EQ(w, c.fit_w);
        EXPECT_EQ(h, c.fit_h);
    }
}

}  // namespace
}  // namespace rothmel::saves::test
