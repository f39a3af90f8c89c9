// The battle driver over a core with a played presentation, one fake input record a frame: the
// direction keys step the player and count the turn, the driver waits while the presentation
// plays, presses made meanwhile are replayed only while fresh, boxes clear them, and the end
// checks send the win or end the driver.
#include "battle/support/battle_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "battle/battle_system.h"
#include "input/input_devices.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit_fixture.h"
#include "framework/core.h"
#include "framework/driver.h"
#include "framework/input_info.h"
#include "framework/layer3d.h"
#include "platform/clock.h"
#include "battle/unit/skill_use.h"
#include "zentlib/data/table_lookups.h"
#include "presentation/hud/message_boxes.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

constexpr std::uint32_t kDriverEnter = 0x0D;
constexpr std::uint32_t kDriverShift = 0xA0;
constexpr std::uint32_t kDriverTab = 0x09;
constexpr std::uint32_t kDriverEscape = 0x1B;
constexpr std::uint32_t kDriverDigitTwo = '2';
constexpr std::uint32_t kDriverDigitFive = '5';
constexpr std::int32_t kEast = 2;
constexpr std::int32_t kNorth = 0;
constexpr std::int32_t kNorthEast = 1;
constexpr int kDrainPasses = 200;
constexpr double kTurnSeconds = 0.5;
constexpr double kDrainStep = 0.125;

class BattleDriver : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        diApplication = devices_.get();
        default_key_bindings(bindings_);
        lay_two_rooms();
        player_ = make_player({2, 2});
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{12, 5});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        driver_ = start_battle_driver(system_, *core_, *facade_);
        driver_->bindings = &bindings_;
        driver_->hooks.count_turn.set([this](system_t&) { ++system_.turn.counted; });
        driver_->hooks.advance_turn.set([](system_t&, act::order_list_t& orders, const player_part_t& part) {
            if (part)
                part(orders);
        });
        // Each turn's presentation plays a while.
        driver_->play = [this](const act::order_list_t&) {
            facade_->get_container()->push(facade_->wait_time(kTurnSeconds));
        };
    }
    void TearDown() override
    {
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
        if (dir8 >= 0)
            input_.combined.dir8 = dir8;
        input_.combined.event = dir8 < 0 ? 0 : 2;
        input_.combined.source = dir8 < 0 ? -1 : 1;
    }
    // One step of the driver; answers whether the input was left for others.
    bool step()
    {
        core::frame_t frame;
        frame.active = frame.on_top = frame.running = frame.input_enabled = true;
        frame.input = &input_;
        driver_->input(frame);
        return frame.input_enabled;
    }
    bool playing()
    {
        return !facade_->get_container()->engine->is_empty() || !facade_->get_front_container()->engine->is_empty();
    }
    void drain()
    {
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
        keys({}, {});
        direction(-1);
        drain();
        step();
    }

    std::unique_ptr<DIApplication> devices_ = std::make_unique<DIApplication>();
    input_info::input_inf_t input_;
    key_bindings bindings_;
    std::shared_ptr<unit::player_unit_t> player_;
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
    step();
    EXPECT_EQ(3, player_->position().x) << "no second step while it plays";
    settle();
    EXPECT_TRUE(driver_->in_control) << "accepted again once the presentation played out";
    EXPECT_TRUE(system_.current_turn_pair() == system_.acknowledged_turn);
    EXPECT_EQ(3, player_->position().x) << "the key is up: the player stands";
}

TEST_F(BattleDriver, WhileTheDiagonalKeyIsHeldOnlyDiagonalStepsAreTaken)
{
    settle();
    keys({kDriverShift}, {kDriverShift});
    direction(kNorth);
    step();
    EXPECT_EQ(2, player_->position().z) << "north refused";
    EXPECT_EQ(0u, system_.turn.counted);
    direction(kNorthEast);
    step();
    EXPECT_EQ(3, player_->position().x);
    EXPECT_EQ(1, player_->position().z);
}

