// The game's message boxes: answers by button, key and cancel, sounds, and the window system's
// box while system flag 7 is set.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/win/message_box.h"
#include "platform/win/window_system.h"
#include "script/scene/scene_state.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/messagebox.h"
#include "system/menus/sysmenus_fixture.h"

namespace rothmel::sysmenu::test {
namespace {

// Opens boxes on the top-level menu stack and answers them through cancel, keys and cursor moves.
// Open gives each box a callback that appends its answer to results_, then drops the opening
// sounds, so later checks see only what the answer played. An empty results_ means that no box has
// answered yet.
class MessageBoxTest : public SysMenusTest {
protected:
    messagebox_t& Open(UINT type, const std::u16string& text = u"Question")
    {
        PushToplevelMenu(std::make_shared<messagebox_t>(false, text, std::nullopt, type, [this](int result) {
            results_.push_back(result);
        }));
        TakeSounds();
        return *Top<messagebox_t>();
    }
    void Press(std::uint8_t key)
    {
        SetKey(key, true);
        SetKey(key, false);
    }

    std::vector<int> results_;
};

struct box_cancel_case_t {
    UINT type;
    std::vector<int> results;
    std::vector<std::string> sounds;
};

TEST_F(MessageBoxTest, CancelAnswersByTheBoxType)
{
    // An empty results list means that cancelling must leave the box unanswered. With Yes, No and
    // Cancel buttons the answer is still IDNO, not IDCANCEL, and a plain OK box answers without a
    // sound.
    const std::vector<box_cancel_case_t> cases{
        {MB_YESNO, {IDNO}, {"se002"}},
        {MB_YESNO | kSilentBox, {IDNO}, {}},
        {MB_OKCANCEL, {IDCANCEL}, {"se002"}},
        {MB_YESNOCANCEL, {IDNO}, {"se002"}},
        {kAbortRetryIgnore, {}, {}},
        {MB_OK, {IDOK}, {}},
    };
    for (const box_cancel_case_t& c : cases) {
        SCOPED_TRACE(c.type);
        results_.clear();
        Open(c.type);
        Cancel();
        EXPECT_EQ(results_, c.results);
        EXPECT_EQ(TakeSounds(), c.sounds);
        // The Abort/Retry/Ignore box is still open after its cancel, so it has to be closed before
        // the next case.
        CloseAllToplevelMenus();
    }
}

TEST_F(MessageBoxTest, LetterKeysAnswerOnlyForTheirButtons)
{
    Open(MB_OKCANCEL);
    Frame();
    Press('Y');
    EXPECT_TRUE(results_.empty()) << "no Yes button in an OK/Cancel box";
    CloseAllToplevelMenus();
    Open(kCancelTryContinue);
    Frame();
    // Two buttons of this box begin with C; the key belongs to Continue, not to Cancel.
    Press('C');
    EXPECT_EQ(results_, std::vector<int>{kContinueAnswer});
}

TEST_F(MessageBoxTest, AKeyHeldAtOpeningNeedsANewPress)
{
    // Written straight into the device state before the box opens, so that Y is already down in
    // its first frame.
    devices_.keys['Y'] = 0x80;
    Open(MB_YESNO);
    Frame();
    Frame();
    EXPECT_TRUE(results_.empty());
    SetKey('Y', false);
    SetKey('Y', true);
    EXPECT_EQ(results_, std::vector<int>{IDYES});
}

TEST_F(MessageBoxTest, SpaceChoosesOnlyTheRowItWentDownOn)
{
    // The blank line makes no row of its own, so rows 0 and 1 are text, row 2 is Yes and row 3 is
    // No.
    messagebox_t& box = Open(MB_YESNO, u"Line one\r\n\r\nLine two");
    EXPECT_EQ(box.root().GetRowCount(), 4) << "two text rows, two buttons";
    Frame();
    // The first Space goes down on Yes and comes up on No, which answers neither. The second goes
    // down and up on No.
    box.root().SetCursor({0, 2}, false);
    SetKey(' ', true);
    box.root().SetCursor({0, 3}, false);
    SetKey(' ', false);
    EXPECT_TRUE(results_.empty());
    SetKey(' ', true);
    SetKey(' ', false);
    EXPECT_EQ(results_, std::vector<int>{IDNO});
}

TEST_F(MessageBoxTest, TheSystemBoxAnswersOnTheNextMessage)
{
    StoreSystemFlag(7, 1);
    // Queued before the box opens, yet it is delivered only when kNativeBoxMessage is dispatched
    // below.
    win::PushMessageBoxAnswer(IDYES);
    Open(MB_YESNO);
    EXPECT_TRUE(results_.empty()) << "not inside the constructor";
    const auto toplevel = GetToplevel();
    EXPECT_FALSE(toplevel->DispatchToHandlers(mainWindow, kNativeBoxMessage, 0, 0));
    EXPECT_EQ(results_, std::vector<int>{IDYES});
    EXPECT_EQ(win::TakeShownMessageBoxes().size(), 1u);
    StoreSystemFlag(7, 0);
}

}  // namespace
}  // namespace rothmel::sysmenu::test
