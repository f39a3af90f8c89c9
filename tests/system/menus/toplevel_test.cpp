// The top-level process and the menu stack: listeners told once for a whole stack of menus,
// handlers newest first, the game frozen beneath and given back as it was.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/shell_services.h"
#include "platform/win/window_system.h"
#include "script/scene/scene_state.h"
#include "script/sprite/sprite.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/messagebox.h"
#include "system/menus/sysmenus_fixture.h"
#include "system/menus/system_menu.h"
#include "system/menus/toplevel_listeners.h"
#include "ui/frame_menu.h"

namespace rothmel::sysmenu::test {
namespace {

// Handed to the listener as its user pointer, so it has to stay alive until the listener is
// removed.
struct toplevel_calls_t {
    std::vector<std::string> calls;
};

void RecordingListener(bool open, bool flag, void* user, int)
{
    // A plus marks the flag, so a closing told with true reads "close+".
    static_cast<toplevel_calls_t*>(user)->calls.push_back(std::string(open ? "open" : "close") + (flag ? "+" : ""));
}

// The listeners hear of the stack, not of its menus: the box brings no call of its own when it
// comes or goes, as the system menu is still beneath. Taking away the last menu gives the closing
// call, with the argument 1 of CloseSystemMenus arriving as a true flag.
TEST_F(SysMenusTest, ABoxOverTheSystemMenuToldOnceClosingBothOnceAfterTheLast)
{
    toplevel_calls_t seen;
    AddToplevelListener(RecordingListener, &seen);
    ASSERT_TRUE(OpenSystemMenu());
    PushToplevelMenu(std::make_shared<messagebox_t>(true, u"Sure?", std::nullopt, MB_YESNO, nullptr));
    EXPECT_EQ(seen.calls, std::vector<std::string>{"open"});
    Cancel();  // the box
    EXPECT_EQ(seen.calls, std::vector<std::string>{"open"});
    CloseSystemMenus(1);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"open", "close+"}));
    EXPECT_TRUE(ToplevelMenuStack().empty());
    EXPECT_EQ(FindProcess("SystemMenu"), 0u) << "the process ends with the last menu";
    RemoveToplevelListener(RecordingListener, &seen);
}

struct listener_pass_t {
    int self_removing = 0;
    int other = 0;
    int added = 0;
};
// Global because AddedDuringPass is registered with a null user pointer and has no other way to
// its counter.
listener_pass_t* toplevel_pass = nullptr;

void AddedDuringPass(bool, bool, void*, int) { ++toplevel_pass->added; }
void SelfRemoving(bool, bool, void* user, int)
{
    ++toplevel_pass->self_removing;
    // Removing the running entry may shift the ones behind it; a pass that simply walked on by
    // index would then skip its neighbour.
    RemoveToplevelListener(SelfRemoving, user);
    AddToplevelListener(AddedDuringPass, nullptr);
}
void OtherListener(bool, bool, void*, int) { ++toplevel_pass->other; }

TEST_F(SysMenusTest, ListenersChangedDuringAPassAreCalledAtMostOnce)
{
    listener_pass_t pass;
    toplevel_pass = &pass;
    AddToplevelListener(OtherListener, nullptr);
    AddToplevelListener(SelfRemoving, nullptr);
    // The same function with another user pointer is a separate entry; it stands right after the
    // self-removing one, where a skipped entry would show.
    AddToplevelListener(OtherListener, &pass);
    NotifyToplevelListeners(true, false);
    EXPECT_EQ(pass.self_removing, 1);
    EXPECT_EQ(pass.other, 2) << "both others, once each, though the list changed mid-pass";
    EXPECT_EQ(pass.added, 0) << "an entry added during a pass waits for the next";
    // The second pass finds three entries: both others, bringing their count from 2 to 4, and the
    // one added during the first.
    NotifyToplevelListeners(false, false);
    EXPECT_EQ(pass.self_removing, 1);
    EXPECT_EQ(pass.added, 1);
    EXPECT_EQ(pass.other, 4);
    // The fixture's TearDown takes no listener off. An entry left here would write through
    // toplevel_pass, null from the end of this test, at the next notification.
    RemoveToplevelListener(OtherListener, nullptr);
    RemoveToplevelListener(OtherListener, &pass);
    RemoveToplevelListener(AddedDuringPass, nullptr);
    toplevel_pass = nullptr;
}

TEST_F(SysMenusTest, HandlersRunNewestFirstAndFalseStops)
{
    const auto toplevel = GetToplevel();
    std::vector<int> order;
    const auto first = toplevel->AddHandler([&](HWND, UINT, WPARAM, LPARAM) {
        order.push_back(1);
        return true;
    });
    // Captured by reference, so changing it later changes the handler's answer.
    bool secondAnswer = true;
    const auto second = toplevel->AddHandler([&](HWND, UINT, WPARAM, LPARAM) {
        order.push_back(2);
        return secondAnswer;
    });
    EXPECT_TRUE(toplevel->DispatchToHandlers(mainWindow, kFrameUpdateMessage, 0, 0));
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    order.clear();
    secondAnswer = false;
    // The newer handler's false ends the dispatch, so 1 never gets into the order and the caller
    // is told false.
    EXPECT_FALSE(toplevel->DispatchToHandlers(mainWindow, kFrameUpdateMessage, 0, 0));
    EXPECT_EQ(order, std::vector<int>{2});
}

