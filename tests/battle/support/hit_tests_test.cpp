// The hit tests of the effect actions: fixed rules before the roll, the memo that answers a
// second question without a draw, and which stored seed each roll steps.
#include "battle/support/hit_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "battle/support/seed_roles.h"
#include "battle/unit/unit_snapshot.h"
#include "battle/unit_fixture.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {

namespace hit_tests_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The seeds differ from each other, so a draw on the wrong one shows, and none is zero, because an
// xorshift state of zero stays zero and its steps could not be counted.
constexpr std::uint32_t kSeedA = 0x1234567u;
constexpr std::uint32_t kSeedB = 0x7654321u;
constexpr std::uint32_t kCaptureSeed = 0x2468ACEu;

// Hands out a writable reference into the dungeon's seed words, so a test can set a seed by
// assignment; seed_now reads the same word back through the read-only access.
std::uint32_t& stored_seed(seed_role_t role) { return dungeon_instance().for_update().words[seed_position(role)]; }
std::uint32_t seed_now(seed_role_t role) { return dungeon_instance().get().words[seed_position(role)]; }

// Gives the state a seed has after that many draws. The tests count draws by comparing it with the
// stored seed; zero steps give the seed back unchanged.
std::uint32_t stepped(std::uint32_t seed, int steps)
{
    xorshift32_t engine(seed);
    for (int i = 0; i < steps; ++i)
        engine();
    return engine.x;
}

// A NaN probability stands for a row that names none. first_param matters to the unequip test,
// which passes a slot mask in it.
info::skillinf_t skill_with(double probability, std::int32_t first_param = 0)
{
    auto row = rothmel::test::blank<info::skillinf_t>();
    row.id = 0x22000050;
    row.probability = static_cast<float>(probability);
    row.params[0] = first_param;
    return row;
}

// Adds a dagger whose first word is the wearer. It goes to the end of the container, where later
// changes reach it through records.back().
void wear(std::int32_t wearer, std::uint32_t extra_flags)
{
    item_t item;
    item.id = kDagger;
    item.info = find_unitinf(kDagger);
    item.flags = item_flags::individual | item_flags::identified | extra_flags;
    item.words[0] = wearer;
    items_container().view_for_update().records.push_back(item);
}

class hit_tests_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        items_container().view_for_update().records.clear();
        stored_seed(seed_role_t::hit_a) = kSeedA;
        stored_seed(seed_role_t::hit_b) = kSeedB;
        stored_seed(seed_role_t::capture) = kCaptureSeed;
        stored_seed(seed_role_t::chance) = 0x13579BDu;
        capture_ready_flag() = 1;
    }
    void TearDown() override
    {
        items_container().view_for_update().records.clear();
        unit_fixture::TearDown();
    }
};

struct roll_case_t {
    std::string name;
    double probability;
    bool locked_item;
    std::int32_t selector;
    std::int32_t outcome;  // -9: whatever the roll gives
    bool remembered;
    // Draws expected from the first question. One roll costs two, so an even chance has 2 on the
    // selected seed and 0 on the other.
    int steps_a;
    int steps_b;
};

TEST_F(hit_tests_fixture, curse_rolls_on_the_selected_seed_only_when_the_rules_leave_it_open)
{
    const std::vector<roll_case_t> cases = {
        {"certain: no draw", 1.0, true, 0, kLands, true, 0, 0},
        {"never: no draw", 0.0, true, 0, kEvaded, true, 0, 0},
        {"no probability: lands without the item rule", kNaN, false, 0, kLands, true, 0, 0},
        {"no locked item: evades, not remembered", 0.5, false, 0, kEvaded, false, 0, 0},
        {"an even chance rolls on seed A", 0.5, true, 0, -9, true, 2, 0},
        {"selector 1 rolls on seed B", 0.5, true, 1, -9, true, 0, 2},
    };
    for (const roll_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a locked item worn in an earlier case would still satisfy the item rule in
        // the case that has none.
        items_container().view_for_update().records.clear();
        if (c.locked_item)
            wear(kHero, item_flags::locked);
        stored_seed(seed_role_t::hit_a) = kSeedA;
        stored_seed(seed_role_t::hit_b) = kSeedB;
        auto enemy = make_enemy(kGoblin, 1);
        unit::unit_snapshot_t target(enemy);
        const info::skillinf_t skill = skill_with(c.probability);
        hit_memo_t memo;
        const std::int32_t outcome = curse_evaded(memo, target, c.selector, skill);
        if (c.outcome != -9) {
            EXPECT_EQ(outcome, c.outcome);
        }
        EXPECT_EQ(memo.count(enemy->serial), c.remembered ? 1u : 0u);
        EXPECT_EQ(seed_now(seed_role_t::hit_a), stepped(kSeedA, c.steps_a));
        EXPECT_EQ(seed_now(seed_role_t::hit_b), stepped(kSeedB, c.steps_b));
        // Asked again within the same action: the same answer and no further draw.
        EXPECT_EQ(curse_evaded(memo, target, c.selector, skill), outcome);
        // A remembered roll stays at its first count: 2 * 1 = 2 steps. The unremembered case may
        // be worked out again, but its count is 0 * 2 = 0, so it too must not draw.
        EXPECT_EQ(seed_now(seed_role_t::hit_a), stepped(kSeedA, c.steps_a * (c.remembered ? 1 : 2)));
        system_.remove_unit(enemy->serial);
    }
}

