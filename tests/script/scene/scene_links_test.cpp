// Scene links: hover, choice and cancel of sprites and layers that share codes, the modal count
// while a chosen animation plays, the record for the replay and the arrow-key hover moves.
#include <filesystem>
#include <fstream>

#include "app/shell_services.h"
#include "framework/recording_device.h"
#include "app/settings_values.h"
#include "script/scene/anime_page.h"
#include "app/main_window.h"
#include "platform/win/window_system.h"
#include "input/input_devices.h"
#include "platform/image/codecs.h"
#include "script/scene/scene_draw.h"
#include "script/scene/scene_links.h"
#include "script/scene/scene_replay.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/host/script_variables.h"
#include "script/script_test_support.h"
#include "tools/spritetool/sprite_writer.h"

namespace {

// Puts links on small sprites and layers by script, then hovers, chooses or cancels them through
// direct calls, window messages, keys or pad state. Outcomes are read from the animation names,
// the script variable Code, the modal count, the recorded choices and the sounds asked for. A
// round runs in a fixed order: _setlink for each link, _startlink, then hover and choice; a
// finished choice empties the links, so the next round has to set them again. Scene and link state
// outlive a test, so the fixture resets both at each end. The last test needs none of this and
// checks the arrow-key target on bare points.
class SceneLinksTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Start();
        ResetSceneState();
        ResetSceneLinks();
        // The hook captures this, so TearDown must empty it before the fixture is destroyed.
        rothmel::app::ShellServices().devices.play_sound_once = [this](const char* name) { sounds_.push_back(name); };
    }
    void TearDown() override
    {
        // The links are dropped first, while the sprites and layers they were set on are still in
        // the list.
        ResetSceneLinks();
        rothmel::app::ShellServices().devices.play_sound_once = {};
        SceneList().clear();
        ResetSceneState();
        ScriptTest::TearDown();
    }
    // A lantern sprite file whose animations are named after the link states, "chosen" left out
    // when asked.
    void WriteLantern(const std::string& file, bool withChosen)
    {
        spritetool::SpriteSource source;
        source.version = "SPA4";
        source.animations = {{"idle", "p1"}, {"hover", "p2"}, {"enter", "s20p1,2"}, {"leave", "s20p2,1"}};
        if (withChosen)
            source.animations.push_back({"chosen", "s20p1,2"});
        const std::vector<std::uint8_t> bytes = spritetool::WriteSpriteFile(source);
        const std::filesystem::path path = std::filesystem::path(folder_) / "sprite" / (file + ".spr");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The two variants have separate file names, so a plain lantern never overwrites one with a
    // chosen animation. Tests use the returned sprite without deleting it; it is good until
    // SceneList().clear().
    CSprite* Lantern(const std::u16string& name, bool withChosen = true)
    {
        WriteLantern(withChosen ? "lantern" : "plain", withChosen);
        return CreateSpriteEntry(name, withChosen ? u"lantern" : u"plain");
    }

    std::vector<std::string> sounds_;
};