TEST_F(BattleDriver, WhileTheFacingKeyIsHeldTheDirectionTurnsThePlayerWithoutATurn)
{
    settle();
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
    driver_->buf_confirm.time = GetElapsedSeconds() - GetParam().age;
    keys({}, {});
    drain();
    step();
    EXPECT_EQ(GetParam().replayed ? 2u : 1u, system_.turn.counted);
    EXPECT_EQ(GetParam().replayed ? kLastAttack : kLastNone, driver_->last_action);
    EXPECT_FALSE(driver_->buf_confirm.press.pressed) << "a replay empties the buffer";
}

INSTANTIATE_TEST_SUITE_P(Ages, BattleDriverReplay,
                         ::testing::Values(replay_case_t{0.25, true}, replay_case_t{0.35, false}));

TEST_F(BattleDriver, AnOpenBoxClearsBufferedPressesAndHoldsTheDriver)
{
    settle();
    driver_->buf_confirm = {GetElapsedSeconds(), {true, 0}};
    driver_->buffered_any = true;
    auto box = std::make_shared<int>(0);
    driver_->message_boxes.push_back(box);
    step();
    EXPECT_FALSE(driver_->buf_confirm.press.pressed);
    EXPECT_FALSE(driver_->in_control);
    box.reset();
    step();
    EXPECT_TRUE(driver_->in_control) << "a closed box no longer holds it";
    EXPECT_EQ(0u, system_.turn.counted);
}

TEST_F(BattleDriver, AFloorWithoutMarkedUnitsSendsTheWinAtTheFirstCheck)
{
    settle();
    system_.win_check = 2;
    step();
    EXPECT_EQ(0, system_.win_check);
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
    for (const auto& [serial, unit] : std::map(system_.units))
        if (unit::hostile_byte(unit->sides) != 0)
            system_.remove_unit(serial);
    step();
    EXPECT_EQ(1, system_.win_check) << "still waiting for control to come back";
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
    driver_->end_driver();
    driver_.reset();
    ASSERT_TRUE(gone.expired());
    const std::shared_ptr<void> open = box.lock();
    ASSERT_TRUE(open);
    static_cast<Interface::query_msgbox_t*>(open.get())->suicide();
}

TEST_F(BattleDriver, ADecidedBattleEndsTheDriverOnceThePlayerHasControl)
{
    settle();
    result_section().for_update().result = 4;
    step();
    EXPECT_TRUE(driver_->ended);
}

TEST_F(BattleDriver, HandedOverSkillsRunLowestPriorityFirstAndInArrivalOrderWhenEqual)
{
    std::vector<std::int32_t> used;
    driver_->hooks.player_action_turn.set([&](system_t&, act::order_list_t&, unit::player_unit_t&,
                                              unit::skill_use_t& use) { used.push_back(use.skill->id); });
    system_.push_handover({find_skillinf(kMasterSkill), 0, -1, 5, 0});
    system_.push_handover({find_skillinf(kOverrideSkill), 0, -1, 1, 0});
    system_.push_handover({find_skillinf(kMasterSkill), 0, -1, 1, 0});
    system_.push_handover({nullptr, 0, -1, 0, 0});
    settle();
    EXPECT_EQ(kLastSkill, driver_->last_action);
    for (int turn = 0; turn < 2; ++turn)
        settle();
    EXPECT_EQ((std::vector<std::int32_t>{kOverrideSkill, kMasterSkill, kMasterSkill}), used);
    EXPECT_TRUE(system_.handover_heap.empty()) << "an entry without a skill is dropped";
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

    keys({kDriverEscape}, {});
    direction(kEast);
    step();
    EXPECT_EQ(2, player_->position().x) << "no step while the camp is open";
    EXPECT_EQ(0u, system_.turn.counted);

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
    driver_->buf_menu.time = GetElapsedSeconds() - 1.0;
    keys({kDriverEscape}, {});
    settle();
    EXPECT_TRUE(requests_.empty()) << "a second later the press is stale";
}

TEST_F(BattleDriver, WithoutACampLinkTheMenuKeyOpensNothingAndTheHeroStillWalks)
{
    settle();
    keys({}, {kDriverEscape});
    step();
    EXPECT_FALSE(driver_->is_busy());
    keys({kDriverEscape}, {});
    settle();
    direction(kEast);
    step();
    EXPECT_EQ(3, player_->position().x);
}

}  // namespace
}  // namespace rothmel::battle::test
