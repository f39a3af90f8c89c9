// The disguise key in the running game: F1 hides the game behind the kind the settings choose
// (the black screen, the memo editor, the tray icon), and the game comes back after its question.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "e2e/game_run.h"

namespace {

using namespace e2e;

// Drives the running game through its three disguise kinds and back, judging by window titles,
// visible windows, drawn pixels, the log and a file on disk. Each case builds a disguised_game_t,
// which stores the kind, starts the game and plays to the opening, then sends F1 to the game
// window. Questions are found by comparison: a case records the visible windows before the key or
// click that asks, and AnswerQuestion takes a window outside that set as the question. Cases that
// run to their end close the game and check that its process exited.
constexpr auto kStepLimit = 30s;

// Starts the game with the disguise kind for window mode and waits for the opening.
struct disguised_game_t {
    // The comma expression writes the setting before the game process starts and then yields home
    // as the constructor's first argument. An early return leaves window and title empty, so
    // callers check window first.
    explicit disguised_game_t(std::uint32_t kind, const char* name)
        : game((Prepare(home, kind), home), {{"ROTHMEL_TEST_BOX_ANSWERS", ""}}, name)
    {
        window = WaitForGameWindow(kStartLimit);
        if (window.empty()) return;
        ChooseNewGame(home, window);
        WaitUntil(kStartLimit, [this] { return CountLogged(home, "[demo] opening: entered") > 0; });
        title = WindowName(window).value_or("");
    }

    static void Prepare(const game_home_t& home, std::uint32_t kind)
    {
        // A failed ASSERT returns from Prepare alone; the constructor still goes on to start the
        // game.
        ASSERT_TRUE(home.set_main_setting(u"WindowDisguiseType", kind));
    }

    bool Visible() const { return VisibleGameWindows().count(window) != 0; }

    // Declared before game because members are built in this order and destroyed in reverse: the
    // game needs its home from start to end.
    game_home_t home;
    game_t game;
    std::string window;
    std::string title;
};

// Answers a question window that appears: Yes with its mnemonic, No with Enter (the default).
bool AnswerQuestion(const std::set<std::string>& known, bool yes)
{
    // The set must be taken before the question is asked, or the question counts as known and the
    // wait runs out.
    const std::string question = WaitForOtherGameWindow(known, kStepLimit);
    return !question.empty() && SendKeys(question, yes ? "alt+y" : "Return");
}

TEST(Disguise, TheBlackScreenHidesTheGameAndItsQuestionBringsItBack)
{
    disguised_game_t run(1, "black");
    ASSERT_FALSE(run.window.empty()) << run.game.output();
    // The black screen is recognised by an empty title, so an empty title at the start would prove
    // nothing later.
    ASSERT_FALSE(run.title.empty());
    ASSERT_LT(BlackShare(run.window), 0.95) << "the opening is on screen";

    ASSERT_TRUE(SendKeys(run.window, "F1"));
    // A window without a readable name gives no value, which does not equal an empty string, so a
    // vanished window cannot pass here.
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return WindowName(run.window) == std::string(); }))
        << "the black screen empties the title";
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return BlackShare(run.window) == 1.0; }))
        << "the game is drawn black: " << BlackShare(run.window);

    // F1 again asks; No keeps the black screen.
    const std::set<std::string> known = VisibleGameWindows();
    ASSERT_TRUE(SendKeys(run.window, "F1"));
    ASSERT_TRUE(AnswerQuestion(known, false));
    // The set is used again for the next question, so the first must be gone before F1 is sent, or
    // it could be taken for the new one.
    ASSERT_TRUE(WaitUntil(kStepLimit, [&] { return VisibleGameWindows() == known; })) << "the question went";
    EXPECT_EQ(WindowName(run.window), std::string());

    ASSERT_TRUE(SendKeys(run.window, "F1"));
    ASSERT_TRUE(AnswerQuestion(known, true));
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return WindowName(run.window) == run.title; }));
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return BlackShare(run.window) < 0.95; })) << "the game is back";
    CloseAndConfirmQuit(run.game, run.window);
    EXPECT_TRUE(run.game.wait(kEndLimit).exited);
}