// The probability is 1.0, which lands the curse on an ordinary goblin, so here its evasion comes
// from the target's own state. The empty memo shows that the refusal is not recorded.
TEST_F(hit_tests_fixture, curse_and_appraise_never_strike_the_fallen_or_fixed)
{
    wear(kHero, item_flags::locked);
    auto fallen = make_enemy(kGoblin, 1);
    fallen->set_stored_hp(0.0, false);
    auto crate = make_enemy(kCrate, 1);
    for (const auto& unit : {fallen, crate}) {
        unit::unit_snapshot_t target(unit);
        hit_memo_t memo;
        EXPECT_EQ(curse_evaded(memo, target, 0, skill_with(1.0)), kEvaded);
        EXPECT_EQ(appraise_evaded(memo, target, 0, skill_with(1.0)), kEvaded);
        EXPECT_TRUE(memo.empty());
    }
}

// One memo serves both questions: had the first evasion been remembered, the second would repeat
// kEvaded instead of landing.
TEST_F(hit_tests_fixture, appraise_needs_an_item_not_yet_known)
{
    auto enemy = make_enemy(kGoblin, 1);
    unit::unit_snapshot_t target(enemy);
    hit_memo_t memo;
    wear(kHero, 0);
    EXPECT_EQ(appraise_evaded(memo, target, 0, skill_with(1.0)), kEvaded);
    items_container().view_for_update().records.back().flags = item_flags::individual | item_flags::unidentified;
    EXPECT_EQ(appraise_evaded(memo, target, 0, skill_with(1.0)), kLands);
}

TEST_F(hit_tests_fixture, a_resisted_target_evades_every_later_condition_without_the_memo)
{
    auto enemy = make_enemy(kGoblin, 1);
    for (const std::size_t mark : {kResistedBy36, kResistedBy105}) {
        unit::unit_snapshot_t target(enemy);
        target.results.avoidance[mark] = 1;
        // The memo already says the condition lands, yet the answer is kEvaded: the mark is looked
        // at before the memo, and the stored kLands is left as it was.
        hit_memo_t memo{{enemy->serial, kLands}};
        EXPECT_EQ(inflict_evaded(memo, target, infliction_t{}, 0, {}), kEvaded);
        EXPECT_EQ(memo.at(enemy->serial), kLands);
    }
}

TEST_F(hit_tests_fixture, inflict_lands_by_its_fixed_rules_and_remembers_them)
{
    auto enemy = make_enemy(kGoblin, 1);
    const std::uint32_t chance_seed = seed_now(seed_role_t::chance);
    struct case_t {
        std::string name;
        infliction_t infliction;
        std::int32_t sure_word;
        std::int32_t outcome;
    };
    // The third value is the evasion percentage. In the first two cases it is 100 and the
    // condition still lands, so the 0x08 flag and a sure word of 1 both outrank it; with neither,
    // 100 evades and 0 lands.
    const std::vector<case_t> cases = {
        {"always lands", {0x01, 0x08, 100}, 0, kLands},
        {"the context's sure word", {0x01, 0, 100}, 1, kLands},
        {"a certain evasion percentage", {0, 0, 100}, 0, kEvaded},
        {"nothing against it", {0, 0, 0}, 0, kLands},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        unit::unit_snapshot_t target(enemy);
        hit_memo_t memo;
        EXPECT_EQ(inflict_evaded(memo, target, c.infliction, c.sure_word, {}), c.outcome);
        EXPECT_EQ(memo.at(enemy->serial), c.outcome);
    }
    EXPECT_EQ(seed_now(seed_role_t::chance), chance_seed);
}

// Half a hit point already counts as fallen, and the 0x08 flag that beat a 100 percent evasion
// above does not help here. Unlike the curse's refusal, this evasion is written to the memo.
TEST_F(hit_tests_fixture, inflict_on_a_fallen_target_is_remembered_as_evaded)
{
    auto enemy = make_enemy(kGoblin, 1);
    enemy->set_stored_hp(0.5, false);
    unit::unit_snapshot_t target(enemy);
    hit_memo_t memo;
    EXPECT_EQ(inflict_evaded(memo, target, {0, 0x08, 0}, 0, {}), kEvaded);
    EXPECT_EQ(memo.at(enemy->serial), kEvaded);
}

