// The battle driver over a core with a played presentation, one fake input record a frame: the
// direction keys step the player and count the turn, the driver waits while the presentation
// plays, presses made meanwhile are replayed only while fresh, boxes clear them, and the end
// checks send the win or end the driver.
#include "battle/support/battle_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/targeting/range_table.h"
#include "battle/targeting/range_fixture.h"
#include "input/input_devices.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"
#include "dungeon/floor.h"
#include "dungeon/floor_overlays.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/driver.h"
#include "framework/input_info.h"
#include "framework/layer3d.h"
#include "framework/node_families.h"
#include "platform/clock.h"
#include "battle/unit/skill_use.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "presentation/hud/message_boxes.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/hud/radar.h"
#include "presentation/interface/cockpit.h"
#include "script/host/script_variables.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"
#include "zentlib/store/dungeon_record.h"
#include "battle/battle_floor.h"
#include "framework/input_bindings.h"
#include "presentation/interface/speak.h"
#include "tests/battle/text/battle_text_fixture.h"

namespace rothmel::battle::test {
namespace {

// The key constants are Windows virtual-key codes and index the key arrays of the input device
// directly; a digit key's code equals its character.
constexpr std::uint32_t kDriverEnter = 0x0D;
constexpr std::uint32_t kDriverShift = 0xA0;
constexpr std::uint32_t kDriverTab = 0x09;
constexpr std::uint32_t kDriverEscape = 0x1B;
constexpr std::uint32_t kDriverEnd = 0x23;
constexpr std::uint32_t kDriverInsert = 0x2D;
constexpr std::uint32_t kDriverDelete = 0x2E;
constexpr std::uint32_t kDriverDigitTwo = '2';
constexpr std::uint32_t kDriverDigitFive = '5';
// Directions count clockwise in eighths of a turn from north at 0, with z growing southward. Even
// numbers are straight and odd ones diagonal.
constexpr std::int32_t kEast = 2;
constexpr std::int32_t kNorth = 0;
constexpr std::int32_t kNorthEast = 1;
constexpr std::int32_t kSouth = 4;
constexpr std::int32_t kSouthWest = 5;
constexpr std::int32_t kWest = 6;
// Bounds drain(): 200 passes of 0.125 seconds cover 25 seconds of presentation, while one turn of
// 0.5 seconds needs about four passes.
constexpr int kDrainPasses = 200;
constexpr double kTurnSeconds = 0.5;
constexpr double kDrainStep = 0.125;

// Drives a battle driver by hand, one input record a frame. keys() and direction() set what is
// held, step() hands it to the driver, and drain() lets the presentation play out without giving
// the driver a step. What is held stays held until it is set again, so a test has to let go of a
// key itself.
class BattleDriver : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The driver reads keys and buttons through this global, so it points at the fixture's own
        // device for the length of a test.
        diApplication = devices_.get();
        default_key_bindings(bindings_);
        lay_two_rooms();
        player_ = make_player({2, 2});
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{12, 5});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        driver_ = start_battle_driver(system_, *core_, *facade_);
        driver_->bindings = &bindings_;
        // Replaces the turn count with a bare increment, so system_.turn.counted tells exactly how
        // many turns a test has spent.
        driver_->hooks.count_turn.set([this](system_t&) { ++system_.turn.counted; });
        // Runs just the player's part of a turn. No enemy acts in between, which keeps positions
        // and counts down to the player's input alone.
        driver_->hooks.advance_turn.set([](system_t&, act::order_list_t& orders, const player_part_t& part) {
            if (part)
                part(orders);
        });
        // Each turn's presentation plays a while.
        driver_->play = [this](const act::order_list_t&) {
            // The orders themselves are ignored. A plain wait of half a second keeps the container
            // busy, which is all the driver needs to see a turn as playing.
            facade_->get_container()->push(facade_->wait_time(kTurnSeconds));
        };
    }
    void TearDown() override
    {
        // Goes down in the reverse order of the setup: the driver works on the facade and the
        // core, so it has to go before them.
        driver_.reset();
        facade_.reset();
        implement_.reset();
        core_.reset();
        diApplication = nullptr;
        unit_fixture::TearDown();
    }

    // Keys down in the previous and in this frame, and the direction the input layer reads.
    void keys(std::initializer_list<std::uint32_t> before, std::initializer_list<std::uint32_t> now)
    {
        // Both frames are cleared first, so each call states the whole keyboard. A key listed in
        // the second list alone is a press, in both it is held, in the first alone it is let go.
        std::fill(std::begin(devices_->prev_keys), std::end(devices_->prev_keys), 0);
        std::fill(std::begin(devices_->keys), std::end(devices_->keys), 0);
        for (const std::uint32_t k : before)
            devices_->prev_keys[k] = 0x80;
        for (const std::uint32_t k : now)
            devices_->keys[k] = 0x80;
    }
    // A held direction, or (-1) the keys up: the input layer keeps the last direction then.
    void direction(std::int32_t dir8)
    {
        // With -1 the old dir8 stays in the record and event and source alone say that nothing is
        // held. Code that looked at dir8 by itself would go on walking.
        if (dir8 >= 0)
            input_.combined.dir8 = dir8;
        input_.combined.event = dir8 < 0 ? 0 : 2;
        input_.combined.source = dir8 < 0 ? -1 : 1;
    }
    // One step of the driver; answers whether the input was left for others.
    bool step(double delta = 0.0)
    {
        core::frame_t frame;
        frame.delta = delta;
        // Every condition for taking input is met. A test that wants the battle not on top has to
        // build its own frame record.
        frame.active = frame.on_top = frame.running = frame.input_enabled = true;
        frame.input = &input_;
        driver_->input(frame);
        // The driver clears input_enabled when it uses the frame's input, so false means that a
        // command was taken.
        return frame.input_enabled;
    }
    bool playing()
    {
        // Either container can hold up the driver, so both engines have to be empty before the
        // presentation counts as played out.
        return !facade_->get_container()->engine->is_empty() || !facade_->get_front_container()->engine->is_empty();
    }
    void drain()
    {
        // Advances the core alone. The driver gets no input here, so control does not come back
        // until the next step() after a drain.
        for (int i = 0; i < kDrainPasses && playing(); ++i) {
            core::frame_t record;
            record.running = record.advancing = true;
            record.delta = record.elapsed = kDrainStep;
            core_->advancers.advance_all(record);
        }
        EXPECT_FALSE(playing()) << "the presentation never played out";
    }
    // A step with nothing held, so that the driver takes control.
    void settle()
    {
        // Mouse buttons are left as they are, and the closing step is a real one: anything
        // buffered or queued for the player is carried out in it.
        keys({}, {});
        direction(-1);
        drain();
        step();
    }

    std::unique_ptr<DIApplication> devices_ = std::make_unique<DIApplication>();
    input_info::input_inf_t input_;
    key_bindings bindings_;
    std::shared_ptr<unit::player_unit_t> player_;
    // Declared before core_, which is built on its address, so that the layer is destroyed after
    // the core.
    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
    std::shared_ptr<main_t> driver_;
};

TEST_F(BattleDriver, TheRightKeyMovesThePlayerOneCellEastAndCountsOneTurn)
{
    settle();
    ASSERT_TRUE(driver_->in_control);
    direction(kEast);
    EXPECT_FALSE(step()) << "the command takes the frame's input";
    EXPECT_EQ(3, player_->position().x);
    EXPECT_EQ(2, player_->position().z);
    EXPECT_EQ(kEast, player_->dir);
    EXPECT_EQ(1u, system_.turn.counted);
    EXPECT_FALSE(driver_->in_control) << "the step's presentation plays";
    // East is still held in this step, so the player would go on to x = 4 if the driver took input
    // while a turn plays.
    step();
    EXPECT_EQ(3, player_->position().x) << "no second step while it plays";
    settle();
    EXPECT_TRUE(driver_->in_control) << "accepted again once the presentation played out";
    // The turn counted by the step has to be acknowledged by the time control is back.
    EXPECT_TRUE(system_.current_turn_pair() == system_.acknowledged_turn);
    EXPECT_EQ(3, player_->position().x) << "the key is up: the player stands";
}

TEST_F(BattleDriver, WhileTheDiagonalKeyIsHeldOnlyDiagonalStepsAreTaken)
{
    settle();
    keys({kDriverShift}, {kDriverShift});
    direction(kNorth);
    step();
    // A refused direction must cost nothing: the cell and the turn count both stay as they were.
    EXPECT_EQ(2, player_->position().z) << "north refused";
    EXPECT_EQ(0u, system_.turn.counted);
    direction(kNorthEast);
    step();
    // North-east adds 1 to x and takes 1 from z: (2, 2) becomes (3, 1).
    EXPECT_EQ(3, player_->position().x);
    EXPECT_EQ(1, player_->position().z);
}

