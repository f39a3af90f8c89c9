// Detection granted and taken away by skills, the retreat request, and the burning of carried
// burnable items from the bag and from enemies.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/act/effect_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/suborder.h"
#include "battle/actions/items_fixture.h"
#include "battle/logic/actions/detection_actions.h"
#include "battle/logic/actions/retreat_cremation.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {

namespace detection_cremation_test {

constexpr std::int32_t kDetector = 0x220000dd;
constexpr std::int32_t kJamming = 0x220000de;
constexpr std::int32_t kRetreat = 0x220000df;
constexpr std::int32_t kCremation = 0x220000d0;
constexpr std::int32_t kTrapRecord = 0x210002af;
// The largest 32-bit integer as the limit makes a grant permanent: it gets no timed entry, while
// limits such as 5 or 7 do.
constexpr std::int32_t kPermanent = 0x7FFFFFFF;
constexpr std::int32_t kLevelUnchanged = static_cast<std::int32_t>(0x80000000u);

// Picks the suborders of one class in the order they were added. The pointers still belong to the
// order, so they are good only while its run is kept.
template <class Order>
std::vector<const Order*> suborders_of(const act::action_t& order)
{
    std::vector<const Order*> found;
    for (const auto& suborder : order.suborders)
        if (const auto* as = dynamic_cast<const Order*>(suborder.get()))
            found.push_back(as);
    return found;
}

// Each helper writes the skill's row, uses it from the hero without targets and keeps the run in
// last_, where the tests read the order. The next use replaces that run, so suborder pointers
// taken from the earlier one must not be used after it.
class detection_cremation : public items_fixture {
protected:
    // The trap is added to the system's lowers, where the skill finds it, and also returned, so a
    // test can read its state after the use.
    std::shared_ptr<unit::ltrap_t> hidden_trap(stratum::horizontal_t cell)
    {
        auto trap = std::make_shared<unit::ltrap_t>(
            unit::object_init_t{&system_, system_.take_serial(), &trap_record_, cell.x, cell.z},
            unit::trap_state_t{0, true});
        system_.lowers.add(trap);
        return trap;
    }

    // The row's parameters are the kinds' bits, the limit and the detection level, in that order.
    // By default the grant is permanent and leaves the level alone.
    void detect(std::int32_t bits, std::int32_t limit = kPermanent, std::int32_t level = kLevelUnchanged)
    {
        use_row(kDetector, 16, {bits, limit, level});
        last_ = use_skill(kDetector, *hero, {});
    }

    void jam(std::int32_t bits)
    {
        use_row(kJamming, 67, {bits});
        last_ = use_skill(kJamming, *hero, {});
    }

    info::unitinf_t trap_record_ = unit_record(kTrapRecord, 3, 0.0f, 0);
    std::unique_ptr<skill_use_run_t> last_;
};

TEST_F(detection_cremation, the_trap_kind_names_traps_and_uncovers_them)
{
    const auto first = hidden_trap({5, 5});
    const auto second = hidden_trap({6, 5});
    // 0x18 is 0x08, which the line calls traps, together with 0x10. The marker update further down
    // still carries both bits.
    detect(0x18);
    EXPECT_EQ(kind4_lines(last_->order), (std::vector<std::u16string>{u"#288 traps"})) << "0x10 goes unnamed";
    EXPECT_FALSE(first->state.ext);
    EXPECT_FALSE(second->state.ext);
    const auto ignited = suborders_of<act::ignite_actor_t>(last_->order);
    ASSERT_EQ(ignited.size(), 2u);
    EXPECT_TRUE(ignited[0]->with_sound) << "only the first uncovered trap is announced";
    EXPECT_FALSE(ignited[1]->with_sound);
    const auto markers = suborders_of<act::update_marker_t>(last_->order);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->marker_value, 0x18);
}

TEST_F(detection_cremation, each_grant_reports_by_its_bits)
{
    struct report_case_t {
        std::string name;
        std::int32_t bits;
        std::vector<std::u16string> lines;
    };
    // Bit 0x01 replaces the list of kinds: 0x09 holds the trap bit too, yet only the map's line
    // appears. Otherwise the named kinds are joined from the lowest bit up, 0x02 as enemies and
    // then 0x04 as items.
    const std::vector<report_case_t> cases = {
        {"the whole map has its own line", 0x01 | 0x08, {u"#7"}},
        {"two kinds joined", 0x02 | 0x04, {u"#288 enemies, items"}},
        {"no named kind: no line", 0x80, {}},
    };
    for (const report_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one system and nothing is taken back between them, so each line must
        // name the kinds of the current row and not those granted before.
        detect(c.bits);
        EXPECT_EQ(kind4_lines(last_->order), c.lines);
    }
}

