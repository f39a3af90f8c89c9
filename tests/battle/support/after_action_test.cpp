// The after-action pipeline over the demo's tables and texts: what lies under the player after a
// move is gathered, handled one object a step (items picked up, traps going off, questions of the
// exits), and the move is acknowledged.
#include "battle/support/after_action.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/actor_orders.h"
#include "battle/act/ignite_order.h"
#include "battle/act/hud_orders.h"
#include "battle/demo_battle_fixture.h"
#include "battle/floor_objects.h"
#include "battle/support/trap_touch.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_init.h"
#include "tests/dungeon/hand_made_floor.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kAfterActionNeedle = 1016;          // category 1: its skill on the player
constexpr std::int32_t kAfterActionSpikes = 0x010001b1;    // kind 4, category 1
constexpr std::int32_t kAfterActionPitfall = 0x2b000002;   // category 3: a fall that asks
constexpr std::int32_t kAfterActionStairs = 0x2b000010;    // kind 3, category 2, stays
constexpr std::int32_t kAfterActionHerb = 0x00000101;
constexpr stratum::horizontal_t kHeroCell{2, 2};

// Runs the after-action steps of a driver with no presentation: the orders it would play are
// collected in played_, and the tests read messages, used skills and removed actors from there.
// The hero stands on kHeroCell, which is also where the helpers lay objects unless told otherwise.
class after_action_test : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        folder_.write("btText", demo_file_bytes(demo_stage() / "en-US" / "data" / "btText.dat"));
        system_.floor_holder.floor = rothmel::test::two_rooms();
        hero_ = std::make_shared<unit::player_unit_t>(
            unit::make_unit_init(system_, find_unitinf(kDemoHero), kHeroCell, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
        system_.add_unit(hero_);
        driver_ = make_battle_main(system_, nullptr, nullptr);
        // Orders are appended and kept across steps, so played_ holds a whole run in play order. A
        // test that compares several runs has to clear it between them.
        driver_->play = [this](const act::order_list_t& orders) { played_.insert(played_.end(), orders.begin(), orders.end()); };
    }

    std::shared_ptr<unit::ltrap_t> lay_trap(std::int32_t id, stratum::horizontal_t cell = kHeroCell)
    {
        const info::unitinf_t* record = find_unitinf(id);
        EXPECT_NE(record, nullptr) << std::hex << id;
        return std::static_pointer_cast<unit::ltrap_t>(add_floor_trap(system_, *record, cell, 1));
    }
    std::shared_ptr<unit::litem_t> lay_herb(stratum::horizontal_t cell = kHeroCell)
    {
        return add_floor_item(system_, make_item_ref(kAfterActionHerb, 2), cell);
    }

    // The pipeline after a turn, step by step until it rests; the number of steps it took.
    int run_after_action()
    {
        driver_->post_phase = kGatherPhase;
        int steps = 0;
        // The loop relies on the working phases lying below kIdlePhase. The limit of 50 turns a
        // pipeline that never rests into a failed expectation below and not a hang.
        while (driver_->post_phase < kIdlePhase && steps < 50) {
            driver_->advance_after_action();
            ++steps;
        }
        EXPECT_EQ(driver_->post_phase, kIdlePhase);
        return steps;
    }

    std::vector<std::u16string> logged() const
    {
        std::vector<std::u16string> lines;
        // Just the log orders count as lines; the other orders are skipped, and the order of the
        // lines is kept.
        for (const auto& order : played_)
            if (const auto* line = dynamic_cast<const act::log_t*>(order.get()))
                lines.emplace_back(line->text.view());
        return lines;
    }
    template <class Order>
    std::size_t played_count() const
    {
        std::size_t count = 0;
        // The match is by dynamic_cast, so an order of a type derived from Order is counted too.
        for (const auto& order : played_)
            count += dynamic_cast<const Order*>(order.get()) != nullptr ? 1 : 0;
        return count;
    }
    // Looks the object up by serial, since the test's own shared pointer keeps the object alive
    // after it has left the floor.
    bool on_floor(const unit::lower_t& object) const { return system_.lowers.find(object.serial) != nullptr; }

    battle_text_scope_t texts_;
    system_t system_;
    std::shared_ptr<unit::player_unit_t> hero_;
    std::shared_ptr<main_t> driver_;
    act::order_list_t played_;
};

