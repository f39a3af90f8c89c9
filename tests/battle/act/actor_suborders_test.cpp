/*
 * Checks when suborders on actors queue their commands and what these do to the actor once the
 * tracks run. Each test calls body with the fixture's clock, which puts commands behind nodes of
 * the free track, and then inspects the waiting nodes, or starts the tracks and steps frames, or
 * both. fresh_tracks comes before each further order so that earlier commands are not counted,
 * while the actors stay in the presentation from one part of a test to the next.
 */
#include "battle/act/actor_suborders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/act/recording_facade.h"
#include "battle/act/suborder_fixture.h"
#include "presentation/interface/actor.h"

namespace rothmel::battle::act::actor_suborders_test {
namespace {

constexpr std::int32_t kUnit = 1;

class ActorSuborders : public act_test::SuborderFixture {
protected:
    void SetUp() override
    {
        SuborderFixture::SetUp();
        actor_ = add_unit(kUnit, 2, 2);
    }
    void TearDown() override
    {
        actor_.reset();
        SuborderFixture::TearDown();
    }

    // The kinds of the commands in the chain that starts behind the node, following first
    // followers, and of the other followers of the node itself.
    static std::vector<std::string> chain_kinds(const driver::node_ptr& node)
    {
        std::vector<std::string> kinds;
        // Follows only the first follower of each node, so side branches do not appear, and a node
        // with nothing behind it gives an empty list.
        for (driver::node_ptr at = node; !at->followers.empty(); at = at->followers.front())
            kinds.push_back(act_test::recording_kind_of(*at->followers.front()));
        return kinds;
    }

