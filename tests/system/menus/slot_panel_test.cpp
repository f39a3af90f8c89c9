// The slot panels: their numbers and labels by kind, and what the thumbnail's tag hands them,
// an older tag's narrow caption read in the menu's code page rather than the thread's.
#include "system/menus/slot_panel.h"

#include <gtest/gtest.h>

#include "base/checksum.h"
#include "platform/byte_order.h"
#include "platform/codepage.h"
#include "system/menus/menu_texts.h"
#include "system/menus/sysmenus_fixture.h"
#include "system/saves/snapshot_picture.h"

namespace rothmel::sysmenu::test {
namespace {

constexpr std::uint32_t kWesternPage = 1252;

class SlotPanelTest : public SysMenusTest {
protected:
    void TearDown() override
    {
        platform::SetThreadCodePage(0);
        SysMenusTest::TearDown();
    }
    slot_panel_t Panel(int slot, std::int16_t kind = kNormalSlot)
    {
        return BuildSlotPanel(slot, kind, saves::Slots().Record(slot), saves::Slots().Record(slot).exists, true, true,
                              kWesternPage);
    }
    // A picture of the older tag version naming tagSlot, whose caption field holds narrow text,
    // as the picture of slot.
    void WriteNarrowTagPicture(int slot, const std::string& caption, std::uint32_t flags, int tagSlot)
    {
        auto picture =
            *saves::InsertSnapshotTag(saves::test::SmallBitmap(), {static_cast<std::uint32_t>(tagSlot), flags, u""});
        std::uint8_t* tag = picture.data() + 54;
        platform::StoreU32(tag + 8, 2);
        std::copy(caption.begin(), caption.end(), tag + 20);
        platform::StoreU32(tag + 128, ::Crc32Block128(tag));
        const std::u16string path = saves::Slots().SlotPictureName(slot);
        ASSERT_TRUE(storage_.WriteFile(path, picture));
        storage_.times[path] = 5;
    }
};

TEST_F(SlotPanelTest, NumbersAndLabelsFollowTheSlotAndItsKind)
{
    const std::pair<std::int16_t, std::u16string> labels[] = {
        {kNormalSlot, u""},
        {kAutoSlot, SaveLoadText(24)},
        {kInterruptSlot, SaveLoadText(25)},
        {kQuickSlot, SaveLoadText(26)},
        {kNewestSlot, SaveLoadText(27)},
    };
    for (const auto& [kind, label] : labels) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Panel(7, kind).label, label);
    }
    EXPECT_FALSE(SaveLoadText(24).empty());
    EXPECT_EQ(Panel(0, kQuickSlot).number_text, u"001");
    EXPECT_EQ(Panel(110, kInterruptSlot).number_text, u"111");
}

TEST_F(SlotPanelTest, AnOlderTagsCaptionIsReadInTheMenusCodePageAndHandedWithItsFlag)
{
    platform::SetThreadCodePage(932);
    WriteSave(5, 10, u"In the caves");
    WriteNarrowTagPicture(5, "Caf\xe9 by the lake", 1, 5);
    const slot_panel_t panel = Panel(5);
    EXPECT_EQ(panel.caption, u"In the caves") << "the save's own caption stays the panel's caption";
    EXPECT_EQ(panel.snapshot_caption, u"Caf\u00e9 by the lake");
    EXPECT_TRUE(panel.snapshot_flag);

    WriteSave(6, 10, u"Later");
    ASSERT_TRUE(saves::Slots().WriteSnapshot(6, saves::test::SmallBitmap(), u"Now", 2));
    const slot_panel_t current = Panel(6);
    EXPECT_EQ(current.snapshot_caption, u"Now");
    EXPECT_FALSE(current.snapshot_flag) << "only bit 0 is the flag";
}

TEST_F(SlotPanelTest, APictureOfAnotherSlotHandsNothing)
{
    WriteSave(5, 10, u"In the caves");
    WriteNarrowTagPicture(5, "Elsewhere", 1, 4);
    const slot_panel_t panel = Panel(5);
    EXPECT_TRUE(panel.snapshot_caption.empty());
    EXPECT_FALSE(panel.snapshot_flag);
    EXPECT_EQ(panel.thumbnail, nullptr);
}

}  // namespace
}  // namespace rothmel::sysmenu::test