TEST_F(SceneLinksTest, LinksOfOneCodeHoverAndPlayTheirChosenAnimationTogether)
{
    CSprite* a = Lantern(u"a");
    CSprite* b = Lantern(u"b");
    CSprite* c = Lantern(u"c");
    // After the name and the code come the animations for the idle, hovered and chosen states.
    // Links are then addressed by the order in which they were set: a is 0, b is 1 and c is 2.
    Eval("_setlink('a', 5, 'idle', 'hover', 'chosen') _setlink('b', 5, 'idle', 'hover', 'chosen')"
         "_setlink('c', 6, 'idle', 'hover', 'chosen') _startlink(false, '')");
    EXPECT_EQ(a->animationName, "idle");
    // A running choice counts as one modal hold on the script.
    EXPECT_EQ(SceneState.modal_count, 1);
    HoverLink(0);
    EXPECT_EQ(a->animationName, "hover");
    EXPECT_EQ(b->animationName, "hover");
    EXPECT_EQ(c->animationName, "idle");
    // Choosing b also plays a, because both have code 5. The count goes from 1 to 2: the choice
    // gives up its own hold and each of the two animations takes one.
    ChooseLink(1);
    EXPECT_EQ(a->animationName, "chosen");
    EXPECT_EQ(b->animationName, "chosen");
    EXPECT_EQ(c->animationName, "idle");
    EXPECT_EQ(SceneState.modal_count, 2);  // two chosen animations hold the script
    EXPECT_EQ(GetVar("Code"), 5);
    EXPECT_TRUE(SceneLinks().links.empty());
    EXPECT_EQ(SceneLinks().choiceActive, 0);
    // The sound is played once for the choice, not once for each link that shares the code.
    EXPECT_EQ(sounds_, std::vector<std::string>{"se001"});
    ASSERT_EQ(SceneState.recorded_choices.size(), 1u);
    // The record keeps the index of the link that was picked and its code, 1 and 5, so sprites
    // that merely played along do not appear in it.
    EXPECT_EQ(SceneState.recorded_choices[0], std::make_pair(1, 5));
    // Ten steps of 0.02 s play both animations to their end. Each end gives back one hold and
    // removes its callback, taking the count from 2 to 0.
    for (int frame = 0; frame < 10; ++frame) {
        a->Advance(0.02);
        b->Advance(0.02);
    }
    EXPECT_EQ(SceneState.modal_count, 0);
    EXPECT_EQ(a->endCallback, nullptr);
}

TEST_F(SceneLinksTest, AChosenLinkWithoutChosenAnimationDoesNotHoldTheScene)
{
    CSprite* plain = Lantern(u"plain", false);
    // The link asks for an animation that the sprite file lacks. If a hold were taken for it, no
    // end would ever release it and the script would stay stopped.
    Eval("_setlink('plain', 1, 'idle', 'hover', 'chosen') _startlink(false, '')");
    HoverLink(0);
    ChooseLink(0);
    EXPECT_EQ(SceneState.modal_count, 0);
    EXPECT_EQ(plain->endCallback, nullptr);
    // Half a second of further play shows that no late end lowers the count below 0.
    for (int frame = 0; frame < 10; ++frame)
        plain->Advance(0.05);
    EXPECT_EQ(SceneState.modal_count, 0);
}

TEST_F(SceneLinksTest, TheChosenEndRunsOnceAndTheCountNeverDropsBelowZero)
{
    CSprite* a = Lantern(u"a");
    Eval("_setlink('a', 3, 'idle', 'hover', 'chosen') _startlink(false, '')");
    ChooseLink(0);
    ASSERT_EQ(SceneState.modal_count, 1);
    // The callback is copied because its first run removes it from the sprite; the copy allows a
    // second call, as from an end that is reported twice.
    const sprite::EndCallback end = a->endCallback;
    ASSERT_NE(end, nullptr);
    end(a, 0.0, a->endArgument);
    EXPECT_EQ(a->endCallback, nullptr);
    EXPECT_EQ(SceneState.modal_count, 0);
    // The count is already 0, so this repeated end must change nothing, even with a null argument.
    end(a, 0.0, nullptr);
    EXPECT_EQ(SceneState.modal_count, 0);
}

TEST_F(SceneLinksTest, CancelsWithAndWithoutACancelLink)
{
    Lantern(u"a");
    Lantern(u"back");
    Eval("_setlink('a', 1, 'idle') _setlink('back', 9, 'idle', 'hover', 'chosen') _startlink(true, '', 'back')");
    EXPECT_TRUE(SceneLinks().cancelAllowed);
    // Index -1 means cancel. Since back was named as the cancel link, this acts as choosing it:
    // Code becomes its 9, and the sound is that of a choice.
    ChooseLink(-1);
    EXPECT_EQ(GetVar("Code"), 9);
    EXPECT_EQ(sounds_.back(), "se001");
    EXPECT_EQ(SceneState.modal_count, 2);  // the process lowers it for the cancel; the animation holds one

    // Nothing in this test plays the animation to its end or lowers the count for the cancel, so
    // it is cleared by hand before the second round.
    SceneState.modal_count = 0;
    Eval("_setlink('a', 1, 'idle') _startlink(true, '')");
    // With no cancel link there is no code to report, so Code and both halves of the record become
    // -1 and the other sound is played.
    ChooseLink(-1);
    EXPECT_EQ(GetVar("Code"), -1);
    EXPECT_EQ(sounds_.back(), "se002");
    EXPECT_TRUE(SceneLinks().links.empty());
    EXPECT_EQ(SceneState.recorded_choices.back(), std::make_pair(-1, -1));
}

