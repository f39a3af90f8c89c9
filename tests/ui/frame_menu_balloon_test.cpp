// The frame menus' help balloon on scripted input: it waits for the cursor to rest, shows the
// cursor item's help over its row, follows the cursor (keys and pointer), and goes away with the
// setting, a hidden or finished menu, another active menu or the menu's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/settings_values.h"
#include "graphics/text/text_services.h"
#include "ui/balloon.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_balloon.h"
#include "ui/frame_menu_input.h"
#include "ui_test_support.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

using namespace frame_menu;
using menu2::CBalloon;

// Runs real menus frame by frame and watches which help balloon is shown. Frame passes elapsed
// seconds and held keys to InputStep, which counts how long the cursor has rested and shows or
// removes the balloon. Activating a menu, deleting one or moving the pointer takes the balloon
// away at once, without waiting for a frame. Menus, balloons and settings are global, so the
// fixture clears or restores them after each test.
constexpr std::int32_t kRow = 30;

class frame_menu_balloon_test : public widget_fixture_t {
protected:
    // The settings are saved before being changed. The balloon picture is written before any frame
    // can ask for it, and the help timer is restarted so that rest time from an earlier test
    // doesn't count.
    void SetUp() override
    {
        ASSERT_TRUE(StartGdiPlus());
        write_picture("balloon", 64, 64, 0xFFFFFFFF);
        saved_ = mainSettings;
        mainSettings.BalloonEnable = 1;
        // In milliseconds: 0.3 s is too short, and 0.3 + 0.25 = 0.55 s is enough.
        mainSettings.BalloonTime = 500;
        menu_ = Menu();
        menu_->Activate();
        RestartHelpBalloon();
        Frame(0.0);  // lets go of the release latch
    }
    // Both loops rely on a deleted menu or destroyed balloon leaving its list. GDI+ stops last,
    // when nothing that may use it is left.
    void TearDown() override
    {
        while (!CMenu::Menus().empty()) delete CMenu::Menus().back();
        while (!CBalloon::List().empty()) CBalloon::List().front()->Destroy();
        mainSettings = saved_;
        StopGdiPlus();
    }

    // The caller need not delete the menu, since TearDown deletes whatever is still in the menu
    // list. The second item has empty help on purpose.
    static CMenu* Menu()
    {
        auto* menu = new CMenu();
        menu->Open(kCentred, kRow, nullptr, nullptr, 0);
        menu->AddItem({0, u"first", 0, u"first help", 0});
        menu->AddItem({0, u"second", 1, u"", 0});
        menu->AddItem({0, u"third", 2, u"third help", 0});
        return menu;
    }

    void Frame(double seconds, std::initializer_list<std::uint8_t> held = {})
    {
        frame_menu_input_t in;
        // The keys of the last frame go in as the previous ones, so a key held over two frames is
        // not taken for a new press.
        in.prev_keys = last_keys_;
        for (std::uint8_t key : held) in.keys[key] = 0x80;
        last_keys_ = in.keys;
        InputStep(seconds, in);
    }
    // Down once, then the keys let go.
    void Down()
    {
        // Both frames last zero seconds, so pressing the key adds nothing to the rest time.
        Frame(0.0, {0x28});
        Frame(0.0);
    }
    // The cursor rests long enough and the balloon comes.
    void Rest() { Frame(0.6); }

    CMenu* menu_ = nullptr;
    MainSettings saved_{};
    std::array<std::uint8_t, 256> last_keys_{};
};

TEST_F(frame_menu_balloon_test, TheCursorItemsHelpComesOverItsRowOnceTheCursorRests)
{
    Frame(0.3);
    EXPECT_EQ(ShownHelpBalloon(), nullptr) << "before the delay";
    Frame(0.25);
    CBalloon* shown = ShownHelpBalloon();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(CBalloon::List().size(), 1u);
    EXPECT_EQ(shown->body, u"first help");
    EXPECT_EQ(shown->anchor.x, (menu_->inner().left + menu_->inner().right) / 2);
    EXPECT_EQ(shown->anchor.y, menu_->inner().top);

    Down();
    EXPECT_EQ(menu_->cursor, 1);
    EXPECT_TRUE(CBalloon::List().empty()) << "a move takes the balloon away";
    Rest();
    EXPECT_EQ(ShownHelpBalloon(), nullptr) << "an item without help shows none";

    Down();
    Frame(0.3);
    EXPECT_EQ(ShownHelpBalloon(), nullptr) << "the delay starts again with each move";
    Frame(0.25);
    ASSERT_NE(ShownHelpBalloon(), nullptr);
    EXPECT_EQ(ShownHelpBalloon()->body, u"third help");
    // The third item is two rows down, 60 pixels below the inner top, less what has been scrolled.
    EXPECT_EQ(ShownHelpBalloon()->anchor.y, menu_->inner().top + 2 * kRow - menu_->scroll);
    Rest();
    EXPECT_EQ(CBalloon::List().size(), 1u) << "one balloon, not one a frame";
}