TEST_F(SysMenusTest, TheGameBeneathIsFrozenAndGivenBackAsItWas)
{
    sprite::ISprite shown, hidden;
    shown.flags = sprite::kSpriteShown | sprite::kSpritePlaying;
    hidden.flags = 0;
    auto* before = new frame_menu::CMenu();
    auto* gone = new frame_menu::CMenu();
    ASSERT_TRUE(OpenSystemMenu());
    EXPECT_EQ(shown.flags & (sprite::kSpriteShown | sprite::kSpritePlaying), 0u);
    EXPECT_EQ(before->flags & (frame_menu::kInactive | frame_menu::kHidden), frame_menu::kInactive | frame_menu::kHidden);
    // Made while the menus are open: none of them is the game's to give back.
    sprite::ISprite later;
    later.flags = sprite::kSpriteShown;
    // The allocator may give the new menu the address just freed. Were saved flags matched by
    // address alone, closing would write back those of the deleted menu and clear kHidden here.
    delete gone;
    auto* reborn = new frame_menu::CMenu();
    reborn->flags = frame_menu::kHidden;

    CloseSystemMenus(0);
    EXPECT_EQ(shown.flags & (sprite::kSpriteShown | sprite::kSpritePlaying), sprite::kSpriteShown | sprite::kSpritePlaying);
    EXPECT_EQ(hidden.flags & sprite::kSpriteShown, 0u) << "a hidden sprite stays hidden";
    EXPECT_EQ(later.flags, sprite::kSpriteShown);
    EXPECT_EQ(before->flags & (frame_menu::kInactive | frame_menu::kHidden), 0u);
    EXPECT_EQ(reborn->flags, frame_menu::kHidden) << "a menu made at a freed address is not restored";
    delete before;
    delete reborn;
}

TEST_F(SysMenusTest, KeysPressedBeforeOpeningNeverArrive)
{
    // Opening discards key and mouse input already waiting, which could otherwise answer the menu;
    // the WM_CLOSE stays queued.
    win::PostMessage(mainWindow, WM_KEYDOWN, 'Y', 0);
    win::PostMessage(mainWindow, WM_LBUTTONDOWN, 0, 0);
    win::PostMessage(mainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(OpenSystemMenu());
    MSG msg;
    std::vector<UINT> left;
    while (win::PeekMessage(msg, mainWindow, 0, 0, PM_REMOVE)) left.push_back(msg.message);
    EXPECT_EQ(left, std::vector<UINT>{WM_CLOSE});
}

TEST_F(SysMenusTest, APeekEntryShowsTheGameThenTheMenusComeBack)
{
    ASSERT_TRUE(OpenSystemMenu());
    const auto toplevel = GetToplevel();
    auto peek = std::make_shared<int>(0);
    ToplevelPeekList().push_back(peek);
    toplevel->Draw();
    EXPECT_TRUE(toplevel->showing_game());
    // The list doesn't hold the entry by itself: letting go of peek ends it, and the next Draw
    // drops it and shows the menus again.
    peek.reset();
    toplevel->Draw();
    EXPECT_FALSE(toplevel->showing_game());
    EXPECT_TRUE(ToplevelPeekList().empty());
}

TEST_F(SysMenusTest, UnavailableEntriesRefuseAndBackCloses)
{
    StoreSystemFlag(1, 0);  // saving forbidden
    ASSERT_TRUE(OpenSystemMenu());
    // Drops the sounds of opening, so the list below holds the refusal alone.
    TakeSounds();
    Decide(0);  // save
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se003"});
    EXPECT_NE(Top<system_menu_t>(), nullptr);
    EXPECT_FALSE(OpenSystemMenu()) << "one system menu at a time";
    Decide(6);  // back
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se002"});
    EXPECT_TRUE(ToplevelMenuStack().empty());
}

// The window menu's File > Return to title asks the system menus whether the title may be
// returned to: the same scene switch as the system menu's entry answers.
TEST_F(SysMenusTest, TheWindowMenusReturnToTitleFollowsTheSceneSwitch)
{
    const auto& allowed = app::ShellServices().menus.title_allowed;
    ASSERT_TRUE(allowed) << "nothing answers the window menu";
    // SysMenusTest::TearDown resets only system flag 1, so flag 2 is put back by hand.
    const std::int32_t before = GetSystemFlag(2);
    StoreSystemFlag(2, 1);
    EXPECT_TRUE(allowed());
    StoreSystemFlag(2, 0);
    EXPECT_FALSE(allowed());
    StoreSystemFlag(2, before);
}

TEST_F(SysMenusTest, ASettingsCommandClosesTheMenusFirstAndComesBack)
{
    ASSERT_TRUE(OpenSystemMenu());
    MSG msg;
    // Without this, a command already queued could pass for the one the handler posts.
    while (win::PeekMessage(msg, mainWindow, 0, 0, PM_REMOVE)) {
    }
    const auto toplevel = GetToplevel();
    // False holds the command back: the menus are closed and the same command is posted again, so
    // it is carried out with no menu open.
    EXPECT_FALSE(toplevel->DispatchToHandlers(mainWindow, WM_COMMAND, 41012, 0));
    EXPECT_TRUE(ToplevelMenuStack().empty());
    std::vector<std::pair<UINT, WPARAM>> posted;
    while (win::PeekMessage(msg, mainWindow, 0, 0, PM_REMOVE)) posted.emplace_back(msg.message, msg.wParam);
    EXPECT_NE(std::find(posted.begin(), posted.end(), std::pair<UINT, WPARAM>{WM_COMMAND, 41012}), posted.end());
}

}  // namespace
}  // namespace rothmel::sysmenu::test