TEST_F(SceneLinksTest, LayerLinksAreLitWhileHoveredAndDrawnBrighter)
{
    rothmel::test::recording_device_t device;
    Eval("_layer('', 'door', 255, 40, 40, 40, 1, 100, 100)");
    CLayer* door = FindLayer(u"door");
    Eval("_setlink('door', 2) _startlink(false, '')");
    // A layer link set without animation names keeps none; its hover shows only through the
    // highlight factors.
    EXPECT_TRUE(SceneLinks().links[0].animations.empty());
    device.log().Clear();
    DrawScene(1.0);
    // The draws of the unlit scene serve as the baseline, so the test does not depend on how many
    // draws a scene takes.
    const std::size_t plainDraws = device.log().draws.size();

    HoverLink(0);
    EXPECT_FLOAT_EQ(door->highlightFactors[0], 3.0f);
    EXPECT_FLOAT_EQ(door->highlightFactors[1], 3.0f);
    device.log().Clear();
    DrawScene(1.0);
    // Being lit costs exactly one more draw, the last one, which adds to the picture because its
    // destination blend is ONE. The layer's own alpha stays at 255.
    ASSERT_EQ(device.log().draws.size(), plainDraws + 1);
    EXPECT_EQ(device.log().draws.back().render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(door->colour >> 24, 255u);

    UnhoverLink();
    EXPECT_FLOAT_EQ(door->highlightFactors[0], 0.5f);
    device.log().Clear();
    DrawScene(1.0);
    EXPECT_EQ(device.log().draws.size(), plainDraws);
}

TEST_F(SceneLinksTest, TheReplayAnswersFromTheRecord)
{
    Lantern(u"a");
    // The record holds one answer, link 0 with code 7. The replay state is made new so that
    // reading starts at that entry.
    SceneState.recorded_choices = {{0, 7}};
    GetSceneReplayState() = SceneReplayState{};
    SceneState.replaying = true;
    // The choice is answered inside _startlink: without any ChooseLink call, Code is set, the
    // links are gone and no modal hold remains.
    Eval("_setlink('a', 7, 'idle') _startlink(false, '')");
    EXPECT_EQ(GetVar("Code"), 7);
    EXPECT_TRUE(SceneLinks().links.empty());
    EXPECT_EQ(SceneLinks().choiceActive, 0);
    EXPECT_EQ(SceneState.modal_count, 0);
    TakeLog();
    // The only recorded answer has been used, so a second choice finds none and logs an error.
    Eval("_setlink('a', 7, 'idle') _startlink(false, '')");
    EXPECT_NE(TakeLog().find("Script Loading Error. startlink"), std::string::npos);
}

TEST_F(SceneLinksTest, BadLinkArgumentsAreRefused)
{
    EXPECT_NE(Eval("_setlink(1)").find("error in function '_setlink'."), std::string::npos);
    EXPECT_NE(Eval("_startlink('x', '')").find("error in function '_startlink'."), std::string::npos);
    EXPECT_NE(Eval("_clearlink(1)").find("error in function '_clearlink'."), std::string::npos);
    TakeLog();
    // No links are set, so both indices are out of range. The log is checked for the choice; the
    // hover only has to return.
    ChooseLink(4);
    HoverLink(12);
    EXPECT_NE(TakeLog().find("no link 4"), std::string::npos);
}

// Packs a point as mouse messages carry it, x in the low 16 bits and y in the high ones: 315, 205
// becomes 0x00CD013B. Both must be from 0 to 65535, since a negative x would overwrite the y half.
LPARAM At(int x, int y) { return static_cast<LPARAM>(static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x)); }