TEST_F(after_action_test, a_skill_trap_goes_off_on_the_player_is_used_up_and_is_logged)
{
    const auto needle = lay_trap(kAfterActionNeedle);
    run_after_action();
    EXPECT_FALSE(on_floor(*needle));
    bool skill_used = false;
    // The trap's skill carries the same id as its floor record, so the trap's own id is what the
    // action orders are searched for.
    for (const auto& order : played_)
        if (const auto* use = dynamic_cast<const act::action_t*>(order.get()))
            skill_used = skill_used || use->skill.id == kAfterActionNeedle;
    EXPECT_TRUE(skill_used) << "the needle's skill was not used";
    EXPECT_EQ(played_count<act::del_unit_actor_t>(), 1u);
    ASSERT_FALSE(logged().empty());
    EXPECT_EQ(logged().front(), u"[40ff40]Poison Needle[] is here.");
    EXPECT_TRUE(turn_acknowledged(system_));
}

TEST_F(after_action_test, a_hidden_trap_that_stays_lights_up_as_it_goes_off)
{
    // The needle made to hide, reveal itself and stay (byte 71: bits 0 and 1).
    info::unitinf_t staying = *find_unitinf(kAfterActionNeedle);
    // reserved_69 begins at byte 69, so index 2 is byte 71. The change is made to a copy, which
    // leaves the table's needle as it was.
    staying.reserved_69[2] = kTrapRevealed | kTrapStays;
    const auto needle = std::static_pointer_cast<unit::ltrap_t>(add_floor_trap(system_, staying, kHeroCell, 0));
    // ext has to be set before the run, or its being clear afterwards would not show that going
    // off revealed the trap.
    ASSERT_TRUE(needle && needle->state.ext);
    run_after_action();
    EXPECT_TRUE(on_floor(*needle));
    EXPECT_FALSE(needle->state.ext);
    EXPECT_EQ(played_count<act::ignite_t>(), 1u) << "its actor shows once it is found";
    EXPECT_EQ(played_count<act::del_unit_actor_t>(), 0u);
}

TEST_F(after_action_test, the_cell_last_examined_gathers_nothing_until_the_player_comes_back)
{
    const auto herb = lay_herb();
    // player_cell holds the grid number of the cell examined last. Set to the hero's own cell, it
    // makes the gathering find nothing new.
    system_.player_cell = stratum::to_grid_no(kHeroCell);
    run_after_action();
    EXPECT_TRUE(on_floor(*herb)) << "the examined cell is not looked at again";
    EXPECT_TRUE(played_.empty());

    hero_->move_to({3, 2});
    // This run on (3, 2) makes that the examined cell, so coming back to (2, 2) counts as a new
    // arrival and the herb is gathered.
    run_after_action();
    hero_->move_to(kHeroCell);
    run_after_action();
    EXPECT_FALSE(on_floor(*herb));
    EXPECT_EQ(items_container().view().records.size(), 1u);
    EXPECT_EQ(played_count<act::se_speak_t>(), 1u);
    EXPECT_EQ(logged(), std::vector<std::u16string>{u"[ffff40]{00}Healing Herb[] was picked up."});
}

TEST_F(after_action_test, a_trap_of_a_smaller_kind_goes_off_before_the_item_on_its_cell)
{
    const auto herb = lay_herb();
    const auto stairs = lay_trap(kAfterActionStairs);
    driver_->post_phase = kGatherPhase;
    // The first step just gathers. The stairs and the herb then take one step each, which is why
    // the herb is still there after the second step and gone after the third.
    driver_->advance_after_action();
    ASSERT_EQ(driver_->post_phase, kHandlePhase);
    driver_->advance_after_action();
    EXPECT_EQ(result_section().get().result, kLeftByTrapResult) << "the stairs first: without a question box the floor is left";
    EXPECT_TRUE(on_floor(*herb));
    EXPECT_TRUE(on_floor(*stairs)) << "the stairs stay";
    driver_->advance_after_action();
    EXPECT_FALSE(on_floor(*herb));
}

