// The commands that reach past the panels act when their chain reaches them: the music kept
// around a pause and resumed, the marker value, the cells handed to the floor as seen, and the
// mark tokens a unit's actor keeps while it lives.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/layer3d.h"
#include "framework/scene_links.h"
#include "presentation/hud/battle_commands.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/interface/actor.h"
#include "script/host/script_variables.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::Interface::hud_test {
namespace {

// Plays commands through the facade's chain and looks at what they leave behind: the script
// variable MusicNo, a word of the dungeon record, the implement's fields and the layer's freeze. A
// factory makes a node, play() hands it to the chain, and nothing happens until a frame steps the
// chain. Several effects last only as long as a shared token is held, so the tests watch weak
// references to see them end.
class BattleCommands : public HudFixture {
protected:
    // The record goes in after the base fixture is up, and TearDown takes it out before the base
    // goes down.
    void SetUp() override
    {
        HudFixture::SetUp();
        install_dungeon(std::make_unique<dungeon_section_t>());
    }
    void TearDown() override
    {
        install_dungeon(nullptr);
        // Script variables outlive the test, and the next one must not start with music playing.
        SetVar("MusicNo", 0);
        HudFixture::TearDown();
    }
    // Plays the command half a second into a chain and steps past it.
    void play_later(const driver::node_ptr& command)
    {
        driver::node_ptr first = facade_->wait_time(0.5);
        first->push(command);
        play(first);
        // A frame of zero seconds starts the chain without using up the wait, so the command is
        // still pending when this returns. 20 frames of 0.05 s then pass the half second.
        frame(0.0);
    }
    void play_now(const driver::node_ptr& command)
    {
        play(command);
        frame(0.0);
    }
    // Word 41 of the dungeon record holds the number of the kept music.
    static std::int32_t kept_music() { return static_cast<std::int32_t>(dungeon_instance().get().words[41]); }
};

TEST_F(BattleCommands, ThePlayingMusicIsKeptInThePauseAndPlaysAgainAfterIt)
{
    SetVar("MusicNo", 7);
    // Mode 0 keeps the playing number, 1 stops the music and 2 plays what was kept.
    play_now(make_music_callback(*facade_, 0));
    EXPECT_EQ(kept_music(), 7);
    play_now(make_music_callback(*facade_, 1));
    EXPECT_EQ(GetVar("MusicNo"), 0) << "stopped";
    play_now(make_music_callback(*facade_, 2));
    EXPECT_EQ(GetVar("MusicNo"), 7) << "the kept music plays";
}

TEST_F(BattleCommands, NoMusicPlayingKeepsNothingAndNothingKeptOnlyStops)
{
    dungeon_instance().for_update().words[41] = 3;
    SetVar("MusicNo", 0);
    play_now(make_music_callback(*facade_, 0));
    EXPECT_EQ(kept_music(), 3) << "a silent pause keeps the music kept before";
    // With nothing kept, mode 2 sets MusicNo to 0, so 5 does not play on.
    dungeon_instance().for_update().words[41] = 0;
    SetVar("MusicNo", 5);
    play_now(make_music_callback(*facade_, 2));
    EXPECT_EQ(GetVar("MusicNo"), 0);
    SetVar("MusicNo", 5);
    play_now(make_music_callback(*facade_, 9));
    EXPECT_EQ(GetVar("MusicNo"), 5) << "an unknown mode does nothing";
}

TEST_F(BattleCommands, TheMarkerValueChangesWhenTheChainReachesIt)
{
    play_later(make_marker_value_callback(*facade_, 5));
    EXPECT_EQ(implement_->marker_value, 0);
    frames(20, 0.05);
    EXPECT_EQ(implement_->marker_value, 5);
}

TEST_F(BattleCommands, FastForwardRunsTheEffectsASecondAheadWhenReached)
{
    // The link is global and the replacement refers to a local vector, so the old one must be back
    // before the test ends.
    const effect_link_t saved = EffectLink();
    std::vector<double> steps;
    EffectLink().update = [&](double seconds) { steps.push_back(seconds); };
    play_later(make_fast_forward_callback(*facade_));
    EXPECT_TRUE(steps.empty()) << "nothing before the chain reaches it";
    frames(20, 0.05);
    EffectLink() = saved;
    double ahead = 0.0;
    for (const double step : steps)
        ahead += step;
    // The second is run as 30 short steps rather than a single long one. The 20 frames played
    // meanwhile add no step of their own, and the tolerance covers the rounding of the sum.
    EXPECT_EQ(steps.size(), 30u);
    EXPECT_NEAR(ahead, 1.0, 1e-12);
}

TEST_F(BattleCommands, TheRadarCellsGoToTheFloorInOrder)
{
    // No receiver has been set by this test yet, so these cells go nowhere and must not turn up
    // later.
    play_now(make_touch_radar_callback(*facade_, {4}));
    std::vector<std::vector<std::int32_t>> touched;
    implement_->touch_cells = [&](const std::vector<std::int32_t>& cells) { touched.push_back(cells); };
    // The list arrives in one call and unfiltered, with the -1 still in it.
    play_now(make_touch_radar_callback(*facade_, {3, -1, 8}));
    EXPECT_EQ(touched, (std::vector<std::vector<std::int32_t>>{{3, -1, 8}}));
}

TEST_F(BattleCommands, TimeStandsStillWhileTheStopHandleIsHeld)
{
    const std::shared_ptr<actor_t> first = add_unit(1, 2, 2);
    std::shared_ptr<const void> handle;
    // The receiver gets the handle and becomes its owner. The weak references can expire on the
    // reset below only if nothing else keeps a copy.
    play_now(make_the_world_callback(*facade_, [&](std::shared_ptr<const void> given) { handle = std::move(given); }));
    ASSERT_TRUE(handle);
    EXPECT_TRUE(first->is_stopped());
    EXPECT_FALSE(layer_.impl->freeze.expired()) << "the effects stand frozen";
    const std::shared_ptr<actor_t> later = add_unit(2, 3, 3);
    EXPECT_TRUE(later->is_stopped()) << "an actor made during the stop";
    handle.reset();
    frames(2, 0.05);
    EXPECT_FALSE(first->is_stopped());
    EXPECT_FALSE(later->is_stopped());
    EXPECT_TRUE(layer_.impl->freeze.expired());
    EXPECT_TRUE(implement_->stop_token.expired());
}

TEST_F(BattleCommands, AStopNobodyHoldsEndsAtOnceAndAnEarlierPauseStays)
{
    const std::shared_ptr<actor_t> actor = add_unit(1, 2, 2);
    auto pause = std::make_shared<int>(0);
    // The freeze is a weak reference, so this local pointer is what keeps the earlier pause alive.
    layer_.impl->freeze = pause;
    // Without a receiver the handle dies at once. The command must then leave the freeze pointing
    // at the earlier pause.
    play_now(make_the_world_callback(*facade_, nullptr));
    EXPECT_FALSE(actor->is_stopped());
    EXPECT_TRUE(implement_->stop_token.expired());
    EXPECT_EQ(layer_.impl->freeze.lock(), pause) << "the layer's own pause is left as it was";
}

TEST_F(BattleCommands, AnActorKeepsAMarkTokenOnceAndWhileItLives)
{
    auto marked = std::make_shared<int>(1);
    // A weak reference tells when the token is released without keeping it alive.
    const std::weak_ptr<int> watched = marked;
    {
        const std::shared_ptr<actor_t> actor = add_unit(1, 2, 2);
        EXPECT_TRUE(actor->add_mark(marked));
        EXPECT_FALSE(actor->add_mark(marked)) << "kept once";
    }
    // The test gives up its own reference here. From now on the actor's copy has to carry the
    // token.
    play_now(make_actor_mark_callback(*facade_, 1, std::move(marked)));
    // Unit 2 has no actor and the next command has no token; both must pass without effect.
    play_now(make_actor_mark_callback(*facade_, 2, std::make_shared<int>(2)));
    play_now(make_actor_mark_callback(*facade_, 1, nullptr));
    frames(3, 0.05);
    EXPECT_FALSE(watched.expired()) << "the actor keeps it";
    implement_->erase_actor(1);
    frames(3, 0.05);
    EXPECT_TRUE(watched.expired()) << "released with the actor";
}

TEST_F(BattleCommands, AMarkTokenGivenByCommandIsKeptOnlyOnce)
{
    const std::shared_ptr<actor_t> actor = add_unit(1, 2, 2);
    auto marked = std::make_shared<int>(1);
    play_now(make_actor_mark_callback(*facade_, 1, marked));
    play_now(make_actor_mark_callback(*facade_, 1, marked));
    frames(3, 0.05);
    EXPECT_FALSE(actor->add_mark(marked));
    // Three owners also means that the second command added no copy and that the finished commands
    // have let go of theirs.
    EXPECT_EQ(marked.use_count(), 3) << "the test, the actor's set and its holder";
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