TEST_F(BattleDriver, ADirectionHeldWhereNoStepGoesIsLoggedOnceUntilLetGo)
{
    settle();
    keys({kDriverShift}, {kDriverShift});
    testing::internal::CaptureStderr();
    direction(kNorth);
    // Five frames of a held key that goes nowhere give one line. The step with the direction let
    // go rearms the message, so the second press gives the second line.
    for (int frame = 0; frame < 5; ++frame)
        step();
    direction(-1);
    step();
    direction(kNorth);
    step();
    const std::string log = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    // Searching on from one past the last hit counts each occurrence once.
    for (std::size_t at = log.find("cannot step toward 0"); at != std::string::npos;
         at = log.find("cannot step toward 0", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << "one line for the held key, one for the key pressed again\n" << log;
    EXPECT_EQ(0u, system_.turn.counted);
}

// A press of the facing key turns the player toward an enemy its basic attack reaches: the first
// clockwise after its facing, the facing itself last.
struct facing_press_case_t {
    std::vector<std::int32_t> enemies;
    std::int32_t facing;
    std::int32_t turned;
};

// The basic attack reaches the cell in front of the hero.
class BattleDriverWithReach : public BattleDriver {
protected:
    void SetUp() override
    {
        BattleDriver::SetUp();
        folder_.write("btRange", range_document_bytes(R"({
            "570425377": {"1": [0, [0, -1], [1, -1]]},
            "570425585": {"1": [0, [0, -1], [1, -1]]}})"));
        // Drops the range table already loaded, so that the next lookup reads the document just
        // written. TearDown() does the same, so the test's reach does not stay behind in the
        // loaded table.
        logic::unload_range_table();
    }
    void TearDown() override
    {
        logic::unload_range_table();
        BattleDriver::TearDown();
    }
};

class BattleDriverFacingPress : public BattleDriverWithReach, public ::testing::WithParamInterface<facing_press_case_t> {
protected:
    void place_enemies()
    {
        // The offsets are indexed by direction: entry 1 is (1, -1), so an enemy placed north-east
        // of the hero at (2, 2) stands on (3, 1).
        constexpr std::int32_t dx[] = {0, 1, 1, 1, 0, -1, -1, -1};
        constexpr std::int32_t dz[] = {-1, -1, 0, 1, 1, 1, 0, -1};
        for (const std::int32_t d : GetParam().enemies)
            make_enemy(kGoblin, 1, 0x0100, {2 + dx[d], 2 + dz[d]});
    }
};

TEST_P(BattleDriverFacingPress, APressTurnsTowardTheFirstEnemyClockwiseWithoutATurn)
{
    place_enemies();
    player_->dir = GetParam().facing;
    settle();
    keys({}, {kDriverTab});
    step();
    EXPECT_EQ(GetParam().turned, player_->dir);
    // Neither holding the key on nor letting it go may turn the player a second time. A repeated
    // search would start from the new facing and could move on to another enemy.
    keys({kDriverTab}, {kDriverTab});
    step();
    keys({kDriverTab}, {});
    step();
    EXPECT_EQ(GetParam().turned, player_->dir) << "once a press";
    EXPECT_EQ(0u, system_.turn.counted);
}

// In the second row the player faces east (2) with enemies at 0 and 4: the search goes 3, 4 and
// stops there. In the third it faces north with enemies at 0 and 6, and 6 wins because the facing
// itself is tried last.
INSTANTIATE_TEST_SUITE_P(Around, BattleDriverFacingPress,
                         ::testing::Values(facing_press_case_t{{kEast}, kNorth, kEast},
                                           facing_press_case_t{{kNorth, 4}, kEast, 4},
                                           facing_press_case_t{{kNorth, 6}, kNorth, 6},
                                           facing_press_case_t{{}, kNorth, kNorth}));

TEST_F(BattleDriverWithReach, HeldOnAfterItsPressTheFacingKeyLetsTheDirectionKeysTurnThePlayerAway)
{
    make_enemy(kGoblin, 1, 0x0100, {3, 2});
    player_->dir = kNorth;
    settle();
    keys({}, {kDriverTab});
    step();
    EXPECT_EQ(kEast, player_->dir) << "toward the enemy";
    keys({kDriverTab}, {kDriverTab});
    // The enemy still stands to the east, so facing west (6) shows that the press does its search
    // once and then leaves the facing to the direction keys.
    direction(6);
    step();
    EXPECT_EQ(6, player_->dir);
    keys({kDriverTab}, {});
    direction(-1);
    step();
    EXPECT_EQ(6, player_->dir) << "the turn made with the key held stays";
    EXPECT_EQ(0u, system_.turn.counted);
}

TEST_F(BattleDriver, WhileTheFacingKeyIsHeldTheDirectionTurnsThePlayerWithoutATurn)
{
    settle();
    // The key is down in both frames, so this is a hold without a press: no enemy is searched for,
    // and the direction alone sets the facing.
    keys({kDriverTab}, {kDriverTab});
    direction(kNorth);
    player_->dir = kEast;
    step();
    EXPECT_EQ(kNorth, player_->dir);
    EXPECT_EQ(2, player_->position().z);
    EXPECT_EQ(0u, system_.turn.counted);
}

// A confirm press made while the step played, replayed when the driver is ready.
struct replay_case_t {
    double age;
    bool replayed;
};

class BattleDriverReplay : public BattleDriver, public ::testing::WithParamInterface<replay_case_t> {};

TEST_P(BattleDriverReplay, APressMadeWhileBusyIsReplayedOnlyWhileFresh)
{
    settle();
    direction(kEast);
    step();
    direction(-1);
    keys({}, {kDriverEnter});
    step();
    ASSERT_TRUE(driver_->buf_confirm.press.pressed) << "kept while busy";
    // Sets the press back in time instead of waiting, so its age when control returns is the
    // case's age plus the short time the test itself takes.
    driver_->buf_confirm.time = GetElapsedSeconds() - GetParam().age;
    // Enter is up before control returns, so a strike can come from the buffer alone.
    keys({}, {});
    drain();
    step();
    // The step east is the first turn and a replayed attack the second. A stale press leaves the
    // count at 1 and no last action.
    EXPECT_EQ(GetParam().replayed ? 2u : 1u, system_.turn.counted);
    EXPECT_EQ(GetParam().replayed ? kLastAttack : kLastNone, driver_->last_action);
    EXPECT_FALSE(driver_->buf_confirm.press.pressed) << "a replay empties the buffer";
}

INSTANTIATE_TEST_SUITE_P(Ages, BattleDriverReplay,
                         ::testing::Values(replay_case_t{0.25, true}, replay_case_t{0.35, false}));

// A direction tapped and let go while the step played, before the driver could read it held.
class BattleDriverTap : public BattleDriver, public ::testing::WithParamInterface<replay_case_t> {};

TEST_P(BattleDriverTap, ADirectionTappedWhileBusyStepsOnceOnlyWhileFresh)
{
    settle();
    direction(kEast);
    step();
    // The direction held for the first step has to be seen let go, or the driver could not tell
    // the next one from the same key held on.
    direction(-1);
    step();
    direction(kEast);
    step();
    direction(-1);
    step();
    ASSERT_EQ(kEast, driver_->buf_step.direction) << "kept while busy";
    driver_->buf_step.time = GetElapsedSeconds() - GetParam().age;
    drain();
    step();
    // The first step ends on x = 3; a fresh tap adds one more cell and a stale one adds nothing.
    const std::int32_t expected_x = GetParam().replayed ? 4 : 3;
    EXPECT_EQ(expected_x, player_->position().x);
    EXPECT_EQ(GetParam().replayed ? 2u : 1u, system_.turn.counted);
    settle();
    // A second settle gives the driver another chance to take the tap again. The buffer must have
    // been emptied for the player to stay where it is.
    settle();
    EXPECT_EQ(expected_x, player_->position().x) << "a tap steps once";
}

INSTANTIATE_TEST_SUITE_P(Ages, BattleDriverTap,
                         ::testing::Values(replay_case_t{0.25, true}, replay_case_t{0.35, false}));

// A left click on a floor cell made while the step played and let go before control came back.
// The pointer rests in the middle of the window, under a camera looking straight down on the
// cell it is to point at, so the driver's own cursor finds that cell.
class BattleDriverClick : public BattleDriver, public ::testing::WithParamInterface<replay_case_t> {
protected:
    void SetUp() override
    {
        BattleDriver::SetUp();
        // The camera snapshot is global and point_at() overwrites it, so it is kept here and put
        // back in TearDown().
        saved_camera_ = camera_snapshot;
    }
    void TearDown() override
    {
        camera_snapshot = saved_camera_;
        BattleDriver::TearDown();
    }
    // The left button in the previous frame and now, with the pointer over a cell (no cell: a
    // window the view cannot be unprojected in).
    void left_button(bool before, bool now, stratum::horizontal_t cell)
    {
        devices_->prev_mouse.buttons[0] = before ? 0x80 : 0;
        devices_->mouse.buttons[0] = now ? 0x80 : 0;
        // The pointer is placed before the step, so the driver sees the button and the cell under
        // it in one frame.
        point_at(cell);
        step();
    }
    // The pointer at a point of the window's middle row, over a cell the camera looks down on
    // from above that point.
    void point_at(stratum::horizontal_t cell, float screen_x = 640.0f)
    {
        constexpr float kCell = 5.0f;
        const float width = static_cast<float>(system_.floor()->width());
        const float height = static_cast<float>(system_.floor()->height());
        // Turns a cell into world coordinates with the floor's middle as origin. On a floor of 12
        // by 5, cell (3, 2) gives x = (3 - 6) * 5 = -15 and z = (4 - 2 - 2.5) * 5 = -2.5. Rows
        // count down while z counts up, hence the flip.
        const float x = (static_cast<float>(cell.x) - width * 0.5f) * kCell;
        const float z = ((height - 1.0f) - static_cast<float>(cell.z) - height * 0.5f) * kCell;
        camera_view_t& view = camera_snapshot.view;
        // A viewport of no width cannot be unprojected, and that is how a test says that the
        // pointer is over no cell.
        view.viewport = {0, 0, cell.x == kNoCursorCell ? 0u : 1280u, 720, 0.0f, 1.0f};
        const D3DXVECTOR3 eye{x, 100.0f, z};
        const D3DXVECTOR3 at{x, 0.0f, z};
        // The camera looks along -y, so y cannot serve as its up direction: it would be parallel
        // to the view and leave the matrix undefined. With +z up, right on the screen is +x in the
        // world.
        const D3DXVECTOR3 up{0.0f, 0.0f, 1.0f};
        D3DXMATRIX look;
        D3DXMATRIX projection;
        D3DXMatrixLookAtLH(&look, &eye, &at, &up);
        // The eye is 100 units above the floor, so one pixel covers about 0.117 units there. A
        // pointer 15 pixels off the middle is under 1.8 units away, still inside a cell that
        // reaches 2.5 units each way.
        D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 1280.0f / 720.0f, 1.0f, 1000.0f);
        D3DXMatrixMultiply(&view.view_projection, &look, &projection);
        input_.cursor.value = {D3DXVECTOR2{screen_x, 360.0f}, true};
        input_.cursor.updated_at = input_.cursor.generation;
        // The pointer rested there before this frame.
        driver_input_t rested;
        rested.devices = &input_;
        driver_->update_field_cursor(rested);
    }
    camera_snapshot_t saved_camera_;
};

TEST_P(BattleDriverClick, AClickMadeWhileBusyTurnsTowardItsCellAndStrikesOnlyWhileFresh)
{
    settle();
    direction(kEast);
    step();
    direction(-1);
    // Press and release both fall into the time the step plays. The driver can act on them later
    // just through what it has kept.
    left_button(false, true, {3, 3});
    left_button(true, false, {3, 3});
    ASSERT_NE(-1, driver_->buf_click.cell) << "kept while busy";
    driver_->buf_click.time = GetElapsedSeconds() - GetParam().age;
    drain();
    step();
    EXPECT_EQ(3, player_->position().x) << "a strike, not a step";
    EXPECT_EQ(2, player_->position().z);
    // The player stands on (3, 2) and the click was on (3, 3), so a fresh click turns it south. A
    // stale one leaves it facing east.
    EXPECT_EQ(GetParam().replayed ? kSouth : kEast, player_->dir) << "turned toward the clicked cell";
    EXPECT_EQ(GetParam().replayed ? 2u : 1u, system_.turn.counted);
    EXPECT_EQ(GetParam().replayed ? kLastAttack : kLastNone, driver_->last_action);
    EXPECT_EQ(-1, driver_->buf_click.cell) << "taken once";
    settle();
    settle();
    EXPECT_EQ(GetParam().replayed ? 2u : 1u, system_.turn.counted) << "a click strikes once";
    EXPECT_EQ(2, player_->position().z);
}

INSTANTIATE_TEST_SUITE_P(Ages, BattleDriverClick,
                         ::testing::Values(replay_case_t{0.25, true}, replay_case_t{0.35, false}));

// The way to the clicked cell is taken from the middle of the player's cell (the player stands
// on (3, 2) after its step east).
struct click_way_case_t {
    stratum::horizontal_t cell;
    std::int32_t facing;
};

TEST_F(BattleDriverClick, TheStrikeFacesTheClickedCellFromThePlayersMiddle)
{
    // Offsets from (3, 2): (3, 0) is (0, -2), north; (5, 0) is (2, -2), north-east; (1, 4) is (-2,
    // 2), south-west; (1, 2) is (-2, 0), west.
    for (const click_way_case_t c : {click_way_case_t{{3, 0}, kNorth}, click_way_case_t{{5, 0}, kNorthEast},
                                     click_way_case_t{{1, 4}, kSouthWest}, click_way_case_t{{1, 2}, kWest}}) {
        // Packs the cell into one number for the failure message: (1, 4) shows as 104.
        SCOPED_TRACE(c.cell.x * 100 + c.cell.z);
        // Each round walks one cell east, so the player is put back first and every click is
        // judged from (3, 2).
        player_->move_to({2, 2});
        player_->dir = kEast;
        settle();
        direction(kEast);
        step();
        direction(-1);
        left_button(false, true, c.cell);
        left_button(true, false, c.cell);
        drain();
        step();
        EXPECT_EQ(c.facing, player_->dir);
        EXPECT_EQ(kLastAttack, driver_->last_action);
        // One frame with the button up in both records, so that the release does not carry over
        // into the next round.
        left_button(false, false, c.cell);
    }
}

// The pointer gone off the field by the time control comes back: the kept click strikes only
// while the facing key is held.
TEST_F(BattleDriverClick, OffTheFieldTheKeptClickStrikesOnlyWithTheFacingKeyHeld)
{
    for (const bool facing : {false, true}) {
        SCOPED_TRACE(facing);
        player_->move_to({2, 2});
        player_->dir = kEast;
        settle();
        // Both rounds share one battle, so the turns are counted from here and not from zero.
        const std::uint32_t before = system_.turn.counted;
        direction(kEast);
        step();
        direction(-1);
        left_button(false, true, {3, 3});
        left_button(true, false, {3, 3});
        drain();
        if (facing)
            keys({kDriverTab}, {kDriverTab});
        // This is the step that brings control back, and it does so with no cell under the
        // pointer.
        left_button(false, false, {kNoCursorCell, 0});
        EXPECT_EQ(facing ? before + 2 : before + 1, system_.turn.counted);
        // The facing comes from the cell kept with the click, (3, 3), since the pointer itself no
        // longer gives one.
        EXPECT_EQ(facing ? kSouth : kEast, player_->dir);
        EXPECT_EQ(-1, driver_->buf_click.cell) << "taken either way";
        keys({}, {});
    }
}

TEST_F(BattleDriverClick, TheButtonHeldOnAfterAStrikeStrikesAgainOnceControlComesBack)
{
    settle();
    direction(kEast);
    step();
    direction(-1);
    left_button(false, true, {3, 3});
    left_button(true, false, {3, 3});
    drain();
    left_button(false, false, {3, 3});
    ASSERT_EQ(2u, system_.turn.counted) << "the kept click struck";
    // The kept strike is playing now. This press is made while busy, and the button is then not
    // let go.
    left_button(false, true, {3, 3});
    left_button(true, true, {3, 3});
    drain();
    // Down in both frames, so there is no new press here: the strike follows from the button still
    // being held when control returns.
    left_button(true, true, {3, 3});
    EXPECT_EQ(3u, system_.turn.counted) << "held on, it strikes again";
    EXPECT_EQ(3, player_->position().x);
    EXPECT_EQ(2, player_->position().z);
    left_button(true, false, {3, 3});
    drain();
    left_button(false, false, {3, 3});
    drain();
    // Two idle frames after the release show that neither the hold nor a kept click is left over.
    left_button(false, false, {3, 3});
    EXPECT_EQ(3u, system_.turn.counted) << "let go, nothing more";
}

TEST_F(BattleDriverClick, APressOnTheFieldWhileInControlStepsTowardThePointer)
{
    settle();
    // In control a click on a neighbouring cell walks there: (2, 2) to (2, 3). The clicks that
    // strike in the tests above were made while a turn was playing.
    left_button(false, true, {2, 3});
    EXPECT_EQ(2, player_->position().x);
    EXPECT_EQ(3, player_->position().z) << "a step, not a strike";
    EXPECT_EQ(kLastStep, driver_->last_action);
    EXPECT_EQ(-1, driver_->buf_click.cell) << "the step took the click";
}

TEST_F(BattleDriverClick, AClickOffTheFloorOrAnOpenBoxKeepsNothing)
{
    settle();
    direction(kEast);
    step();
    direction(-1);
    left_button(false, true, {kNoCursorCell, 2});
    EXPECT_EQ(-1, driver_->buf_click.cell) << "no cell under the pointer";
    left_button(true, false, {3, 3});
    // This pointer does give a cell, but x = 40 lies beyond the floor, so it has to be dropped
    // just like a pointer over nothing.
    left_button(false, true, {40, 3});
    EXPECT_EQ(-1, driver_->buf_click.cell) << "past the floor's edge";
    left_button(true, false, {3, 3});
    left_button(false, true, {3, 3});
    ASSERT_NE(-1, driver_->buf_click.cell);
    auto box = std::make_shared<int>(0);
    // The driver counts a box as open while its pointer is alive, so a plain shared int is enough
    // to stand for one.
    driver_->message_boxes.push_back(box);
    left_button(true, false, {3, 3});
    EXPECT_EQ(-1, driver_->buf_click.cell) << "a box clears it";
}

// The hover markers: moving the pointer over the field turns the player toward the hovered cell,
// without spending a turn; a pointer at rest turns nobody, however the camera moves beneath it.
TEST_F(BattleDriverClick, ThePointerMovedOverTheFieldTurnsThePlayerTowardTheHoveredCellAndAtRestNobody)
{
    settle();
    player_->dir = kNorth;
    point_at({3, 2});
    step();
    EXPECT_EQ(kNorth, player_->dir) << "a pointer first seen is only noted";
    EXPECT_EQ(3, driver_->hover.marker_kind) << "the way toward the hovered cell is marked";
    EXPECT_EQ(2u, driver_->hover.cell_markers.size());
    // The pointer stays at screen x 640 and just the camera moves. Another cell lies beneath it,
    // and the player still must not turn.
    point_at({2, 3});
    step();
    EXPECT_EQ(kNorth, player_->dir) << "the camera moved, not the pointer";
    // Five pixels to the right are a real movement, while the pointer is still over (2, 3).
    point_at({2, 3}, 645.0f);
    step();
    EXPECT_EQ(kSouth, player_->dir) << "the pointer moved: toward the hovered cell";
    drain();
    // 650 differs from 645, so the pointer has moved again. The way from (2, 2) to (1, 1) is (-1,
    // -1), direction 7.
    point_at({1, 1}, 650.0f);
    step();
    EXPECT_EQ(7, player_->dir) << "north-west";
    EXPECT_EQ(0u, system_.turn.counted) << "turning spends no turn";
    EXPECT_EQ(kLastNone, driver_->last_action);
}

// Where the pointer lies decides the markers: the player's own cell has no way (a plain marker),
// off the field or while a turn plays there are none.
TEST_F(BattleDriverClick, TheHoverMarkersFollowThePointerAndControl)
{
    settle();
    point_at({2, 2});
    step();
    // Marker kinds as the tests see them: 0 for none, 2 for the player's own cell and 3 for a way
    // to another cell, with no, one and two cell markers.
    EXPECT_EQ(2, driver_->hover.marker_kind) << "on the player";
    EXPECT_EQ(1u, driver_->hover.cell_markers.size());
    point_at({kNoCursorCell, 0});
    step();
    EXPECT_EQ(0, driver_->hover.marker_kind) << "off the field";
    EXPECT_TRUE(driver_->hover.cell_markers.empty());
    point_at({3, 3});
    step();
    ASSERT_EQ(3, driver_->hover.marker_kind);
    // Starts a turn while a way is marked. The markers have to go although the pointer stays on
    // the field.
    direction(kEast);
    step();
    direction(-1);
    point_at({3, 3});
    step();
    EXPECT_FALSE(driver_->in_control);
    EXPECT_EQ(0, driver_->hover.marker_kind) << "while the step plays";
    EXPECT_TRUE(driver_->hover.cell_markers.empty());
}

// Within the player's own cell the pointer's way from its middle turns the player once the
// pointer moves there; with the diagonal key held only a diagonal way does.
TEST_F(BattleDriverClick, ThePointerMovedWithinThePlayersCellTurnsItThePointersWay)
{
    settle();
    player_->dir = kNorth;
    point_at({2, 2}, 640.0f);
    step();
    ASSERT_EQ(2, driver_->hover.marker_kind);
    EXPECT_EQ(kNorth, player_->dir);
    // 15 pixels right of the middle are about 1.8 world units, so the pointer is still on the
    // player's cell but clearly east of its centre.
    point_at({2, 2}, 655.0f);
    step();
    EXPECT_EQ(kEast, player_->dir) << "right of the middle";
    drain();
    keys({kDriverShift}, {kDriverShift});
    // The same distance to the left gives west, a straight direction, which is refused while the
    // diagonal key is held. The facing from before stays.
    point_at({2, 2}, 625.0f);
    step();
    EXPECT_EQ(kEast, player_->dir) << "west is no diagonal";
    keys({}, {});
    EXPECT_EQ(0u, system_.turn.counted);
}

// The quick-command keys (Insert, Delete) name actions of the skill table: the first is in the
// test's table, the second is not.
TEST_F(BattleDriver, AQuickKeyUsesItsActionAsThePlayersTurnAndOneMissingFromTheTableIsRefused)
{
    settle();
    // Delete names the action missing from the table. It spends no turn, keeps control and leaves
    // the input enabled, so the next press works at once.
    keys({}, {kDriverDelete});
    EXPECT_TRUE(step()) << "a refusal leaves the frame's input to others";
    EXPECT_EQ(0u, system_.turn.counted);
    EXPECT_TRUE(driver_->in_control);
    keys({kDriverDelete}, {kDriverInsert});
    step();
    EXPECT_EQ(1u, system_.turn.counted);
    EXPECT_EQ(kLastSkill, driver_->last_action);
    EXPECT_FALSE(driver_->in_control) << "its turn plays";
}

TEST_F(BattleDriver, AQuickKeyPressedWhileTheTurnPlaysIsUsedOnlyWhileFresh)
{
    for (const double age : {0.25, 0.35}) {
        SCOPED_TRACE(age);
        settle();
        // The rounds share one battle, and each starts with a step east, so the count is compared
        // with its value at the start of the round.
        const std::uint32_t before = system_.turn.counted;
        direction(kEast);
        step();
        direction(-1);
        keys({}, {kDriverInsert});
        step();
        ASSERT_EQ(kQuickSkill, driver_->buf_quick.command) << "kept while busy";
        driver_->buf_quick.time = GetElapsedSeconds() - age;
        // Insert is shown as let go, so what happens after the drain comes from the kept command
        // alone.
        keys({kDriverInsert}, {});
        drain();
        step();
        // The step east is one turn. At 0.25 seconds the kept command adds a second, at 0.35 it is
        // too old and is dropped.
        EXPECT_EQ(before + (age < 0.3 ? 2u : 1u), system_.turn.counted);
        EXPECT_EQ(0, driver_->buf_quick.command) << "a replay empties the buffer";
    }
}

TEST_F(BattleDriver, AnOpenBoxClearsBufferedPressesAndHoldsTheDriver)
{
    settle();
    // Both presses are stamped with the present moment, so their age cannot be what empties them:
    // the open box has to do it.
    driver_->buf_confirm = {GetElapsedSeconds(), {true, 0}};
    driver_->buf_step = {GetElapsedSeconds(), kEast};
    driver_->buffered_any = true;
    auto box = std::make_shared<int>(0);
    driver_->message_boxes.push_back(box);
    step();
    EXPECT_FALSE(driver_->buf_confirm.press.pressed);
    EXPECT_EQ(-1, driver_->buf_step.direction);
    EXPECT_FALSE(driver_->in_control);
    // Closing a box is nothing more than its last owner letting go. The driver notices the expired
    // pointer in its next step, and the cleared presses do not come back.
    box.reset();
    step();
    EXPECT_TRUE(driver_->in_control) << "a closed box no longer holds it";
    EXPECT_EQ(0u, system_.turn.counted);
}

TEST_F(BattleDriver, AFloorWithoutMarkedUnitsSendsTheWinAtTheFirstCheck)
{
    settle();
    // With the value 2 the check is made in the very next step, while 1 waits until control has
    // been away and come back. Either way it returns to 0 once made.
    system_.win_check = 2;
    step();
    EXPECT_EQ(0, system_.win_check);
    // The win event reaches the request list through the presentation, so it has to play out
    // first.
    drain();
    ASSERT_EQ(1u, implement_->adv_requests.size());
    EXPECT_EQ(u"win_event", implement_->adv_requests.front().text);
}

TEST_F(BattleDriver, AnArmedWinCheckWaitsForControlToComeBack)
{
    make_enemy(kGoblin, 1, 0x0100);
    settle();
    system_.win_check = 1;
    step();
    EXPECT_EQ(1, system_.win_check) << "control did not change";
    // Walks a copy of the unit map, because remove_unit() takes entries out of the original during
    // the loop.
    for (const auto& [serial, unit] : std::map(system_.units))
        if (unit::hostile_byte(unit->sides) != 0)
            system_.remove_unit(serial);
    // The last enemy is gone, yet the player has kept control all along, so the armed check still
    // has to wait.
    step();
    EXPECT_EQ(1, system_.win_check) << "still waiting for control to come back";
    // Any presentation takes control away; a plain wait does it without spending a turn. The
    // settle below then brings control back and triggers the check.
    facade_->get_container()->push(facade_->wait_time(1.0));
    step();
    EXPECT_FALSE(driver_->in_control);
    settle();
    EXPECT_EQ(0, system_.win_check);
    drain();
    EXPECT_EQ(1u, implement_->adv_requests.size());
}

TEST_F(BattleDriver, AQuickFinishDefeatEndsTheDriverInTheSameStepWithoutABox)
{
    settle();
    system_.finish_asap = true;
    system_.remove_unit(player_->serial);
    // The fixture's own pointer goes too, so that it does not keep the removed player alive while
    // the driver looks for the defeat.
    player_.reset();
    step();
    EXPECT_TRUE(driver_->ended);
    EXPECT_TRUE(driver_->message_boxes.empty());
}

TEST_F(BattleDriver, TheDefeatBoxAnsweredAfterTheDriverWentDoesNothing)
{
    settle();
    system_.remove_unit(player_->serial);
    player_.reset();
    step();
    ASSERT_FALSE(driver_->ended);
    ASSERT_EQ(1u, driver_->message_boxes.size());
    const std::weak_ptr<void> box = driver_->message_boxes.front();
    const std::weak_ptr<main_t> gone = driver_;
    // The driver has to be ended and released while its box is still open, which is the situation
    // under test.
    driver_->end_driver();
    driver_.reset();
    // Had the box or the presentation held a strong pointer to the driver, it would still be alive
    // here, and the late answer would prove nothing.
    ASSERT_TRUE(gone.expired());
    const std::shared_ptr<void> open = box.lock();
    ASSERT_TRUE(open);
    // The driver keeps its boxes as void pointers, so the caller has to know the real type: the
    // defeat box is a query box. Closing it runs its answer with no driver left.
    static_cast<Interface::query_msgbox_t*>(open.get())->suicide();
}

TEST_F(BattleDriver, ADecidedBattleEndsTheDriverOnceThePlayerHasControl)
{
    settle();
    // A result other than -1 marks the battle as decided. The driver ends in its next step because
    // it already has control.
    result_section().for_update().result = 4;
    step();
    EXPECT_TRUE(driver_->ended);
}

TEST_F(BattleDriver, HandedOverSkillsRunLowestPriorityFirstAndInArrivalOrderWhenEqual)
{
    std::vector<std::int32_t> used;
    driver_->hooks.player_action_turn.set([&](system_t&, act::order_list_t&, unit::player_unit_t&,
                                              unit::skill_use_t& use) { used.push_back(use.skill->id); });
    // The fourth value is the priority. The run order is the second entry (1), the third (1, but
    // later) and the first (5). The entry with priority 0 would lead, but it has no skill.
    system_.push_handover({find_skillinf(kMasterSkill), 0, -1, 5, 0});
    system_.push_handover({find_skillinf(kOverrideSkill), 0, -1, 1, 0});
    system_.push_handover({find_skillinf(kMasterSkill), 0, -1, 1, 0});
    system_.push_handover({nullptr, 0, -1, 0, 0});
    // Taking control already uses the first handed-over skill in the same step; each further
    // settle plays that turn out and uses the next.
    settle();
    EXPECT_EQ(kLastSkill, driver_->last_action);
    for (int turn = 0; turn < 2; ++turn)
        settle();
    EXPECT_EQ((std::vector<std::int32_t>{kOverrideSkill, kMasterSkill, kMasterSkill}), used);
    EXPECT_TRUE(system_.handover_heap.empty()) << "an entry without a skill is dropped";
}

TEST_F(BattleDriver, ThreeFollowUpsCountThreeTurnsAndPlayAsOneBatch)
{
    std::vector<std::int32_t> turns;
    // Each last follow-up queues itself again: the batch must still end.
    driver_->hooks.player_action_turn.set(
        [&](system_t& battle, act::order_list_t&, unit::player_unit_t&, unit::skill_use_t& use) {
            turns.push_back(use.skill->id);
            // Refills the queue during the batch. A loop that ran until the queue was empty would
            // not end, so the driver has to take just the entries present at the start.
            battle.ensuite_queue.push_back({use.skill, false});
        });
    int batches = 0;
    driver_->play = [&](const act::order_list_t&) {
        ++batches;
        facade_->get_container()->push(facade_->wait_time(kTurnSeconds));
    };
    settle();
    const info::skillinf_t* master = find_skillinf(kMasterSkill);
    const info::skillinf_t* last = find_skillinf(kOverrideSkill);
    // Queued after settling, or the settling step would have used them up already.
    system_.ensuite_queue = {{master, true}, {master, false}, {last, false}};
    step();
    EXPECT_EQ(3u, system_.turn.counted) << "one for the batch, one more for each but the last";
    EXPECT_EQ(1, batches);
    // The first two entries are counted as turns, but they do not go through the player's turn
    // hook, so the hook sees the last skill alone.
    EXPECT_EQ(std::vector<std::int32_t>{kOverrideSkill}, turns) << "only the last runs as the player's turn";
    EXPECT_EQ(kLastSkill, driver_->last_action);
    EXPECT_EQ(1u, system_.ensuite_queue.size()) << "a follow-up the batch queued waits for the next step";
}

TEST_F(BattleDriver, FollowUpsWithoutAPlayerAreDroppedUnplayed)
{
    settle();
    system_.remove_unit(player_->serial);
    player_.reset();
    system_.ensuite_queue = {{find_skillinf(kMasterSkill), true}};
    // With no player to use it, the entry must be removed and not kept, or it would wait in the
    // queue for good.
    step();
    EXPECT_TRUE(system_.ensuite_queue.empty());
    EXPECT_EQ(0u, system_.turn.counted);
}

TEST_F(BattleDriver, TheTurnsReportsPlayOneListAtATimeWhileTheDriverWaits)
{
    settle();
    // Any value the report does not write would do here: the variable changing from -7 to 1 shows
    // that the first report has really played.
    SetVar("BtlArg1", -7);
    dung2_instance().youkon_queue = {5};
    dung2_instance().kotodama_queue = {{0x7F000001, 1}};
    // One step takes one list and plays it. The second list must still be full, since its report
    // may not overlap the first.
    step();
    EXPECT_TRUE(dung2_instance().youkon_queue.empty());
    EXPECT_FALSE(dung2_instance().kotodama_queue.empty()) << "the next list waits for the first to play";
    EXPECT_FALSE(driver_->in_control);
    drain();
    EXPECT_EQ(1, GetVar("BtlArg1")) << "the youkon's report played";
    // The next step after the first report has played takes the second list.
    step();
    EXPECT_TRUE(dung2_instance().kotodama_queue.empty());
}

// An NPC kept awake joins the observer list at its first turn step, so the list's order shows
// the order the driver stepped them in.
std::vector<serial_t> observer_serials(system_t& system)
{
    std::vector<serial_t> serials;
    // NPCs that are gone are passed over, and the others keep their place in the list.
    for (const std::weak_ptr<unit::npc_unit_t>& observer : system.npc_observers)
        if (const std::shared_ptr<unit::npc_unit_t> npc = observer.lock())
            serials.push_back(npc->serial);
    return serials;
}

std::shared_ptr<unit::enemy_unit_t> waiting_to_register(std::shared_ptr<unit::enemy_unit_t> enemy)
{
    enemy->active = true;
    // Puts the NPC back into the state before its registration, so that its next turn step is the
    // one that adds it to the observers.
    enemy->observer_state = -1;
    return enemy;
}

TEST_F(BattleDriver, TheNpcsKeptAwakeTakeTheirTurnStepInDisplayOrderOnlyWhileThePlayerHasControl)
{
    const auto speaker = waiting_to_register(make_enemy(kSpeaker, 1, 0x0100, {6, 2}));
    const auto goblin = waiting_to_register(make_enemy(kGoblin, 1, 0x0100, {7, 2}));
    const auto dropped = waiting_to_register(make_enemy(kGoblin, 1, 0x0100, {8, 2}));
    auto gone = waiting_to_register(make_enemy(kGoblin, 1, 0x0100, {9, 2}));
    // The speaker is woken before the goblin, so finding the goblin first in the list shows an
    // order by display and not by waking.
    system_.set_awake(speaker->serial, true);
    system_.set_awake(goblin->serial, true);
    system_.set_awake(dropped->serial, true);
    system_.set_awake(gone->serial, true);
    system_.set_awake(dropped->serial, false);
    // Read before the unit is removed and its pointer reset. After the removal the serial is still
    // marked as awake but belongs to no unit.
    const serial_t gone_serial = gone->serial;
    system_.remove_unit(gone_serial);
    gone.reset();
    settle();
    EXPECT_EQ((std::vector<serial_t>{goblin->serial, speaker->serial}), observer_serials(system_))
        << "the goblin's lower id comes first; the one let go and the gone one take no step";

    direction(kEast);
    step();
    ASSERT_FALSE(driver_->in_control);
    const auto late = waiting_to_register(make_enemy(kSpeaker, 1, 0x0100, {10, 2}));
    // Woken while a turn plays: the new NPC has to wait for control like the others, and its step
    // must not be lost.
    system_.set_awake(late->serial, true);
    direction(-1);
    step();
    EXPECT_EQ(2u, observer_serials(system_).size()) << "no step while the turn plays";
    settle();
    EXPECT_EQ(3u, observer_serials(system_).size()) << "its step once control is back";
}

TEST_F(BattleDriver, OnlyAnNpcOfTheBattleCanBeKeptAwake)
{
    system_.set_awake(0x2FFFFFFF, true);
    system_.set_awake(player_->serial, true);
    // Refusal means that nothing is kept at all, so the wake list never gets an entry the driver
    // would have to skip later.
    EXPECT_TRUE(system_.units_to_wake.empty()) << "an unknown serial and the player are refused";
    settle();
    EXPECT_TRUE(driver_->in_control);
}

TEST_F(BattleDriver, AQuarterSecondIntoControlTheConditionDisplaysAreDrawnOnceATurn)
{
    settle();
    // 0.125 seconds stay below the quarter second. The next 0.25 bring the total to 0.375, so the
    // displays are drawn and the timer goes to infinity, which further time cannot change.
    step(0.125);
    EXPECT_EQ(0.125, driver_->condition_refresh_timer) << "not yet";
    step(0.25);
    EXPECT_TRUE(std::isinf(driver_->condition_refresh_timer)) << "drawn, and not again this turn";
    step(1.0);
    EXPECT_TRUE(std::isinf(driver_->condition_refresh_timer));
    direction(kEast);
    step();
    direction(-1);
    settle();
    // The mark holds the turn count the wait belongs to. It differs from the counter after the
    // step, and that restarts the timer; settle() passes no time, so the timer stands at exactly
    // 0.
    EXPECT_EQ(1u, driver_->condition_refresh_mark) << "a new turn starts the wait again";
    EXPECT_EQ(0.0, driver_->condition_refresh_timer);
}

// The range preview of the hovered cell: the player's bare attack reaches the cells around it.
struct range_preview_case_t {
    const char* what;
    stratum::horizontal_t hovered;
    bool active;
    bool on_player;
    // The end of the rectangle is exclusive: the single cell (2, 2) is written as (2, 2) to (3,
    // 3).
    stratum::both_edge_t rect;
};

class BattleDriverRangePreview : public BattleDriverWithReach,
                                 public ::testing::WithParamInterface<range_preview_case_t> {
protected:
    void SetUp() override
    {
        BattleDriverWithReach::SetUp();
        // The sealing condition alone: the previewed units need no other passive.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{passive_row(kSealed, 999, 0)}));
        // Makes the next lookup read the one-row table written above and not the rows already
        // loaded.
        tables::btPassive.invalidate();
        make_enemy(kGoblin, 1, 0x0100, {3, 2});
        make_enemy(kGoblin, 1, 0x0100, {4, 2});
        const std::shared_ptr<unit::unit_t> sealed = make_enemy(kGoblin, 1, 0x0100, {3, 3});
        // This enemy stands within the attack's reach, so the sealing passive is the one thing
        // that keeps it from being previewed.
        unit::add_passives_of(*sealed, kSealed, 1.0);
        player_->dir = kEast;
    }
    void hover(stratum::horizontal_t cell)
    {
        // Sets the driver's cursor directly and works out the preview alone, so neither the camera
        // nor a whole step is involved.
        driver_->cursor.over_field = true;
        driver_->cursor.x = cell.x;
        driver_->cursor.z = cell.z;
        driver_->update_range_preview();
    }
    static constexpr std::int32_t kSealed = 0x24000019;
};

TEST_P(BattleDriverRangePreview, TheHoveredCellIsPreviewedOnlyForThePlayerAndUnitsTheAttackReaches)
{
    const range_preview_case_t& c = GetParam();
    settle();
    hover(c.hovered);
    EXPECT_EQ(c.active, driver_->hover.preview_active);
    if (!c.active)
        return;
    EXPECT_EQ(c.on_player, driver_->hover.on_player);
    EXPECT_EQ(c.rect, driver_->hover.preview_rect);
    // Working out the preview and drawing it are separate calls; the marker on the floor appears
    // with this one.
    driver_->show_range_preview();
    EXPECT_TRUE(driver_->hover.marker) << "outlined on the floor while the player has control";
}

INSTANTIATE_TEST_SUITE_P(
    Cells, BattleDriverRangePreview,
    ::testing::Values(range_preview_case_t{"the player", {2, 2}, true, true, {{2, 2}, {3, 3}}},
                      range_preview_case_t{"an enemy in front", {3, 2}, true, false, {{3, 2}, {4, 3}}},
                      range_preview_case_t{"an enemy out of reach", {4, 2}, false, false, {}},
                      range_preview_case_t{"a sealed enemy in reach", {3, 3}, false, false, {}},
                      range_preview_case_t{"bare ground", {1, 1}, false, false, {}}),
    [](const ::testing::TestParamInfo<range_preview_case_t>& info) {
        std::string name = info.param.what;
        // GoogleTest does not accept spaces in the names of parameterized tests.
        std::erase(name, ' ');
        return name;
    });

TEST_F(BattleDriverRangePreview, ThePreviewIsWorkedOutAgainOnlyWhenTheHoveredCellOrTheFacingChanges)
{
    settle();
    hover({3, 2});
    ASSERT_TRUE(driver_->hover.preview_active);
    // The enemy is removed without the driver being told. The preview staying on afterwards shows
    // that the same cell and facing are answered from what was kept.
    for (const auto& [serial, unit] : std::map(system_.units))
        if (unit->position() == stratum::horizontal_t{3, 2})
            system_.remove_unit(serial);
    hover({3, 2});
    EXPECT_TRUE(driver_->hover.preview_active) << "the same cell: nothing worked out";
    // The facing is part of what the kept answer depends on, so turning alone has the same cell
    // looked at again.
    driver_->face(6);
    hover({3, 2});
    EXPECT_FALSE(driver_->hover.preview_active) << "the player turned: worked out again, nobody there";
    make_enemy(kGoblin, 1, 0x0100, {3, 2});
    // Leaving the field also forgets the hovered cell. Otherwise the return to (3, 2) would be
    // taken for no change, and the new enemy there would be missed.
    driver_->cursor.over_field = false;
    driver_->update_range_preview();
    EXPECT_FALSE(driver_->hover.preview_active) << "the pointer left the field";
    hover({3, 2});
    EXPECT_TRUE(driver_->hover.preview_active) << "back on the same cell, worked out again";
    driver_->in_control = false;
    driver_->show_range_preview();
    EXPECT_FALSE(driver_->hover.marker) << "no outline while a turn plays";
}

// The sky-blue outlines of those cells in the floor's draw list.
std::vector<std::vector<stratum::horizontal_t>> preview_outlines_drawn(draw::container_t& draws)
{
    std::vector<std::vector<stratum::horizontal_t>> drawn;
    draws.pass([&](draw::node_t& node) {
        // The floor draws other outlines of the same node type, so the colour tells the preview's
        // own apart from them.
        if (const auto* outline = dynamic_cast<const stratum::implement_t::raw_grid_pts_t*>(&node);
            outline != nullptr && outline->colour == 0xFF60C0FFu)
            drawn.push_back(outline->cells);
    });
    return drawn;
}

TEST_F(BattleDriverRangePreview, TheOutlineStaysInTheFloorsDrawListWhileThePreviewIsOn)
{
    draw::container_t draws;
    // Gives the battle a floor that draws into the local container, so the test can look at what
    // is really in the list.
    system_.floor_holder.floor =
        std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, &draws, nullptr, rothmel::test::fill_two_rooms);
    settle();
    hover({2, 2});
    driver_->show_range_preview();
    using cells_t = std::vector<std::vector<stratum::horizontal_t>>;
    EXPECT_EQ((cells_t{{{2, 2}}}), preview_outlines_drawn(draws)) << "the player's cell";
    // The strike's reach is shown on the same floor. Updating it must not take away the hovered
    // cell's outline.
    driver_->update_attack_preview(false);
    driver_->show_range_preview();
    EXPECT_EQ((cells_t{{{2, 2}}}), preview_outlines_drawn(draws)) << "kept beside the strike's reach";
    hover({3, 2});
    driver_->show_range_preview();
    // The list holds exactly one outline, so the old one was removed when the new one came and not
    // drawn over.
    EXPECT_EQ((cells_t{{{3, 2}}}), preview_outlines_drawn(draws)) << "the enemy's cell in place of the player's";
    hover({1, 1});
    driver_->show_range_preview();
    EXPECT_EQ(cells_t{}, preview_outlines_drawn(draws)) << "gone with the preview";
    hover({2, 2});
    driver_->show_range_preview();
    ASSERT_EQ((cells_t{{{2, 2}}}), preview_outlines_drawn(draws));
    // The outline belongs to the driver but lives in the floor's list. If the end did not remove
    // it, it would stay on the floor without an owner.
    driver_->end_driver();
    EXPECT_EQ(cells_t{}, preview_outlines_drawn(draws)) << "gone with the driver's end";
}

