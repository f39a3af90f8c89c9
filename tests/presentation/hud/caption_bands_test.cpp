/*
 * Checks the two caption bands of the cockpit. A caption is a request with a token: the band shows
 * the newest request whose token is still held, and the caller takes it back by dropping the
 * token, which the band notices at a frame. The narrow band has one line and fades, the wide one
 * has two lines and switches at once. Requests are made directly or by a command, and frames must
 * be played before the state is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "graphics/text/user_icon.h"
#include "platform/image/image.h"
#include "presentation/hud/caption_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/panel_commands.h"
#include "zentlib/data/tables.h"

namespace rothmel::Interface::hud_test {
namespace {

constexpr double kCaptionFrame = 1.0 / 30.0;

class CaptionBands : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The drawers do not exist until this call, and it needs the cockpit that the base fixture
        // sets up.
        cockpit().make_drawers(kWalkerRecord, 1, drawer_values_t{1.0, 0, 0}, drawer_values_t{1.0, 0, 0}, 1);
    }
    // The index is also the band number given to show_caption: 0 is narrow, 1 is wide.
    caption_drawer_t& narrow() { return *cockpit().captions[0]; }
    caption_drawer_t& wide() { return *cockpit().captions[1]; }
    static std::u16string shown(const caption_drawer_t& band, std::size_t line)
    {
        // A line that is not shown has no widget, which counts as empty text.
        return band.lines[line] ? band.lines[line]->text() : u"";
    }
};

TEST_F(CaptionBands, TheNarrowBandFadesInOverHalfASecondAtAnyFrameRate)
{
    auto token = std::make_shared<int>(0);
    play(make_show_caption_callback(*facade_, u"Fire", token, 0));
    frame(0.0);
    EXPECT_EQ(narrow().state, caption_drawer_t::kFadingIn);
    EXPECT_EQ(shown(narrow(), 0), u"Fire");
    // Both steps are powers of two, so the opacity adds up exactly and can be compared with 1.0.
    // At 0.125 s a frame adds 0.25: three frames reach 0.75 and the fourth reaches 1.
    for (const double dt : {0.125, 0.0625}) {
        // Set by hand to replay the fade without a new request.
        narrow().group->opacity = 0.0;
        narrow().state = caption_drawer_t::kFadingIn;
        const int count = static_cast<int>(0.5 / dt);
        frames(count - 1, dt);
        EXPECT_LT(narrow().group->opacity, 1.0) << dt;
        frame(dt);
        EXPECT_EQ(narrow().group->opacity, 1.0) << dt;
        EXPECT_EQ(narrow().state, caption_drawer_t::kShown) << dt;
    }
}

TEST_F(CaptionBands, TheNewestLiveRequestShowsAndTheEarlierComesBack)
{
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    cockpit().show_caption(u"First", {}, first, 0);
    cockpit().show_caption(u"Second", u"never on the narrow band", second, 0);
    // 20 frames at 1/30 s are about 0.67 s, longer than the fade of half a second.
    frames(20, kCaptionFrame);
    EXPECT_EQ(shown(narrow(), 0), u"Second");
    EXPECT_FALSE(narrow().lines[1]) << "the narrow band has one line";
    second.reset();
    // One frame is enough to go back to the first caption, whose token was held all along.
    frame(kCaptionFrame);
    EXPECT_EQ(shown(narrow(), 0), u"First");
    first.reset();
    frames(20, kCaptionFrame);
    EXPECT_EQ(narrow().state, caption_drawer_t::kIdle);
    EXPECT_EQ(narrow().group->opacity, 0.0);
    EXPECT_FALSE(narrow().bands[0]) << "an idle band keeps no widgets";
    EXPECT_FALSE(narrow().lines[0]);
}

TEST_F(CaptionBands, TheWideBandSnapsAndShowsTwoLines)
{
    auto token = std::make_shared<int>(0);
    play(make_show_caption_callback(*facade_, u"Question", u"Yes / No", token));
    // Full opacity after a frame of zero seconds shows that the wide band does not fade.
    frame(0.0);
    EXPECT_EQ(wide().group->opacity, 1.0);
    EXPECT_EQ(shown(wide(), 0), u"Question");
    EXPECT_EQ(shown(wide(), 1), u"Yes / No");
    EXPECT_EQ(wide().lines[1]->position, D3DXVECTOR2(448.0f, 27.75f));
    ASSERT_TRUE(wide().bands[1]);
    EXPECT_EQ(wide().bands[1]->rect.right, 640.0f);
    // The way out is as quick: one frame after the token is gone the band is idle.
    token.reset();
    frame(kCaptionFrame);
    EXPECT_EQ(wide().group->opacity, 0.0);
    EXPECT_EQ(wide().state, caption_drawer_t::kIdle);
}

TEST_F(CaptionBands, AWideCaptionExpiresTheSameNarrowOne)
{
    auto narrow_token = std::make_shared<int>(0);
    auto wide_token = std::make_shared<int>(0);
    cockpit().show_caption(u"A", {}, narrow_token, 0);
    frames(20, kCaptionFrame);
    // The same text on the wide band ends the narrow request, although the test still holds
    // narrow_token.
    cockpit().show_caption(u"A", {}, wide_token, 1);
    frames(20, kCaptionFrame);
    EXPECT_EQ(narrow().state, caption_drawer_t::kIdle) << "the narrow request lost its token";
    EXPECT_EQ(wide().state, caption_drawer_t::kShown);
}

TEST_F(CaptionBands, EmptyTextsAndUnknownBandsAreIgnored)
{
    auto token = std::make_shared<int>(0);
    // The token stays alive, so a request taken by mistake would still be in the lists checked
    // below.
    cockpit().show_caption({}, {}, token, 0);
    cockpit().show_caption(u"x", {}, token, 7);
    EXPECT_TRUE(narrow().requests.empty());
    EXPECT_TRUE(wide().requests.empty());
    EXPECT_EQ(narrow().state, caption_drawer_t::kIdle);
}


// The wide band's second line draws "{nn}" icons from the picture of image 1013, cut into cells
// as wide as the record's rectangle.
TEST_F(CaptionBands, TheSecondLineTakesItsIconsFromImage1013)
{
    const test::recording_device_t device;  // the sheet loads as a texture
    std::u16string root = GetDataRoot();
    // The data root is written with backslashes, which are not separators on every platform.
    std::replace(root.begin(), root.end(), u'\\', u'/');
    const std::filesystem::path bmp = std::filesystem::path(std::string(root.begin(), root.end())) / "bmp";
    std::filesystem::create_directories(bmp);
    const std::vector<std::uint32_t> pixels(64 * 32, 0xFFFFFFFFu);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(image::EncodeImage(image::file_format::png, pixels.data(), 64 * 4, 64, 32, png, error)) << error;
    // The stream is a temporary and closes at the end of the statement, so the picture is complete
    // before the band loads it.
    std::ofstream(bmp / "captionicons.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    imageinf_t record{};
    record.id = 1013;
    // The left and top edges stay 0 from the initialisation, which makes the rectangle and with it
    // a cell 16 wide.
    record.x1 = 16.0f;
    record.y1 = 16.0f;
    // Twelve letters without an ending zero, copied into a record that was zeroed above. The name
    // has no extension, though the file is a .png.
    std::memcpy(record.file_name, "captionicons", 12);
    folder_.write("btImage", test::fld1_of(std::vector<imageinf_t>{record}));
    tables::btImage.invalidate();  // the panels read the table already

    auto token = std::make_shared<int>(0);
    cockpit().show_caption(u"Skill", u"{01} 3 left", token, 1);
    ASSERT_TRUE(wide().lines[1]);
    const std::shared_ptr<D3DFont_UserIcon>& sheet = wide().lines[1]->icon_sheet;
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->cellSize, 16);
    // The sheet of 64 x 32 pixels in cells of 16 gives 4 columns and 2 rows.
    EXPECT_EQ(sheet->columns, 4);
    EXPECT_EQ(sheet->rows, 2);
    EXPECT_FALSE(wide().lines[0]->icon_sheet) << "only the second line";
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