TEST_F(SceneLinksTest, ThePointerHoversAndTheButtonsAndKeysChooseOrCancel)
{
    rothmel::test::recording_device_t device;
    const std::vector<std::uint32_t> pixels(40 * 20, 0xFF806040);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), 40 * 4, 40, 20, png, error));
    std::filesystem::create_directories(std::filesystem::path(folder_) / "bmp/visual");
    std::ofstream(std::filesystem::path(folder_) / "bmp/visual/door.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Eval("_layer('door', 'door', 0, 0, 0, 0, 1, -1, -1)");
    CLayer* door = FindLayer(u"door");
    ASSERT_NE(door, nullptr);
    // The picture is centred on its position: 40 by 20 at 300, 200 covers 280 to 320 across and
    // 190 to 210 down. So 315 and 290 hit it and 330 misses.
    door->position = D3DXVECTOR3(300.0f, 200.0f, 0.0f);

    Eval("_setlink('door', 4) _startlink(true, '')");
    // A move updates the hover but returns false, so the message is not used up by the links.
    EXPECT_FALSE(HandleLinkMessage(WM_MOUSEMOVE, 0, At(315, 205)));
    EXPECT_EQ(SceneLinks().hovered, 0);
    EXPECT_FLOAT_EQ(door->highlightFactors[0], kLinkLit);
    HandleLinkMessage(WM_MOUSEMOVE, 0, At(330, 205));  // past its right edge
    EXPECT_EQ(SceneLinks().hovered, -1);
    EXPECT_FLOAT_EQ(door->highlightFactors[0], kLinkUnlit);

    EXPECT_TRUE(HandleLinkMessage(WM_KEYDOWN, 0x1B, 1));  // the key that started the choice is still down
    EXPECT_EQ(SceneLinks().links.size(), 1u);
    // Passing false reports the cancel key as released. Until then Escape is swallowed without
    // cancelling; afterwards the same message ends the choice.
    StepLinkCancelLatch(false);
    EXPECT_TRUE(HandleLinkMessage(WM_KEYDOWN, 0x1B, 1));
    EXPECT_EQ(GetVar("Code"), -1);
    EXPECT_EQ(SceneState.modal_count, 0);

    Eval("_setlink('door', 4) _startlink(false, '')");
    // A click acts on the link already hovered, not on the one below its own coordinates, so a
    // move must come first.
    EXPECT_FALSE(HandleLinkMessage(WM_LBUTTONDOWN, 0, At(315, 205)));  // nothing hovered yet
    HandleLinkMessage(WM_MOUSEMOVE, 0, At(290, 195));
    // Disabled input blocks the click even though the door is hovered, and the choice stays open
    // for the later one.
    SceneState.input_disabled = true;
    EXPECT_FALSE(HandleLinkMessage(WM_LBUTTONDOWN, 0, At(290, 195)));
    SceneState.input_disabled = false;
    EXPECT_FALSE(HandleLinkMessage(WM_RBUTTONDOWN, 0, At(290, 195)));  // no cancel in this choice
    EXPECT_TRUE(HandleLinkMessage(WM_LBUTTONDOWN, 0, At(290, 195)));
    EXPECT_EQ(GetVar("Code"), 4);
    // The door has no chosen animation, so nothing keeps the script waiting after the click.
    EXPECT_EQ(SceneState.modal_count, 0);
    EXPECT_FALSE(HandleLinkMessage(WM_LBUTTONDOWN, 0, At(290, 195)));  // the choice is over
}