TEST_F(BattleDriver, TheFacingAndDiagonalKeysShowTheirGuidesOnlyWhileHeld)
{
    settle();
    keys({kDriverTab}, {kDriverTab});
    step();
    EXPECT_FALSE(driver_->direction_guide.empty());
    EXPECT_TRUE(driver_->grid_overlay.empty());
    // The facing key is let go and the diagonal key pressed in the same frame, so one step has to
    // remove the first guide and bring up the second.
    keys({kDriverTab, kDriverShift}, {kDriverShift});
    step();
    EXPECT_TRUE(driver_->direction_guide.empty());
    EXPECT_FALSE(driver_->grid_overlay.empty());
    keys({kDriverShift}, {});
    step();
    EXPECT_TRUE(driver_->grid_overlay.empty());
}

TEST_F(BattleDriver, TheAttackPreviewHidesForAStepAndIsBuiltAgainAtOnceOnTurning)
{
    player_->dir = kEast;
    settle();
    EXPECT_TRUE(driver_->attack_preview.marker) << "shown for the first facing";
    direction(kEast);
    step();
    EXPECT_FALSE(driver_->attack_preview.marker) << "hidden by the step";
    direction(-1);
    step();
    EXPECT_FALSE(driver_->attack_preview.marker) << "the same facing waits for its moment";
    // The timer is a moment on the running clock. Setting it one second back makes it due without
    // the test waiting.
    driver_->attack_preview.timer = GetElapsedSeconds() - 1.0;
    step();
    EXPECT_TRUE(driver_->attack_preview.marker) << "shown once its moment passed";
    settle();
    // No timer is touched this time: a changed facing makes the old preview wrong, so it does not
    // wait for its moment.
    player_->dir = kNorth;
    step();
    EXPECT_TRUE(driver_->attack_preview.marker);
    EXPECT_EQ(kNorth, driver_->attack_preview.facing) << "a new facing is built at once";
}