TEST_F(frame_menu_balloon_test, ItGoesWithTheSettingOrAHiddenOrFinishedMenuAndComesBackAfter)
{
    // Called with true, each entry brings about the state that suppresses the balloon; with false
    // it takes it back. For the setting this means writing 0 for true.
    const std::function<void(bool)> conditions[] = {
        [](bool on) { mainSettings.BalloonEnable = on ? 0 : 1; },
        [this](bool on) { menu_->flags = on ? menu_->flags | kHidden : menu_->flags & ~kHidden; },
        [this](bool on) { menu_->flags = on ? menu_->flags | kFinished : menu_->flags & ~kFinished; },
    };
    for (std::size_t i = 0; i < std::size(conditions); ++i) {
        Rest();
        ASSERT_NE(ShownHelpBalloon(), nullptr) << i;
        conditions[i](true);
        Frame(0.0);
        EXPECT_TRUE(CBalloon::List().empty()) << i;
        Rest();
        EXPECT_TRUE(CBalloon::List().empty()) << i;
        conditions[i](false);
        // No time passes here, so the balloon's return shows that the rest time was not lost while
        // it was suppressed.
        Frame(0.0);
        EXPECT_NE(ShownHelpBalloon(), nullptr) << i;
    }
}

TEST_F(frame_menu_balloon_test, AnotherActiveMenuOrTheMenusEndTakesItAway)
{
    Rest();
    ASSERT_NE(ShownHelpBalloon(), nullptr);
    CMenu* other = Menu();
    other->Activate();
    EXPECT_TRUE(CBalloon::List().empty());
    Rest();
    ASSERT_NE(ShownHelpBalloon(), nullptr);
    // Deleting the active menu hands the activation back to the first one, whose cursor has to
    // rest anew.
    delete other;
    EXPECT_TRUE(CBalloon::List().empty()) << "the menu that got the activation back shows its own later";
    Rest();
    ASSERT_NE(ShownHelpBalloon(), nullptr);
    delete menu_;
    // The menu is already gone from the list, so TearDown won't delete it twice.
    menu_ = nullptr;
    EXPECT_TRUE(CBalloon::List().empty());
    EXPECT_EQ(ShownHelpBalloon(), nullptr);
}

TEST_F(frame_menu_balloon_test, ThePointerMovingTheCursorTakesTheOldItemsHelpAway)
{
    Rest();
    ASSERT_NE(ShownHelpBalloon(), nullptr);
    // 2 * 30 + 5 = 65 pixels down falls in the third row, index 2.
    UpdateMenuHover(POINT{menu_->inner().left + 2, menu_->inner().top + 2 * kRow + 5});
    ASSERT_EQ(menu_->cursor, 2);
    EXPECT_TRUE(CBalloon::List().empty());
    Frame(0.3);
    EXPECT_EQ(ShownHelpBalloon(), nullptr);
    Frame(0.25);
    ASSERT_NE(ShownHelpBalloon(), nullptr);
    EXPECT_EQ(ShownHelpBalloon()->body, u"third help");
}

TEST_F(frame_menu_balloon_test, AMissingPictureIsLoggedOnceNotEveryFrame)
{
    // Removes the file SetUp wrote, so each of the five rests below would be due a balloon but
    // can't make one.
    std::filesystem::remove(folder() + "bmp/balloon.png");
    ResetDebugLog();
    for (int i = 0; i < 5; ++i) Rest();
    EXPECT_TRUE(CBalloon::List().empty());
    const std::string log = DebugLogText();
    const std::string line = "the picture \"balloon\" is missing";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

}  // namespace
}  // namespace rothmel::test
