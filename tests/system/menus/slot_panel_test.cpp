// The slot panels: their numbers and labels by kind, and what the thumbnail's tag hands them,
// an older tag's narrow caption read in the menu's code page rather than the thread's.
#include "system/menus/slot_panel.h"

#include <gtest/gtest.h>

#include "base/checksum.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "platform/gfx/device_fixture.h"
#include "platform/gfx/recording_backend.h"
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
        return BuildSlotPanel(slot, kind, saves::Slots().Record(slot), saves::Slots().Record(slot).exists, true,
                              saves::Slots().SlotPictureName(slot), kWesternPage);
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

// A caption too wide for the panel loses characters from its end until it fits; a character
// outside the basic plane goes whole.
TEST_F(SlotPanelTest, ACaptionIsShortenedFromItsEndUntilItFits)
{
    // Ten pixels per character (a surrogate pair is one character).
    const auto measure = [](std::u16string_view text) {
        float width = 0;
        for (char16_t c : text)
            if (c < 0xDC00 || c > 0xDFFF) width += 10;
        return width;
    };
    struct row_t {
        const char16_t* caption;
        float width;
        const char16_t* shown;
    };
    const row_t rows[] = {
        {u"In the caves", 120, u"In the caves"},
        {u"In the caves", 119, u"In the cave"},
        {u"In the caves", 55, u"In th"},
        {u"In the caves", 5, u""},
        {u"ab\U0001F600", 29, u"ab"},
        {u"ab\U0001F600", 30, u"ab\U0001F600"},
        {u"", 0, u""},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(FitCaptionToWidth(row.caption, row.width, measure), row.shown);
    }
}

// The part of a snapshot a panel shows fits the 1280:720 frame, centred in the picture.
TEST_F(SlotPanelTest, AThumbnailShowsItsPictureLimitedToTheWideFrame)
{
    struct row_t {
        std::uint32_t width, height;
        thumbnail_source_t shown;
    };
    const row_t rows[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1920, 1200, {0, 60, 1920, 1140}},
        {400, 300, {0, 37.5f, 400, 262.5f}},
        {2560, 720, {640, 0, 1920, 720}},
        {720, 1280, {0, 437.5f, 720, 842.5f}},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        const thumbnail_source_t shown = ThumbnailSource(row.width, row.height);
        EXPECT_FLOAT_EQ(shown.left, row.shown.left);
        EXPECT_FLOAT_EQ(shown.top, row.shown.top);
        EXPECT_FLOAT_EQ(shown.right, row.shown.right);
        EXPECT_FLOAT_EQ(shown.bottom, row.shown.bottom);
    }
}

// A thumbnail is drawn smaller than the screen it was taken of: its texture is made with three
// mip levels, and the texture layer's own count is back as it was afterwards.
TEST_F(SlotPanelTest, AThumbnailTextureIsMadeWithMipLevelsAndTheLayersCountIsRestored)
{
    const rothmel::gfx::recording_setup_t setup = rothmel::gfx::UseRecordingBackend();
    ASSERT_EQ(D3D_CreateApplication(false), 1);
    D3DPRESENT_PARAMETERS params = rothmel::test::SmallWindowParams(64, 64);
    ASSERT_EQ(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL), D3D_OK);
    WriteSave(6, 10, u"Later");
    ASSERT_TRUE(saves::Slots().WriteSnapshot(6, saves::test::SmallBitmap(), u"Now", 0));
    const std::int32_t before = D3D_TextureMipLevels;
    {
        const slot_panel_t panel = Panel(6);
        EXPECT_EQ(D3D_TextureMipLevels, before);
        ASSERT_NE(panel.thumbnail, nullptr);
        ASSERT_NE(panel.thumbnail->Texture2D(), nullptr);
        EXPECT_EQ(panel.thumbnail->Texture2D()->GetLevelCount(), 3u);
    }
    D3D_DestroyApplication();
    rothmel::gfx::SetBackendFactory({});
}

// The bin is drawn as it is, and lit while a dragged panel hovers over it.
TEST_F(SlotPanelTest, TheBinIsLitWhileHoveredOver)
{
    const rothmel::gfx::recording_setup_t setup = rothmel::gfx::UseRecordingBackend();
    ASSERT_EQ(D3D_CreateApplication(false), 1);
    D3DPRESENT_PARAMETERS params = rothmel::test::SmallWindowParams(64, 64);
    ASSERT_EQ(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL), D3D_OK);
    const std::vector<std::uint8_t> picture = saves::test::SmallBitmap();
    D3DTexture* bin = nullptr;
    ASSERT_TRUE(SUCCEEDED(D3D_CreateTextureFromMemory(picture.data(), static_cast<std::uint32_t>(picture.size()), &bin,
                                                      D3DFMT_UNKNOWN)));
    struct vertex_t {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    for (const bool hovered : {false, true}) {
        DrawBin(bin, {0, 0, 16, 16}, hovered);
        const rothmel::gfx::recorded_draw_t& draw = setup.log->draws.back();
        EXPECT_EQ(draw.textures[0], bin->texture);
        EXPECT_EQ(reinterpret_cast<const vertex_t*>(draw.vertices.data())->colour,
                  hovered ? kBinHoverTint : 0xFFFFFFFFu)
            << hovered;
    }
    bin->Release();
    D3D_DestroyApplication();
    rothmel::gfx::SetBackendFactory({});
}

}  // namespace
}  // namespace rothmel::sysmenu::test