TEST_F(BattleDriver, FastForwardStopsWhileThePlayerIsToActUnlessSkippingIsOn)
{
    settle();
    // The first argument is the skipping switch. The factor is 1.0 just when it is off and the
    // driver has control. A playing turn, a forced skip or no driver at all give 5.0.
    EXPECT_EQ(1.0, fast_forward_factor(false, driver_.get()));
    EXPECT_EQ(5.0, fast_forward_factor(true, driver_.get()));
    direction(kEast);
    step();
    EXPECT_EQ(5.0, fast_forward_factor(false, driver_.get())) << "the turn plays";
    EXPECT_EQ(5.0, fast_forward_factor(false, nullptr));
}

TEST(BattleDriverRadar, AStepFromTheStoredModeCyclesThroughTheThreeModes)
{
    struct case_t {
        std::int32_t stored, step, next;
    };
    // The cycle runs 1, 2, 3 and back to 1. A stored 0 or 9 is outside it and counts as 2, so one
    // step forward gives 3 and one step back from 0 gives 1.
    for (const case_t c : {case_t{0, 1, 3}, case_t{0, -1, 1}, case_t{1, 1, 2}, case_t{3, 1, 1}, case_t{1, -1, 3},
                           case_t{3, -1, 2}, case_t{9, 1, 3}})
        EXPECT_EQ(c.next, next_radar_mode(c.stored, c.step)) << c.stored << " " << c.step;
}