TEST(Disguise, TheMemoEditorStandsInsteadOfTheGameAndKeepsWhatIsTyped)
{
    disguised_game_t run(2, "memo");
    ASSERT_FALSE(run.window.empty()) << run.game.output();

    ASSERT_TRUE(SendKeys(run.window, "F1"));
    const std::string editor = WaitForWindowNamed("Untitled - Memo", kStepLimit);
    ASSERT_FALSE(editor.empty()) << run.game.output();
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return !run.Visible(); }))
        << "the game window hides: " << run.window << " among " << VisibleGameWindows().size() << " " << editor;
    ASSERT_TRUE(PressKeysSlowly(editor, {"h", "e", "l", "l", "o", "Return", "w", "o", "r", "l", "d"}));

    // Esc asks to quit; No keeps the editor.
    std::set<std::string> known = VisibleGameWindows();
    ASSERT_TRUE(SendKeys(editor, "Escape"));
    ASSERT_TRUE(AnswerQuestion(known, false));
    ASSERT_TRUE(WaitUntil(kStepLimit, [&] { return VisibleGameWindows() == known; }));
    EXPECT_TRUE(run.game.running());

    ASSERT_TRUE(SendKeys(editor, "F1"));
    ASSERT_TRUE(AnswerQuestion(known, true));
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return run.Visible(); })) << "the game window is back";
    // The wait is expected to run out, hence the short limit.
    EXPECT_TRUE(WaitForWindowNamed("Untitled - Memo", 1s).empty()) << "the editor closed";
    EXPECT_EQ(WindowName(run.window).value_or("?"), run.title);

    std::ifstream in(run.home.writable() / "memo.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end, after 3 bytes. It is 2 for the mark plus 12 characters of 2 bytes each, CR
    // and LF included: 26.
    const std::string expected("\xFF\xFEh\0e\0l\0l\0o\0\r\0\n\0w\0o\0r\0l\0d\0", 26);
    EXPECT_EQ(bytes, expected) << "UTF-16LE with its mark and CR LF";
    CloseAndConfirmQuit(run.game, run.window);
    EXPECT_TRUE(run.game.wait(kEndLimit).exited);
}

TEST(Disguise, WithATrayTheIconStandsForTheGameAndItsClickBringsTheGameBack)
{
    // The tray program runs as a second process with a home of its own, started ahead of the game
    // so that a tray is there for the icon.
    game_home_t trayHome;
    game_t tray(trayHome, {}, "trayer", "/usr/bin/trayer");
    disguised_game_t run(3, "tray");
    ASSERT_FALSE(run.window.empty()) << run.game.output();
    ASSERT_TRUE(tray.running()) << tray.output();

    std::set<std::string> before = VisibleGameWindows();
    ASSERT_TRUE(SendKeys(run.window, "F1"));
    ASSERT_TRUE(WaitUntil(kStepLimit, [&] { return !run.Visible(); })) << "the game window hides";
    before.erase(run.window);
    // The icon embedded in the tray is a window of the game's own.
    const std::string icon = WaitForOtherGameWindow(before, kStepLimit);
    ASSERT_FALSE(icon.empty()) << "no icon in the tray\n" << run.game.output();
    EXPECT_EQ(CountLogged(run.home, "error"), 0u);

    // Taken again now that the icon is visible; with the earlier set the icon itself could be
    // mistaken for the question.
    const std::set<std::string> known = VisibleGameWindows();
    ASSERT_TRUE(MovePointer(icon, 4, 4));
    ASSERT_TRUE(ClickPointer(icon, 1));
    ASSERT_TRUE(AnswerQuestion(known, true)) << "made in window mode, the click asks first";
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return run.Visible(); })) << "the game window is back";
    EXPECT_TRUE(WaitUntil(kStepLimit, [&] { return VisibleGameWindows().count(icon) == 0; })) << "the icon went";
    CloseAndConfirmQuit(run.game, run.window);
    EXPECT_TRUE(run.game.wait(kEndLimit).exited);
    tray.kill_hard();
}

}  // namespace