TEST_F(detection_cremation, jamming_takes_skill_grants_and_keeps_the_three_source_words)
{
    // Word 0 holds the permanent grants of skills and starts empty; the other three words belong
    // to other sources and must come through the jamming unchanged.
    system_.marker_masks.fixed = {0, 0x02, 0x04, 0x40};
    // This grant is permanent and goes into word 0 as 0x22. The two after it have limits and
    // become timed entries, even though both carry the same bit.
    detect(0x02 | 0x20);
    detect(0x10, 5);
    detect(0x10, 7);
    EXPECT_EQ(system_.marker_masks.timed.size(), 2u) << "each timed grant is its own entry";
    // The mask covers every bit in play, 0x76 in all. Word 0 and both timed entries lose theirs,
    // but the combined mask is built again from the remaining words and stays at 0x46.
    jam(0x02 | 0x10 | 0x20 | 0x04 | 0x40);
    EXPECT_TRUE(system_.marker_masks.timed.empty());
    EXPECT_EQ(system_.marker_masks.fixed, (std::array<std::int32_t, 4>{0, 0x02, 0x04, 0x40}));
    EXPECT_EQ(system_.marker_masks.combined, 0x02 | 0x04 | 0x40) << "the other sources still show";
    EXPECT_TRUE(kind4_lines(last_->order).empty());
    EXPECT_EQ(suborders_of<act::update_marker_t>(last_->order).size(), 1u);
}

TEST_F(detection_cremation, a_new_detection_level_is_taken_once)
{
    // The radius starts at 4 so that the reset to 0 can be seen. It is set to 4 again before the
    // second use, where the level is already 3 and the radius must stay.
    status_instance().for_update().sight_radius = 4;
    detect(0x02, kPermanent, 3);
    EXPECT_EQ(system_.marker_masks.detection_level, 3);
    EXPECT_EQ(status_instance().get().sight_radius, 0) << "the sight is worked out again";
    status_instance().for_update().sight_radius = 4;
    detect(0x02, kPermanent, 3);
    EXPECT_EQ(status_instance().get().sight_radius, 4);
}

TEST_F(detection_cremation, the_detector_ai_test_wants_a_kind_not_yet_granted)
{
    use_row(kDetector, 16, {0x06, kPermanent, kLevelUnchanged});
    const info::skillinf_t& row = *find_skillinf(kDetector);
    // The row asks for 0x06. With 0x02 granted, 0x04 is still to be gained and the use is good;
    // once word 0 holds 0x06 nothing is left to gain.
    system_.marker_masks.fixed[0] = 0x02;
    EXPECT_EQ(logic::detector_ai_test(*goblin, *hero, row, 0), logic::kAiGood);
    system_.marker_masks.fixed[0] = 0x06;
    EXPECT_EQ(logic::detector_ai_test(*goblin, *hero, row, 0), logic::kAiNotGood);
}

TEST_F(detection_cremation, a_retreat_is_recorded_once_and_requested_each_time)
{
    use_row(kRetreat, 17, {});
    const auto first = use_skill(kRetreat, *hero, {});
    // 5 stands for a result recorded earlier. A retreat that set the result again would turn it
    // into 1, the value the first retreat gives.
    result_section().for_update().result = 5;
    const auto second = use_skill(kRetreat, *hero, {});
    EXPECT_EQ(result_section().get().result, 5) << "a result already recorded stays";
    ASSERT_EQ(system_.requests.size(), 2u);
    const auto held = suborders_of<act::discard_object_t<0>>(second->order);
    // The system's list has only weak references to the requests; the order's suborder is what
    // owns this one. Both must lead to the same object.
    ASSERT_EQ(held.size(), 1u);
    // The cast is not checked at run time, so it relies on the retreat putting a request of this
    // type into the suborder.
    const auto* request = static_cast<const logic::retreat_request_t*>(held[0]->object.get());
    EXPECT_EQ(request->kind, 7);
    EXPECT_EQ(request->counter, system_.requests[1].lock());
}

TEST_F(detection_cremation, the_first_retreat_sets_the_result)
{
    use_row(kRetreat, 17, {});
    use_skill(kRetreat, *hero, {});
    EXPECT_EQ(result_section().get().result, 1);
}

// The chance and the weights for two and three items go into the row as floats. What is left is
// counted in pieces for the bag, which starts with five, and in held items for the enemy, which
// starts with two.
struct burn_case_t {
    std::string name;
    std::int32_t mode;
    float chance;
    float two;
    float three;
    std::int32_t bag_left;
    std::int32_t enemy_left;
};