TEST_F(BattleDriver, SeveralWheelNotchesInOneFrameOpenTheLogViewOnce)
{
    // The view needs at least one line; with an empty log the wheel opens nothing.
    implement_->cockpit->add_log(1, basic_string_t<char16_t>(u"a line"), {});
    settle();
    // The input layer keeps a running total, and the driver compares it with the total it saw
    // last. Three notches are one difference, hence one view.
    input_.wheel_total += 3;
    EXPECT_FALSE(step()) << "the view takes the frame's input";
    ASSERT_EQ(1u, driver_->message_boxes.size());
    EXPECT_FALSE(driver_->message_boxes.front().expired());
    // The base has to catch up with the total at once, or the same notches would open a second
    // view in the next frame.
    EXPECT_EQ(input_.wheel_total, driver_->wheel_base);
    step();
    EXPECT_EQ(1u, driver_->message_boxes.size()) << "no second view while the wheel rests";
}

TEST_F(BattleDriver, WithoutLogLinesTheWheelOpensNothing)
{
    settle();
    // Scrolling the other way counts as well, but without a line the input is left for others.
    input_.wheel_total -= 2;
    EXPECT_TRUE(step());
    EXPECT_TRUE(driver_->message_boxes.empty());
}

TEST_F(BattleDriver, TheRadarKeysStepTheStoredModeAndTheRadar)
{
    // Stored value 5 holds the radar mode. The key changes both this value and the mode of the
    // radar itself, and the two have to agree.
    set_ivalue(5, 0);
    settle();
    keys({}, {kDriverEnd});
    step();
    EXPECT_EQ(3, get_ivalue(5)) << "a stored 0 counts as 2";
    ASSERT_TRUE(implement_->cockpit->radar);
    EXPECT_EQ(3, implement_->cockpit->radar->mode);
    keys({kDriverEnd}, {});
    step();
    EXPECT_EQ(3, get_ivalue(5)) << "once a press";
}