TEST_F(hit_tests_fixture, capture_counts_every_computed_attempt_and_succeeds_at_the_limit)
{
    auto row = rothmel::test::blank<info::captureinf_t>();
    row.id = 1;
    row.valet_id = kCompanion;
    row.attempts = 2;  // rates 0: every roll before the limit fails without a draw
    const capture_info_t info{1, &row};
    auto player = make_player();
    auto enemy = make_enemy(kGoblin, 1);
    {
        // The limit is 2. The first call computes a failure and raises the counter to 1; the
        // second is answered from the memo, so the counter stays at 1.
        unit::unit_snapshot_t target(enemy);
        hit_memo_t memo;
        EXPECT_EQ(capture_outcome(memo, target, *player, info), kCaptureFailed);
        EXPECT_EQ(capture_outcome(memo, target, *player, info), kCaptureFailed);
        EXPECT_EQ(store_sections().cvalet.get().at(kCompanion), 1);
    }
    unit::unit_snapshot_t target(enemy);
    // An empty memo forces a new computed attempt, which brings the counter to 2, the limit, and
    // lands without touching the capture seed.
    hit_memo_t memo;
    EXPECT_EQ(capture_outcome(memo, target, *player, info), kLands);
    EXPECT_EQ(store_sections().cvalet.get().at(kCompanion), 2);
    EXPECT_EQ(seed_now(seed_role_t::capture), kCaptureSeed);
}

TEST_F(hit_tests_fixture, capture_refusals_come_before_the_memo_and_the_counter)
{
    auto row = rothmel::test::blank<info::captureinf_t>();
    row.valet_id = kCompanion;
    // With a limit of 1 the first computed attempt would land, so a case that slipped past its
    // refusal would be noticed at once.
    row.attempts = 1;
    auto player = make_player();
    auto enemy = make_enemy(kGoblin, 1);
    auto boss = make_enemy(kGoblin, 1, 0x0200);
    struct case_t {
        std::string name;
        std::shared_ptr<unit::unit_t> target;
        capture_info_t info;
        std::uint8_t ready;
        std::int32_t outcome;
    };
    // The boss appears twice: not ready it gives kCaptureNotReady, ready it gives kCaptureRefused,
    // so readiness is asked before the boss rule.
    const std::vector<case_t> cases = {
        {"the player", player, {1, &row}, 1, kCaptureRefused},
        {"the actor itself", enemy, {1, &row}, 1, kCaptureRefused},
        {"not ready", boss, {1, &row}, 0, kCaptureNotReady},
        {"a boss", boss, {1, &row}, 1, kCaptureRefused},
        {"no capture row", enemy, {1, nullptr}, 1, kCaptureRefused},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        capture_ready_flag() = c.ready;
        unit::unit_snapshot_t target(c.target);
        hit_memo_t memo;
        // The actor is picked by the case's name, so renaming that case would silently make the
        // player the actor.
        const unit::unit_t& actor =
            c.name == "the actor itself" ? static_cast<const unit::unit_t&>(*enemy) : *player;
        EXPECT_EQ(capture_outcome(memo, target, actor, c.info), c.outcome);
        EXPECT_TRUE(memo.empty());
    }
    EXPECT_EQ(store_sections().cvalet.get().count(kCompanion), 0u);
}

TEST_F(hit_tests_fixture, only_the_player_can_be_unequipped)
{
    auto player = make_player();
    auto enemy = make_enemy(kGoblin, 1);
    wear(kHero, 0);
    // The first parameter is a mask of slots: 0x1 asks for slot 0, where the dagger is, and 0x2
    // for slot 1, which is empty.
    const info::skillinf_t skill = skill_with(1.0, 0x1);
    {
        unit::unit_snapshot_t target(enemy);
        hit_memo_t memo;
        EXPECT_EQ(unequip_evaded(memo, target, 0, skill), kEvaded);
        EXPECT_TRUE(memo.empty());
    }
    unit::unit_snapshot_t target(player);
    hit_memo_t memo;
    // This evasion must not be remembered, since the next question uses the same memo and has to
    // land.
    EXPECT_EQ(unequip_evaded(memo, target, 0, skill_with(1.0, 0x2)), kEvaded) << "no item in slot 1";
    EXPECT_EQ(unequip_evaded(memo, target, 0, skill), kLands);
    items_container().view_for_update().records.back().flags |= item_flags::locked;
    // The old memo could answer from the earlier landing and hide the lock, so the changed item is
    // asked about with an empty one.
    hit_memo_t fresh;
    EXPECT_EQ(unequip_evaded(fresh, target, 0, skill), kEvaded) << "a locked item stays on";
    EXPECT_TRUE(fresh.empty());
}

}  // namespace hit_tests_test

}  // namespace rothmel::battle::test