// A main window that hands its messages to the links, as the scene process does.
class LinkWindow {
public:
    // The window system has to be up before the class is registered, and the class before the
    // window is created. The window procedure passes every message to the links and ignores their
    // answer, returning 0.
    LinkWindow()
    {
        namespace win = rothmel::win;
        win::InitWindowSystem(win::backend_kind_t::headless);
        win::RegisterClass({"LinkTestMain", [](HWND, UINT message, WPARAM w, LPARAM l) -> LRESULT {
                                HandleLinkMessage(message, w, l);
                                return 0;
                            }, 0});
        mainWindow = win::CreateWindowEx(0, "LinkTestMain", u"", windowedStyle, 0, 0, 1280, 720, nullptr);
        win::SetHeadlessForeground(mainWindow);
        win::SetCursorPos(5, 5);
    }
    ~LinkWindow()
    {
        // A LinkWindow is a local of the test, so this runs before the fixture's TearDown.
        // Clearing mainWindow keeps later tests from using a handle that is gone.
        rothmel::win::ShutdownWindowSystem();
        mainWindow = nullptr;
    }
};

// Where a draw of the lantern at its position would have put it.
void DrawnAt(CSprite* sprite)
{
    // These tests draw nothing, so the rectangle that the pointer is tested against is set by
    // hand. For 400, 300 it spans 390 to 410 across and 280 to 310 down.
    const auto x = static_cast<std::int32_t>(sprite->x);
    const auto y = static_cast<std::int32_t>(sprite->y);
    sprite->bounds = RECT{x - 10, y - 20, x + 10, y + 10};
}

// The keys and the pad reach a link: the cursor moves to it and the hover follows at once,
// without a mouse move from the window system; Enter or pad button 0 chooses it.
TEST_F(SceneLinksTest, KeysAndThePadMoveTheCursorOntoALinkAndChooseIt)
{
    const LinkWindow window;
    DIApplication input;
    input.repeat_delay = 0.5;
    input.repeat_interval = 0.05;
    // The global points at a local object, so it is set back to null before the test returns.
    diApplication = &input;
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keys");
        // The first round leaves the cursor on the lantern; moving it away makes the pad reach the
        // link by itself.
        rothmel::win::SetCursorPos(5, 5);
        CSprite* lantern = Lantern(u"lamp");
        lantern->x = 400.0f;
        lantern->y = 300.0f;
        DrawnAt(lantern);
        Eval("_setlink('lamp', 7, 'idle', 'hover', 'chosen') _startlink(false, '')");
        if (pad) {
            // The stick is held fully right for one frame of 1/60 s and then let go, well within
            // the repeat delay of 0.5 s. It plays the part of the Right key, 0x27.
            input.pad.stick_x = input.axis_max;
            SendPadKeysToLinks(1.0 / 60);
            input.pad.stick_x = 0;
        } else {
            HandleLinkMessage(WM_KEYDOWN, 0x27, 1);
        }
        EXPECT_EQ(SceneLinks().hovered, 0);
        EXPECT_EQ(lantern->animationName, "hover");
        if (pad) {
            // DirectInput marks a pressed button by the high bit, 0x80. Button 0 stands beside
            // Enter, 0x0D, as the way to choose.
            input.pad.state.rgbButtons[0] = 0x80;
            SendPadKeysToLinks(1.0 / 60);
            input.pad.state.rgbButtons[0] = 0;
        } else {
            HandleLinkMessage(WM_KEYDOWN, 0x0D, 1);
        }
        EXPECT_EQ(GetVar("Code"), 7);
        // The next round creates lamp anew. The chosen animation was never played to its end, so
        // its hold on the count has to be removed by hand as well.
        SceneList().clear();
        SceneState.modal_count = 0;
    }
    diApplication = nullptr;
}

// A sprite drawn wholly above its anchor (a lantern hanging from its point): the keys put the
// cursor on the middle of its picture, where the hover finds it.
TEST_F(SceneLinksTest, KeysReachALinkDrawnAboveItsAnchor)
{
    const LinkWindow window;
    CSprite* lantern = Lantern(u"lamp");
    lantern->x = 400.0f;
    lantern->y = 300.0f;
    // The anchor at y 300 lies on the bottom edge, which a RECT does not include, so a cursor
    // placed on the anchor would miss. The middle is 400, 276.
    lantern->bounds = RECT{384, 252, 416, 300};
    Eval("_setlink('lamp', 5, 'idle', 'hover', 'chosen') _startlink(false, '')");
    HandleLinkMessage(WM_KEYDOWN, 0x27, 1);
    EXPECT_EQ(SceneLinks().hovered, 0);
    HandleLinkMessage(WM_KEYDOWN, 0x0D, 1);
    EXPECT_EQ(GetVar("Code"), 5);
}