TEST_F(BattleDriver, TheMiddleButtonStepsTheRadarForwardOnceAPress)
{
    set_ivalue(5, 1);
    settle();
    // Button 2 is the middle one; just the current frame is set, which makes it a press.
    devices_->mouse.buttons[2] = 0x80;
    step();
    EXPECT_EQ(2, get_ivalue(5));
    ASSERT_TRUE(implement_->cockpit->radar);
    EXPECT_EQ(2, implement_->cockpit->radar->mode);
    // Now down in both frames, so it is held. settle() does not touch the mouse, so the button
    // stays down through its step.
    devices_->prev_mouse.buttons[2] = 0x80;
    settle();
    EXPECT_EQ(2, get_ivalue(5)) << "held, it steps no further";
}

// The camp opened over the battle, as the driver's link asks for it: a scene kept alive by the
// test, one record per request.
class BattleDriverCamp : public BattleDriver {
protected:
    void SetUp() override
    {
        BattleDriver::SetUp();
        driver_->open_camp.set([this](std::int32_t command, std::int32_t argument) -> std::weak_ptr<void> {
            requests_.emplace_back(command, argument);
            // The request's scene lives as long as camp_. The driver gets a weak pointer, so
            // resetting camp_ in a test is the same as closing the camp.
            camp_ = std::make_shared<int>(0);
            return camp_;
        });
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> requests_;
    std::shared_ptr<int> camp_;
};

TEST_F(BattleDriverCamp, EscapeOpensTheCampAndTheHeroWaitsUntilItCloses)
{
    settle();
    keys({}, {kDriverEscape});
    EXPECT_FALSE(step()) << "opening the camp takes the frame's input";
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0], std::make_pair(1, 0)) << "the command menu";
    EXPECT_TRUE(driver_->is_busy());

    // Escape is let go while the camp is open. If it still counted as pressed when the camp
    // closes, the camp would open again.
    keys({kDriverEscape}, {});
    direction(kEast);
    step();
    EXPECT_EQ(2, player_->position().x) << "no step while the camp is open";
    EXPECT_EQ(0u, system_.turn.counted);

    // The scene's last owner lets go. The driver has to see that by itself, since nothing else
    // tells it that the camp has closed.
    camp_.reset();
    direction(-1);
    settle();
    EXPECT_TRUE(driver_->in_control) << "the hero is the player's again once the camp closed";
    direction(kEast);
    step();
    EXPECT_EQ(3, player_->position().x);
    EXPECT_EQ(requests_.size(), 1u) << "the key that closed the camp does not open it again";
}