TEST_F(detection_cremation, burn_counts_by_the_row)
{
    // In the second case three burn from the bag, 5 to 2, while the enemy has only two and ends at
    // 0. Mode 1 ignores the same weight: one piece goes from the bag and the enemy keeps both.
    const std::vector<burn_case_t> cases = {
        {"one item each", 0, 1.0f, 0.0f, 0.0f, 4, 1},
        {"the three-item weight alone", 0, 1.0f, 0.0f, 2.0f, 2, 0},
        {"nothing without the chance", 0, 0.0f, 1.0f, 1.0f, 5, 2},
        {"mode 1 spares the enemies and burns one", 1, 1.0f, 0.0f, 2.0f, 4, 2},
        {"a chance that is no number burns nothing", 0, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 5, 2},
        {"weights that are no number burn one", 0, 1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 4, 1},
    };
    for (const burn_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's parameters are integers, so the floats are stored by their bits: 1.0f becomes
        // 0x3F800000. A plain conversion would store 1, which reads back as a float close to zero.
        use_row(kCremation, 18, {c.mode, 0, 0, 0, 0, std::bit_cast<std::int32_t>(c.chance),
                                 std::bit_cast<std::int32_t>(c.two), std::bit_cast<std::int32_t>(c.three)});
        party_bag() = {stack_of(kBagFirewood, 5), stack_of(kBagScroll, 1)};
        const auto enemy = make_enemy(kGoblin, 1, 0x0100, {8, 3});
        // Two stacks of one piece each, so every burned piece removes a whole entry from the
        // enemy's list.
        enemy->give_item(stack_of(kBagFirewood, 1));
        enemy->give_item(stack_of(kBagFirewood, 1));
        use_skill(kCremation, *hero, {hero.get(), enemy.get()});
        // The pieces of all firewood stacks are added up, and the scroll beside them is left out.
        std::int32_t firewood = 0;
        for (const item_t& item : items_container().view().records)
            firewood += item.id == kBagFirewood ? item.stack.count : 0;
        EXPECT_EQ(firewood, c.bag_left);
        EXPECT_EQ(static_cast<std::int32_t>(enemy->level_record().held_items.size()), c.enemy_left);
        // Each case makes its own enemy on the same cell, so the last one has to leave the system
        // first.
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(detection_cremation, three_from_a_stack_of_five_make_one_line)
{
    // The plain 0 needs no cast, since its bits are also those of 0.0f.
    use_row(kCremation, 18, {0, 0, 0, 0, 0, std::bit_cast<std::int32_t>(1.0f), 0, std::bit_cast<std::int32_t>(2.0f)});
    party_bag() = {stack_of(kBagFirewood, 5)};
    // The goblin uses the skill on the hero, so the burned pieces come out of the party's bag and
    // the line names the hero as their carrier.
    const auto run = use_skill(kCremation, *goblin, {hero.get()});
    EXPECT_EQ(items_container().view().records.front().stack.count, 2);
    const auto lines = suborders_of<act::show_log_t<6>>(run->order);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::u16string(lines[0]->text.view()), u"#86 [80ffff]Hero[] [ffff40]Firewood[] 3");
    const auto burns = suborders_of<act::burn_item_t<6>>(run->order);
    ASSERT_EQ(burns.size(), 1u);
    EXPECT_EQ(burns[0]->item, kBagFirewood);
}

TEST_F(detection_cremation, the_last_piece_in_use_is_not_burned)
{
    use_row(kCremation, 18, {1, 0, 0, 0, 0, std::bit_cast<std::int32_t>(1.0f), 0, 0});
    for (const std::int32_t pieces : {1, 2}) {
        SCOPED_TRACE(pieces);
        party_bag() = {stack_of(kBagFirewood, pieces)};
        // The use is prepared and run by hand because the item in use has to be set in between.
        // Once the actions are made and the passes run, it would be too late.
        auto run = prepare_use(kCremation, *hero, {});
        run->skill_use->item = unit::copy_item_for_use(items_container().view().records[0]);
        // Slot 0 is the firewood stack itself, so the use and the burning compete for the same
        // pieces.
        run->skill_use->item_slot = 0;
        run->list = logic::make_actions(run->args(), logic::build_effect_list(*run->skill_use->skill), run->targets);
        logic::run_action_passes(run->list, run->order, *run->skill_use, run->targets, {});
        EXPECT_EQ(items_container().view().records.front().stack.count, 1) << "one piece is always left";
        // With one piece there is nothing to spare and no burn suborder; with two, one burns and
        // the piece in use remains.
        EXPECT_EQ(suborders_of<act::burn_item_t<3>>(run->order).size(), pieces == 1 ? 0u : 1u);
    }
}

}  // namespace detection_cremation_test

}  // namespace rothmel::battle::test