// A link that an effect page moves under the still cursor is hovered as it arrives, and the
// page marks the sprite as moving, so a pad player's cursor goes to where it is going.
TEST_F(SceneLinksTest, ALinkMovingUnderTheCursorIsHoveredAsItArrives)
{
    const LinkWindow window;
    CSprite* lantern = Lantern(u"lamp");
    DrawnAt(lantern);
    Eval("_setlink('lamp', 3, 'idle', 'hover') _startlink(false, '')");
    // The point is in client coordinates, while SetCursorPos takes screen coordinates, hence the
    // conversion.
    POINT cursor{300, 200};
    rothmel::win::ClientToScreen(mainWindow, cursor);
    rothmel::win::SetCursorPos(cursor.x, cursor.y);
    // The distances are fractions of the logical screen: 300 / 1280 of its width and 200 / 720 of
    // its height bring the lantern to the cursor within 1000 ms.
    Eval("_effect(3, 300 / 1280, 200 / 720, 0, 0, 0, 0, nil, 1, 1000) _effect(0, 0, 0, 0, 0, 0, 0, 'lamp', 1000, 1000)");
    EXPECT_TRUE(lantern->moving);
    // Frames of a second: each moves the sprite and draws it where it is.
    for (int frame = 1; frame <= 61; ++frame) {
        // The step comes before the new bounds, so each step sees the rectangle of the frame
        // before. The 61st frame lets the hover meet the place reached after 60. At frame 30 the
        // lantern is near 150, 100, too far from 300, 200 to be hit.
        StepSceneEntries(1.0 / 60);
        DrawnAt(lantern);
        if (frame == 30) {
            EXPECT_EQ(SceneLinks().hovered, -1) << "halfway, still away from the cursor";
        }
    }
    EXPECT_EQ(SceneLinks().hovered, 0);
    EXPECT_EQ(lantern->animationName, "hover");
}

// One row of the arrow table: the key code, the cursor's place, whether a link is hovered already,
// and the expected point. An empty target means that the cursor stays where it is.
struct ArrowCase {
    std::uint32_t key;
    std::pair<std::int32_t, std::int32_t> start;
    bool hovered;
    std::optional<std::pair<std::int32_t, std::int32_t>> target;
};

TEST(LinkArrows, TheKeyPicksTheBestPointOnItsSide)
{
    // Sideways distance weighs far more than distance along the key's direction: for Right, the 50
    // of the second point counts squared, 2500 of its 2561, so the farther 100, 0 wins. Where no
    // point lies on the key's side the plain nearest is taken: 60, 50 is about 78 away from the
    // origin, against 100.
    const std::vector<std::pair<std::int32_t, std::int32_t>> points = {{100, 0}, {60, 50}};
    const ArrowCase cases[] = {
        {0x27, {0, 0}, false, std::make_pair(100, 0)},   // Right: about 100 against 2561
        {0x28, {0, 0}, false, std::make_pair(60, 50)},   // Down: only one lies below
        {0x25, {0, 0}, false, std::make_pair(60, 50)},   // Left: none there, the nearest
        {0x25, {0, 0}, true, std::nullopt},              // ... but not while one is hovered
        {0x26, {100, 0}, false, std::make_pair(100, 0)}, // Up from a point: itself is nearest
        {0x41, {0, 0}, false, std::nullopt},
    };
    for (const ArrowCase& c : cases)
        EXPECT_EQ(ArrowTarget(points, c.start, c.key, c.hovered), c.target) << c.key;
    // With no points at all there is nothing to fall back on, so the answer is empty for an arrow
    // key too.
    EXPECT_EQ(ArrowTarget({}, {0, 0}, 0x27, false), std::nullopt);
}

}  // namespace