TEST_F(BattleDriverCamp, AShortcutKeyOpensItsSlotsListAndTwoKeysGiveTheLowerSlot)
{
    settle();
    // Both keys go down in the same frame. The slots are looked through from the lowest, so key 2
    // wins over key 5 and its argument is 2 - 1 = 1.
    keys({}, {kDriverDigitFive, kDriverDigitTwo});
    step();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0], std::make_pair(10, 1)) << "key 2 is the second slot (argument 1)";
}

TEST_F(BattleDriverCamp, AMenuPressMadeWhileTheTurnPlaysOpensTheCampOnlyWhileFresh)
{
    settle();
    direction(kEast);
    step();
    direction(-1);
    keys({}, {kDriverEscape});
    step();
    EXPECT_TRUE(requests_.empty()) << "kept while the step plays";
    // One second is well past the limit for kept presses, so control coming back must drop this
    // one without opening anything.
    driver_->buf_menu.time = GetElapsedSeconds() - 1.0;
    keys({kDriverEscape}, {});
    settle();
    EXPECT_TRUE(requests_.empty()) << "a second later the press is stale";
}

// The right button down in the previous frame and now; the field cursor as the step reads it.
struct right_click_case_t {
    // Where the button went down decides; the release is over the field in both cases.
    bool over_at_press;
    bool opens;
};

class BattleDriverRightClick : public BattleDriverCamp, public ::testing::WithParamInterface<right_click_case_t> {
protected:
    void right_button(bool before, bool now, bool over_field)
    {
        devices_->prev_mouse.buttons[1] = before ? 0x80 : 0;
        devices_->mouse.buttons[1] = now ? 0x80 : 0;
        // The cursor is set by hand, since no camera is set up here to find a cell under the
        // pointer.
        driver_->cursor.over_field = over_field;
        step();
    }
};

TEST_P(BattleDriverRightClick, ARightClickOpensTheCampOnItsReleaseOnlyWhenItWentDownOnTheField)
{
    settle();
    right_button(false, true, GetParam().over_at_press);
    EXPECT_TRUE(requests_.empty()) << "nothing on the press";
    right_button(true, false, true);
    drain();
    // Gives the driver one more step with control, so that an opening it had put off would show in
    // the count as well.
    step();
    EXPECT_EQ(GetParam().opens ? 1u : 0u, requests_.size());
}

INSTANTIATE_TEST_SUITE_P(Where, BattleDriverRightClick,
                         ::testing::Values(right_click_case_t{true, true}, right_click_case_t{false, false}));

TEST_F(BattleDriver, WithoutACampLinkTheMenuKeyOpensNothingAndTheHeroStillWalks)
{
    settle();
    keys({}, {kDriverEscape});
    step();
    // With nobody to open the camp the driver must not wait for one, or the hero would be stuck.
    EXPECT_FALSE(driver_->is_busy());
    keys({kDriverEscape}, {});
    settle();
    direction(kEast);
    step();
    EXPECT_EQ(3, player_->position().x);
}

}  // namespace
}  // namespace rothmel::battle::test