TEST_F(after_action_test, the_avoidance_chance_of_one_avoids_every_trap_of_the_avoidable_kind)
{
    // The demo's tuning values with a sure avoidance.
    std::ifstream in(std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/tables/btConfig.json");
    picojson::value config;
    ASSERT_EQ("", picojson::parse(config, in));
    config.get<picojson::array>().at(kTrapAvoidanceConfig) = picojson::value(1.0);
    folder_.write("btConfig", datatool::build_value_document(config));
    // Unloads the values already read, so that the next lookup takes the document written above
    // with its avoidance chance of 1.0.
    bt_config_t::instance().unload();
    // Avoidance is a matter of chance, so several attempts are made: a chance of 1.0 has to hold
    // every time.
    for (int attempt = 0; attempt < 5; ++attempt) {
        played_.clear();
        const auto spikes = lay_trap(kAfterActionSpikes);
        // The hero does not move between attempts. Without this reset the second attempt would
        // find its cell already examined and gather nothing.
        system_.player_cell = -1;
        run_after_action();
        EXPECT_TRUE(on_floor(*spikes));
        EXPECT_EQ(played_count<act::action_t>(), 0u);
        EXPECT_EQ(logged(), (std::vector<std::u16string>{u"There is a [40ff40]Spike Trap[] here.", u"You dodged the trap."}));
        // An avoided trap stays on the floor, so it is taken away here; otherwise the next attempt
        // would meet two traps and log more than two lines.
        system_.lowers.erase_entries_with_key(spikes->serial);
    }
}

TEST_F(after_action_test, an_exit_question_answered_after_its_driver_went_leaves_the_battle_alone)
{
    struct question_case_t {
        const char* name;
        bool driver_gone;
        std::int32_t result;
    };
    for (const question_case_t c : {question_case_t{"answered in time", false, kLeftByTrapResult},
                                    question_case_t{"answered after the driver went", true, -1}}) {
        SCOPED_TRACE(c.name);
        reset_latest_result();
        std::function<void(bool)> answer;
        std::u16string asked;
        // Stands for the open question box. The driver is given a weak pointer to it, so the box
        // counts as open while this lives.
        const auto box = std::make_shared<int>(0);
        driver_->open_question = [&](const std::u16string& question, const std::u16string&, std::function<void(bool)> a) {
            asked = question;
            answer = std::move(a);
            return std::weak_ptr<void>(box);
        };
        const auto pit = lay_trap(kAfterActionPitfall);
        // Both rounds run on the same hero cell, so the cell has to be made unexamined again.
        system_.player_cell = -1;
        run_after_action();
        EXPECT_FALSE(on_floor(*pit));
        ASSERT_TRUE(answer) << "no question was asked";
        EXPECT_NE(asked.find(u"fell into a hole"), std::u16string::npos);
        EXPECT_EQ(result_section().get().result, -1) << "nothing is decided before the answer";
        if (c.driver_gone)
            driver_.reset();
        // The answer was moved out of the driver and can be called after the driver is gone. It
        // must then leave the result at -1.
        answer(true);
        EXPECT_EQ(result_section().get().result, c.result);
        if (!driver_)
            driver_ = make_battle_main(system_, nullptr, nullptr);
    }
}

TEST_F(after_action_test, an_object_that_vanished_ends_the_step_and_the_next_step_takes_the_rest)
{
    // The returned pointers are dropped on purpose: the floor has to be the sole owner, so that
    // erasing an object below really ends it.
    lay_herb();
    lay_herb();
    driver_->post_phase = kGatherPhase;
    driver_->advance_after_action();
    ASSERT_NE(driver_->pending_touches, nullptr);
    ASSERT_EQ(driver_->pending_touches->size(), 2u);
    // The step takes its object from the back of the list, so this is the one whose loss the next
    // step meets.
    const std::weak_ptr<unit::lower_t> gone = driver_->pending_touches->back().object;
    system_.lowers.erase_entries_with_key(gone.lock()->serial);
    ASSERT_TRUE(gone.expired());
    // The vanished object uses up this step without an order, and the phase stays at handling
    // because one herb is left.
    driver_->advance_after_action();
    EXPECT_EQ(driver_->post_phase, kHandlePhase);
    EXPECT_TRUE(played_.empty());
    driver_->advance_after_action();
    EXPECT_EQ(items_container().view().records.size(), 1u) << "the herb left over was picked up";
}

TEST_F(after_action_test, the_pick_up_on_the_way_takes_items_only_while_the_driver_lives)
{
    lay_herb();
    pickup_result_t taken = system_.hooks.pick_up_items.call_or(pickup_result_t{}, *hero_);
    EXPECT_EQ(taken.taken.size(), 1u);
    EXPECT_EQ(system_.player_cell, stratum::to_grid_no(kHeroCell));

    hero_->move_to({3, 2});
    lay_herb({3, 2});
    driver_.reset();
    // With the driver gone the hook falls back to the empty result passed in, so the second herb
    // stays on the floor and the container keeps its one record.
    taken = system_.hooks.pick_up_items.call_or(pickup_result_t{}, *hero_);
    EXPECT_TRUE(taken.taken.empty());
    EXPECT_EQ(items_container().view().records.size(), 1u);
}

}  // namespace
}  // namespace rothmel::battle::test