    std::shared_ptr<Interface::actor_t> actor_;
};

// Each suborder asks the free track for the node of its time; nothing goes onto the action track.
TEST_F(ActorSuborders, EachQueuesAtItsTime)
{
    // Held through the whole loop, since group entries whose token has ended queue nothing.
    auto token = std::make_shared<std::int32_t>(0);
    struct case_t {
        const char* name;
        std::function<std::unique_ptr<suborder_t>()> make;
        double wait;
    };
    // The waits show what moves an order: the late flag turns 0.4 into 0.8, at_start gives 0.0,
    // and hides_so waits 1.0 with 5 and 1.5 with 7. An erasure delay of 0.5 or an entry's 0.2 does
    // not shift the node, and a list without units still asks for one.
    const std::vector<case_t> cases = {
        {"erase", [] { return std::make_unique<erase_actor_t>(kUnit, 0.0, false); }, 0.4},
        {"erase late", [] { return std::make_unique<erase_actor_t>(kUnit, 0.5, true); }, 0.8},
        {"erase several", [] { return std::make_unique<erase_actors_t>(std::vector<std::int32_t>{kUnit}, nullptr, false, 1); }, 0.4},
        {"erase several late", [] { return std::make_unique<erase_actors_t>(std::vector<std::int32_t>{}, nullptr, true, 1); }, 0.8},
        {"hide", [&] { return std::make_unique<hide_actor_t>(kUnit, token, false, false, false); }, 0.4},
        {"modify", [] { return std::make_unique<modify_actor_s>(); }, 0.4},
        {"modify at the start",
         [] {
             auto order = std::make_unique<modify_actor_s>();
             order->at_start = true;
             return order;
         },
         0.0},
        {"begin hug", [] { return std::make_unique<begin_hug_so>(kUnit, 2, true); }, 0.4},
        {"end hug", [] { return std::make_unique<end_hug_so>(kUnit, 3, 4, 2); }, 0.4},
        {"ignite", [] { return std::make_unique<ignite_actor_t>(kUnit, true, true); }, 0.4},
        {"dash", [] { return std::make_unique<dash_actor_t>(); }, 1.2},
        {"shows", [&] { return std::make_unique<shows_so<3>>(std::vector<show_entry_t>{{kUnit, token}}, true, false, 0); }, 0.4},
        {"hides at 1000", [&] { return std::make_unique<hides_so<5>>(std::vector<hide_entry_t>{{token, 0.2, kUnit}}, false, false, 0); }, 1.0},
        {"hides at latest", [&] { return std::make_unique<hides_so<7>>(std::vector<hide_entry_t>{{token, 0.2, kUnit}}, false, false, 0); }, 1.5},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_tracks();
        c.make()->body(*facade_, *timelines_, clock_);
        EXPECT_EQ(only_free_wait(), c.wait);
        EXPECT_TRUE(timelines_->action.base()->followers.empty());
    }
}

TEST_F(ActorSuborders, BeginHugNeverWaitsForANegativeAnchor)
{
    // An anchor of -0.3 would put the node before the start of the track, so the wait is raised to
    // 0.0.
    clock_.anchor_400 = -0.3;
    begin_hug_so(kUnit, 2, false).body(*facade_, *timelines_, clock_);
    EXPECT_EQ(only_free_wait(), 0.0);
}

// With a delay the actor is hidden at once, kept for the delay, then removed; without one it is
// removed at once and never hidden.
TEST_F(ActorSuborders, ErasedActorIsHiddenForItsDelay)
{
    struct case_t {
        double delay;
        std::vector<std::string> chain;
    };
    // The delay of 0.5 must stay last, because the frames after the loop play the tracks left by
    // the final case. A negative delay counts as none.
    const case_t cases[] = {
        {0.0, {"callback_t"}},
        {-1.0, {"callback_t"}},
        {0.5, {"actor_callback_t", "wait_time_t", "callback_t", "callback_t"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.delay);
        fresh_tracks();
        erase_actor_t(kUnit, c.delay, false).body(*facade_, *timelines_, clock_);
        EXPECT_EQ(chain_kinds(timelines_->free.at(0.4)), c.chain);
    }
    start_tracks();  // the tracks of the delay of 0.5 s
    // Six frames reach 0.6 s, past the hiding at 0.4 and short of the removal at 0.4 + 0.5 = 0.9;
    // the eight after them reach 1.4.
    frames(6, 0.1);
    ASSERT_NE(implement_->find_actor(kUnit), nullptr) << "the delayed removal is still waiting";
    EXPECT_TRUE(facade_->is_actor_hidden(kUnit));
    frames(8, 0.1);
    // actor_ still holds the object, so the lookup shows that the presentation has let the actor
    // go, not that it was destroyed.
    EXPECT_EQ(implement_->find_actor(kUnit), nullptr);
}

// The held object goes first; then every unit's smoke and removal start together behind it.
TEST_F(ActorSuborders, SeveralActorsGoBehindTheRelease)
{
    add_unit(2, 4, 4);
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watched = held;
    // The move leaves the order as the only owner, so watched can expire only when the order's
    // side lets go. body then takes the object out of order.held and hands it to the queued
    // release.
    erase_actors_t order({kUnit, 2}, std::move(held), false, 2);
    order.body(*facade_, *timelines_, clock_);
    EXPECT_EQ(order.held, nullptr);
    ASSERT_FALSE(timelines_->free.at(0.4)->followers.empty());
    const driver::node_ptr release = timelines_->free.at(0.4)->followers.front();
    EXPECT_EQ(release->followers.size(), 2u);
    start_tracks();
    frames(10, 0.1);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(implement_->find_actor(kUnit), nullptr);
    EXPECT_EQ(implement_->find_actor(2), nullptr);

    fresh_tracks();
    // With no units to remove the release is still queued, so the held object does not stay
    // behind.
    erase_actors_t none({}, std::make_shared<int>(1), false, 2);
    none.body(*facade_, *timelines_, clock_);
    EXPECT_EQ(chain_kinds(timelines_->free.at(0.4)), std::vector<std::string>{"callback_t"}) << "only the release";
}

// A lasting hide takes a fresh token that the actor keeps; a plain one lasts as long as the
// creator's token.
TEST_F(ActorSuborders, HideLastsByItsToken)
{
    auto creators = std::make_shared<std::int32_t>(0);
    hide_actor_t lasting(kUnit, creators, true, false, true);
    lasting.body(*facade_, *timelines_, clock_);
    EXPECT_NE(lasting.token, creators);
    std::weak_ptr<std::int32_t> kept = lasting.token;
    // Dropping the order's reference leaves the fresh token to the queued command and then to the
    // actor. creators is still alive, but it is a different token and cannot explain the hiding.
    lasting.token.reset();
    start_tracks();
    frames(6, 0.1);
    EXPECT_FALSE(kept.expired()) << "the actor holds the token";
    EXPECT_TRUE(facade_->is_actor_hidden(kUnit));

    add_unit(2, 4, 4);
    fresh_tracks();
    auto token = std::make_shared<std::int32_t>(0);
    hide_actor_t plain(2, token, true, false, false);
    plain.body(*facade_, *timelines_, clock_);
    plain.token.reset();
    start_tracks();
    frames(6, 0.1);
    EXPECT_TRUE(facade_->is_actor_hidden(2));
    // This is the last reference outside the presentation; the actor shows again because a plain
    // hide does not keep the token alive.
    token.reset();
    frames(10, 0.1);
    EXPECT_FALSE(facade_->is_actor_hidden(2));
}

// Entries whose token has ended are skipped; a list of ended tokens queues nothing.
TEST_F(ActorSuborders, GroupsSkipEndedTokens)
{
    auto alive = std::make_shared<std::int32_t>(0);
    // The temporary owner dies with this statement, so ended has expired from the start.
    std::weak_ptr<const void> ended = std::make_shared<std::int32_t>(0);
    shows_so<3> shows({{kUnit, alive}, {2, ended}}, true, true, 1);
    shows.body(*facade_, *timelines_, clock_);
    EXPECT_EQ(timelines_->free.at(0.4)->followers.size(), 1u);
    EXPECT_TRUE(shows.entries.front().token.expired()) << "the token moved into the command";

    fresh_tracks();
    hides_so<5> hides({{ended, 0.2, kUnit}, {ended, 0.2, 2}}, false, false, 0);
    hides.body(*facade_, *timelines_, clock_);
    EXPECT_TRUE(timelines_->free.at(1.0)->followers.empty());

    fresh_tracks();
    hides_so<5> hide_one({{alive, 0.0, kUnit}}, true, false, 0);
    hide_one.body(*facade_, *timelines_, clock_);
    start_tracks();
    // Thirteen frames pass the 1.0 s node of hides_so<5>. alive is held to the end of the test, so
    // the hide is still in force.
    frames(13, 0.1);
    EXPECT_TRUE(facade_->is_actor_hidden(kUnit));
}

TEST_F(ActorSuborders, IgniteSoundsOnlyWhenLit)
{
    struct case_t {
        bool lit;
        bool with_sound;
        std::size_t commands;  // at anchor_400: the switch, and the sound's wait
    };
    // with_sound alone adds nothing: the sound needs lit as well, which leaves the switch as the
    // single command in the other two cases.
    for (const case_t c : {case_t{true, true, 2}, case_t{false, true, 1}, case_t{true, false, 1}}) {
        SCOPED_TRACE(c.lit);
        fresh_tracks();
        ignite_actor_t(kUnit, c.lit, c.with_sound).body(*facade_, *timelines_, clock_);
        EXPECT_EQ(timelines_->free.at(0.4)->followers.size(), c.commands);
    }
}

// A dash ends the regard and moves the camera before the actor turns and is placed; without one
// only the turn and the place are queued.
TEST_F(ActorSuborders, DashEndMovesTheCameraOnlyForADash)
{
    struct case_t {
        bool dash;
        std::int32_t x;
        std::int32_t z;
    };
    // The two cases aim at different cells, so the second cannot pass on the position left by the
    // first. The chain has 2 + 2 = 4 commands with a dash and 0 + 2 = 2 without.
    for (const case_t c : {case_t{true, 5, 6}, case_t{false, 7, 3}}) {
        SCOPED_TRACE(c.dash);
        fresh_tracks();
        dash_actor_t order;
        order.turn_unit = order.unit = kUnit;
        order.direction = 4;
        order.cell_x = c.x;
        order.cell_z = c.z;
        order.dash = c.dash;
        order.body(*facade_, *timelines_, clock_);
        const std::size_t camera_commands = c.dash ? 2 : 0;
        EXPECT_EQ(chain_kinds(timelines_->free.at(1.2)).size(), camera_commands + 2);
        start_tracks();
        frames(20, 0.1);
        EXPECT_EQ(actor_->base_position().x, world(c.x, c.z).x);
        EXPECT_EQ(actor_->base_position().z, world(c.x, c.z).z);
    }
}

TEST_F(ActorSuborders, ModifiedActorGetsItsFooterBehindTheChange)
{
    // The footer command is queued for an empty text as well, so the chain is two commands long in
    // both rounds.
    for (const bool with_text : {false, true}) {
        SCOPED_TRACE(with_text);
        fresh_tracks();
        modify_actor_s order;
        order.unit = kUnit;
        order.race = kWalkerRecord;
        order.footer = with_text ? u"Walker" : u"";
        order.hp = 5.0;
        order.max_hp = 10.0;
        order.body(*facade_, *timelines_, clock_);
        EXPECT_EQ(chain_kinds(timelines_->free.at(0.4)).size(), 2u);
    }
}

}  // namespace
}  // namespace rothmel::battle::act::actor_suborders_test