namespace rothmel::battle::test {
namespace {

// The second direction table holds the diagonal keys: up-left, up-right, down-right, down-left.
TEST_F(BattleDriver, AKeyOfTheSecondDirectionTableStepsThePlayerDiagonally)
{
    // Settling has to come after this: the driver registers its tables with the input layer as it
    // takes its step.
    bindings_.directions[1] = {'Q', 'E', 'C', 'Z'};
    settle();
    ASSERT_TRUE(driver_->in_control);
    ASSERT_NE(nullptr, diagonalBindings.active());
    EXPECT_EQ('E', diagonalBindings.active()->up_right);
    // The newest entry is the driver's own, registered under the handle it keeps so that it can
    // take the table out again.
    EXPECT_EQ(driver_->dir_handle_2, diagonalBindings.entries.back().first);

    // What the input layer reads of the keys while the tables are registered.
    keys({}, {'E'});
    const input_info::digital_keys_t held = input_info::ReadDigitalKeys(devices_->keys);
    // Fills the direction record from the keys by the input layer's own code, in place of the
    // direction() helper, so the whole way from key to step is covered.
    input_info::DigitalDirection(input_.combined, held, input_info::digital_keys_t{}, 0.0, 0.3, 0.1);
    EXPECT_EQ(kNorthEast, input_.combined.dir8);
    step();
    EXPECT_EQ(3, player_->position().x) << "the key walks the hero north-east";
    EXPECT_EQ(1, player_->position().z);
    EXPECT_EQ(1u, system_.turn.counted);
}

TEST_F(BattleDriver, BothDirectionTablesLeaveTheInputLayerWhileTheBattleIsNotOnTop)
{
    settle();
    ASSERT_NE(0u, driver_->dir_handle_2);
    // Built by hand because step() sets on_top, which is the one flag that has to be off here.
    core::frame_t frame;
    frame.active = frame.running = frame.input_enabled = true;
    frame.on_top = false;
    frame.input = &input_;
    driver_->input(frame);
    // A handle of 0 means not registered. Both have to be cleared, or the driver would not
    // register again when the battle is back on top.
    EXPECT_EQ(0u, driver_->dir_handle_1);
    EXPECT_EQ(0u, driver_->dir_handle_2);
    EXPECT_EQ(nullptr, directionBindings.active());
    EXPECT_EQ(nullptr, diagonalBindings.active());
    step();
    EXPECT_NE(nullptr, diagonalBindings.active()) << "registered again once on top";
    // The tables are shared with the rest of the program, so a driver that ended without removing
    // its entries would go on changing how directions are read.
    driver_->end_driver();
    EXPECT_EQ(nullptr, diagonalBindings.active()) << "an ended driver leaves nothing behind";
}

TEST_F(BattleDriver, AChildRunOrAWaitToBeOnTopKeepsTheDriverBusy)
{
    settle();
    ASSERT_FALSE(driver_->is_busy());
    const auto child = std::make_shared<int>(0);
    core_->active.state->modal_holder = child;
    EXPECT_TRUE(driver_->is_busy()) << "a child run suspends the battle";
    // Releasing the child is enough to free the battle.
    core_->active.state->modal_holder.reset();
    EXPECT_FALSE(driver_->is_busy());
    core_->waiting_for_top = true;
    // Asking is not a plain read: is_busy() finds the core on top and clears waiting_for_top
    // itself, as the next line shows.
    EXPECT_FALSE(driver_->is_busy()) << "the core is on top again: the wait ends";
    EXPECT_FALSE(core_->waiting_for_top);
}

class BattleDriverTexts : public BattleDriver {
protected:
    void write_texts(const std::string& json) { folder_.write("btText", text_document(json)); }
    battle_text_scope_t texts_;
};

TEST_F(BattleDriverTexts, OnAMonsterFloorANewDriverLogsTheWarningAndWaitsForItsBox)
{
    write_texts(R"({"2": {"6": "<d1>Monsters swarm here!"}})");
    struct case_t {
        std::uint32_t type;
        std::size_t boxes;
    };
    for (const case_t c : {case_t{kFloorMonster, 1}, case_t{kFloorNormal, 0}, case_t{kFloorBoss, 0}}) {
        system_.floor_state.word = with_floor_type(0x00000003u, c.type);
        // A second driver over the same battle, because the warning is given when a driver starts.
        const std::shared_ptr<main_t> driver = start_battle_driver(system_, *core_, *facade_);
        EXPECT_EQ(c.boxes, driver->message_boxes.size()) << "floor type " << c.type;
        // The open box is what makes the new driver busy; on the other floor types it is ready
        // right away.
        EXPECT_EQ(c.boxes != 0, driver->is_busy()) << "floor type " << c.type;
        // The warning is a notice box, not a query box, so the cast differs from the one for the
        // defeat. It is closed before the driver ends, so the next case starts without a box.
        for (const std::weak_ptr<void>& box : driver->message_boxes)
            if (const std::shared_ptr<void> open = box.lock())
                static_cast<Interface::notice_msgbox_t*>(open.get())->suicide();
        driver->end_driver();
        drain();
    }
}

TEST_F(BattleDriverTexts, AMonsterFloorWithoutItsWarningShowsNoBox)
{
    // The text table is there but lacks the warning's entry. No box may open then, since an empty
    // one would hold up the player for nothing.
    write_texts(R"({"2": {"7": "another line"}})");
    system_.floor_state.word = with_floor_type(0x00000003u, kFloorMonster);
    const std::shared_ptr<main_t> driver = start_battle_driver(system_, *core_, *facade_);
    EXPECT_TRUE(driver->message_boxes.empty());
    driver->end_driver();
}

class BattleDriverVoices : public BattleDriver {
protected:
    void SetUp() override
    {
        BattleDriver::SetUp();
        // The links are global, so the ones in place are saved and put back in TearDown().
        saved_links_ = Interface::VoiceLinks();
        Interface::VoiceLinks().play = [this](const std::vector<Interface::voice_request_t>& group,
                                              Interface::voice_request_t& started) {
            for (const Interface::voice_request_t& request : group)
                played_.push_back(request.character);
            // Names the first request as the one that started and answers true, so the callers
            // take the voice as playing although no sound is made.
            started = group.front();
            return true;
        };
    }
    void TearDown() override
    {
        Interface::VoiceLinks() = saved_links_;
        BattleDriver::TearDown();
    }
    Interface::voice_links_t saved_links_;
    std::vector<std::int32_t> played_;
};

TEST_F(BattleDriverVoices, OnABossFloorTheBossesSpeakOnceWhenControlIsFirstTaken)
{
    // Three enemies to tell the two conditions apart: a boss kind marked 0x0200, another kind with
    // the same mark, and a boss kind marked 0x0100. Just the first meets both.
    make_enemy(kBossSpeaker, 1, 0x0200, {6, 2});
    make_enemy(kSpeaker, 1, 0x0200, {7, 2});
    make_enemy(kBossSpeaker, 1, 0x0100, {8, 2});
    system_.floor_state.word = with_floor_type(0x00000005u, kFloorBoss);
    system_.floor_state.serial = 0x24000005;
    settle();
    ASSERT_TRUE(driver_->in_control);
    EXPECT_EQ(std::vector<std::int32_t>{kBossSpeaker}, played_)
        << "a boss kind marked as boss speaks; a plain speaker and an unmarked boss kind do not";
    // The mark holds the floor's serial. Coming to the same floor again finds it equal, and the
    // bosses keep silent.
    EXPECT_EQ(0x24000005, boss_voice_mark(dungeon_instance().get()));
    EXPECT_TRUE(entry_voice_flag(dungeon_instance().get())) << "the bosses took the entry's place";

    // The same boss floor entered again: the mark holds, so the entry voice plays instead.
    played_.clear();
    // Makes the battle look freshly entered. The step and the settle after it are needed because
    // the voices are tried when control is taken.
    system_.first_control = true;
    direction(kEast);
    step();
    direction(-1);
    settle();
    EXPECT_TRUE(played_.empty()) << "the hero is no speaker";
    // The entry voice had its turn and used up the flag, even though this hero has nothing to say.
    EXPECT_FALSE(entry_voice_flag(dungeon_instance().get()));
}

TEST_F(BattleDriverVoices, OffBossFloorsTheEntryVoicePlaysOnceAnExpedition)
{
    // The hero speaks as the speaker's record does.
    player_->record = find_unitinf(kSpeaker);
    settle();
    EXPECT_EQ(std::vector<std::int32_t>{kSpeaker}, played_);
    EXPECT_FALSE(entry_voice_flag(dungeon_instance().get()));
    // The same fresh entry as before, but the flag is already used, so the number of voices stays
    // at one.
    system_.first_control = true;
    direction(kEast);
    step();
    direction(-1);
    settle();
    EXPECT_EQ(1u, played_.size()) << "once an expedition";
}

TEST_F(BattleDriver, ADefeatRebuildsTheRadarInItsMode)
{
    settle();
    ASSERT_TRUE(implement_->cockpit);
    implement_->cockpit->set_radar_mode(3);
    // Cleared by hand, so that finding it set after the defeat shows a rebuilt radar and not a
    // leftover.
    implement_->cockpit->radar->refresh_due = false;
    system_.remove_unit(player_->serial);
    player_.reset();
    step();
    ASSERT_EQ(1u, driver_->message_boxes.size());
    // A radar built anew has to be given the old mode again, or it would fall back from the 3 set
    // above.
    EXPECT_EQ(3, implement_->cockpit->radar->mode);
    EXPECT_TRUE(implement_->cockpit->radar->refresh_due) << "its actors are gathered afresh";
    const std::shared_ptr<void> open = driver_->message_boxes.front().lock();
    ASSERT_TRUE(open);
    static_cast<Interface::query_msgbox_t*>(open.get())->suicide();
}

// The pass walks the list of watchers, which lets go of the entries of NPCs gone as it passes
// them: a gone entry left in the list shows whether the walk ran.
TEST_F(BattleDriver, InPhaseOneTheWatchersAreWalkedOnceWhenControlIsFirstTaken)
{
    struct case_t {
        const char* what;
        std::uint32_t counted;
        std::size_t left;
    };
    for (const case_t c : {case_t{"phase 1: walked", 1, 0}, case_t{"another phase: not walked", 2, 1}}) {
        system_.phase1_flag = true;
        system_.npc_observers.clear();
        // A pointer that has pointed at nothing from the start counts as an NPC that is gone: a
        // walk drops it, and without a walk it stays.
        system_.npc_observers.push_back(std::weak_ptr<unit::npc_unit_t>{});
        system_.turn.counted = c.counted;
        // Comes after the counter is changed, so the driver finds no turn that still waits to be
        // acknowledged.
        system_.acknowledged_turn = system_.current_turn_pair();
        settle();
        ASSERT_TRUE(driver_->in_control) << c.what;
        EXPECT_FALSE(system_.phase1_flag) << c.what << ": the flag is taken either way";
        EXPECT_EQ(c.left, system_.npc_observers.size()) << c.what;
        // The flag is gone by now, so this entry has to survive the next step: one is left in the
        // first case and two in the second.
        system_.npc_observers.push_back(std::weak_ptr<unit::npc_unit_t>{});
        step();
        EXPECT_EQ(c.left + 1, system_.npc_observers.size()) << c.what << ": only once";
    }
}

}  // namespace
}  // namespace rothmel::battle::test
