/*
 * Checks the gauge panels of the HUD: how HP, MP, TP and DP values are clamped, how they roll to a
 * new value, and how panels change colour, dim, slide and vanish. Most tests build the standard
 * panels, change them by a played command or a direct call, and then read the drawers' public
 * state. A played command takes effect only once a frame is stepped, and a rolling value needs
 * many frames. Ratios come from the tuning table, which a test fills for its own scope; panels
 * such as the DP bars are made on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "presentation/hud/caption_drawer.h"
#include "presentation/hud/dp_drawer.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/panel_commands.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/footer.h"

namespace rothmel::Interface::hud_test {
namespace {

// Thirty frames to the second; the frame counts below convert to seconds by it.
constexpr double kGaugeFrame = 1.0 / 30.0;

class GaugePanels : public HudFixture {
protected:
    // Portrait of the walker record, Lv 5, HP 100/100, MP 3/5, TP 50/100, floor 2.
    void make_standard_drawers()
    {
        cockpit().make_drawers(kWalkerRecord, 5, drawer_values_t{100.0, 3, 50}, drawer_values_t{100.0, 5, 100}, 2);
    }
    // These accessors dereference the cockpit's pointers, so `make_standard_drawers` has to run
    // first.
    pc_drawer_t& player() { return *cockpit().pc_drawer; }
    mp_drawer_t& mp() { return *cockpit().mp_drawer; }
    tp_drawer_t& tp() { return *cockpit().tp_drawer; }
};

TEST_F(GaugePanels, MakeDrawersBuildsTheStandardPanels)
{
    make_standard_drawers();
    ASSERT_TRUE(cockpit().pc_drawer && cockpit().mp_drawer && cockpit().tp_drawer && cockpit().floor_drawer);
    ASSERT_TRUE(cockpit().captions[0] && cockpit().captions[1]);
    EXPECT_FALSE(cockpit().captions[0]->wide);
    EXPECT_TRUE(cockpit().captions[1]->wide);
    EXPECT_EQ(player().hp.shown, 100.0);
    EXPECT_EQ(player().maximum, 100);
    EXPECT_EQ(player().bar->value, 100.0);
    EXPECT_EQ(player().bar->maximum, 100.0);
    EXPECT_EQ(player().level, 5);
    EXPECT_EQ(mp().current, 3);
    EXPECT_EQ(mp().maximum, 5);
    EXPECT_EQ(tp().tp.shown, 50.0);
    EXPECT_EQ(cockpit().floor_drawer->floor, 2);
    EXPECT_TRUE(drawn(cockpit().pc_drawer.get()));
    EXPECT_TRUE(advanced(cockpit().pc_drawer.get()));
    EXPECT_TRUE(drawn(cockpit().floor_drawer.get()));
}

TEST_F(GaugePanels, PlayerHpRollsToItsValueAndTurnsDyingBelowTheTuningRatio)
{
    // Tuning entry 26 is the dying ratio. With 0.5 and a maximum of 100 the bar turns below 50,
    // which the roll from 100 to 40 passes on its way.
    test::tuning_t tuning({{26, 0.5}});
    make_standard_drawers();
    const driver::node_ptr first = make_player_hp_callback(*facade_, 40.0, 100.0, false);
    first->push(facade_->wait_time(0.5));
    play(first);
    frame(kGaugeFrame);
    EXPECT_GT(player().hp.shown, 40.0) << "not immediate: it rolls";
    EXPECT_LT(player().hp.shown, 100.0);
    // The target of 40 is already below the ratio here, so a colour chosen by the target would
    // fail at this point.
    EXPECT_EQ(player().bar->color, kPlayerPanelLayout.bar_colour);
    bool turned_while_rolling = false;
    // The limit of 90 frames, three seconds, ends the loop even if the value never settles; the
    // checks below then fail instead of the test hanging.
    for (int i = 0; i < 90 && player().hp.rolling; ++i) {
        frame(kGaugeFrame);
        turned_while_rolling = turned_while_rolling || (player().bar->color == kPlayerPanelLayout.dying_colour &&
                                                        player().hp.rolling);
    }
    EXPECT_EQ(player().hp.shown, 40.0);
    EXPECT_EQ(player().bar->value, 40.0);
    EXPECT_EQ(player().bar->color, kPlayerPanelLayout.dying_colour);
    EXPECT_TRUE(turned_while_rolling) << "the colour follows the rolling value, not the target";
}

TEST_F(GaugePanels, WithoutTheTuningRatioTheBarNeverTurnsDying)
{
    make_standard_drawers();
    // One HP of 100 is as low as a living value gets, and the change is immediate, so no roll can
    // hide a colour change.
    play(make_player_hp_callback(*facade_, 1.0, 100.0, true));
    frame(kGaugeFrame);
    EXPECT_EQ(player().bar->value, 1.0);
    EXPECT_EQ(player().bar->color, kPlayerPanelLayout.bar_colour);
}

TEST_F(GaugePanels, HpIsClampedIntoItsRange)
{
    make_standard_drawers();
    struct case_t {
        double hp, maximum;
        std::int32_t shown, shown_maximum;
    };
    // The maximum is kept at 1 or more and HP between 0 and that maximum: 150/100 gives 100, -5/0
    // gives 0/1. NaN counts as 0, and 1e300 stops at the largest 32-bit integer instead of
    // overflowing.
    for (const case_t& c : {case_t{150.0, 100.0, 100, 100}, case_t{-5.0, 0.0, 0, 1}, case_t{NAN, 10.0, 0, 10},
                            case_t{1e300, 1e300, 2147483647, 2147483647}}) {
        player().set_hp(c.hp, c.maximum, true);
        EXPECT_EQ(player().hp.target, c.shown) << c.hp << "/" << c.maximum;
        EXPECT_EQ(player().maximum, c.shown_maximum) << c.hp << "/" << c.maximum;
    }
}

TEST_F(GaugePanels, LevelAndPortraitCommandsChangeThePlayersPanel)
{
    make_standard_drawers();
    EXPECT_TRUE(player().portrait) << "the walker record has portrait number 1";
    play(make_player_level_callback(*facade_, 12));
    play(make_player_face_callback(*facade_, kOwnMotionRecord));
    frame(kGaugeFrame);
    EXPECT_EQ(player().level, 12);
    EXPECT_EQ(player().portrait_actor, kOwnMotionRecord);
    EXPECT_TRUE(player().portrait);
    play(make_player_face_callback(*facade_, 12345));
    frame(kGaugeFrame);
    EXPECT_FALSE(player().portrait) << "an actor id without a record leaves the portrait empty";
}

TEST_F(GaugePanels, MpIsClampedAndItsPipsZigZag)
{
    make_standard_drawers();
    ASSERT_EQ(mp().pips.size(), 5u);
    // Each pip stands 11 pixels right of the one before, and odd pips sit 12 lower: pip 3 is at
    // 109 + 3 x 11 = 142 and 9 + 12 = 21.
    const D3DXVECTOR2 expected[] = {{109, 9}, {120, 21}, {131, 9}, {142, 21}, {153, 9}};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(mp().pips[i]->position, expected[i]) << i;

    struct case_t {
        std::int32_t value, maximum;
        std::int32_t current, stored_maximum;
    };
    // A negative maximum becomes 0 before the value is clamped, so 10/-3 ends as 0/0. TP treats
    // this case differently.
    for (const case_t& c : {case_t{150, 100, 100, 100}, case_t{-5, 100, 0, 100}, case_t{10, -3, 0, 0}}) {
        play(make_show_consumed_callback(*facade_, c.value, c.maximum, true));
        frame(kGaugeFrame);
        EXPECT_EQ(mp().current, c.current) << c.value << "/" << c.maximum;
        EXPECT_EQ(mp().maximum, c.stored_maximum) << c.value << "/" << c.maximum;
        EXPECT_EQ(mp().mp.shown, c.current);
    }
}

TEST_F(GaugePanels, MpPipsStopAtTheRoomOfThePanel)
{
    make_standard_drawers();
    // The maximum asks for 100000 pips, but the number of pip images is capped, so a large value
    // cannot flood the panel.
    play(make_show_consumed_callback(*facade_, 5000, 100000, true));
    frame(kGaugeFrame);
    EXPECT_EQ(mp().pips.size(), static_cast<std::size_t>(kMostMpPips));
}

TEST_F(GaugePanels, MpFlashGrowsFromItsPipAndFadesOut)
{
    make_standard_drawers();
    EXPECT_EQ(mp_pip_position(1), D3DXVECTOR2(120, 21));
    // The remainder of -1 by 2 is -1 in C++, hence 9 - 12 = -3 for the height, and 109 - 11 = 98
    // across.
    EXPECT_EQ(mp_pip_position(-1), D3DXVECTOR2(98, -3)) << "a negative odd index takes the row -1";
    // The flash is counted as a node in the core's keeper, so the size before it serves as the
    // baseline for its coming and going.
    const std::size_t kept = core_->keeper.size();
    play(make_mp_flash_callback(*facade_, 1));
    frame(kGaugeFrame);
    EXPECT_EQ(core_->keeper.size(), kept + 1);
    // With the frame above this makes 23 frames, about 0.767 s, just past the flash's 0.75 s.
    frames(22, kGaugeFrame);
    EXPECT_EQ(core_->keeper.size(), kept) << "gone after 0.75 s";
}

TEST_F(GaugePanels, TpIsClampedBelowItsMaximum)
{
    make_standard_drawers();
    struct case_t {
        std::int32_t tp, maximum, shown;
    };
    // The lower bound of 0 is applied first and the maximum last, so the maximum wins when it is
    // negative: 5/-2 becomes -2, not 0.
    for (const case_t& c : {case_t{120, 100, 100}, case_t{-5, 100, 0}, case_t{5, -2, -2}}) {
        play(make_tp_callback(*facade_, 0, c.tp, c.maximum, false));
        // The command is not immediate; two seconds let the value finish rolling before it is
        // read.
        frames(60, kGaugeFrame);
        EXPECT_EQ(tp().tp.shown, c.shown) << c.tp << "/" << c.maximum;
    }
}

TEST_F(GaugePanels, TheTpCommandMarksTheFooterAtOrBelowTheLowShare)
{
    // Tuning entry 27 is the low share; 0.28 of the maximum of 100 puts the limit at 28, which
    // itself still counts as low.
    test::tuning_t tuning({{27, 0.28}});
    make_standard_drawers();
    const std::shared_ptr<actor_t> actor = add_unit(4, 2, 2);
    actor->footer_name(u"Walker");
    struct case_t {
        std::int32_t tp;
        bool marked;
    };
    // 29 / 100.0 x 100.0 truncates to 28.
    for (const case_t& c : {case_t{28, true}, case_t{30, false}, case_t{29, true}, case_t{120, false}, case_t{-5, true}}) {
        play(make_tp_callback(*facade_, 4, c.tp, 100, false));
        frame(kGaugeFrame);
        EXPECT_EQ(actor->footer_node->mark(3), c.marked) << c.tp;
    }
    // 90 of 100 would clear the mark if it reached unit 4. The last case left it set, so finding
    // it still set shows that the command keeps to its own unit.
    play(make_tp_callback(*facade_, 5, 90, 100, false));
    frame(kGaugeFrame);
    EXPECT_TRUE(actor->footer_node->mark(3)) << "another unit's TP leaves this footer alone";
}

TEST_F(GaugePanels, DpBarsStackByTheThirdOfTheMaximum)
{
    // Entry 42 is the percent base, given as 0 here to reach its fallback.
    test::tuning_t tuning({{42, 0.0}});
    auto dp = make_pre_shared<dp_drawer_t>(*core_, 1.0, 300);
    EXPECT_EQ(dp->per_bar, 100);
    EXPECT_EQ(dp->percent_base, 100) << "a percent base of 0 counts as 100";
    struct case_t {
        std::int32_t value;
        double alphas[3];
        D3DXVECTOR2 front;
    };
    // A layer lights up once the value exceeds the bars beneath it: 100 still fits in the first
    // bar, 101 needs the second. The first layer stays visible even at 0, and 900 is treated as
    // 300.
    const case_t cases[] = {
        {0, {1.0, 0.0, 0.0}, {65, 16}},
        {100, {1.0, 0.0, 0.0}, {65, 16}},
        {101, {1.0, 1.0, 0.0}, {64, 14}},
        {250, {1.0, 1.0, 1.0}, {63, 11}},
        {300, {1.0, 1.0, 1.0}, {63, 11}},
        {900, {1.0, 1.0, 1.0}, {63, 11}},
    };
    for (const case_t& c : cases) {
        dp->set_dp(c.value, true);
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(dp->layers[l].image->alpha, c.alphas[l]) << c.value << " layer " << l;
        // The front layer is the topmost one lit, for example 250 > 200 gives layer 2.
        const int front = c.value > 200 ? 2 : c.value > 100 ? 1 : 0;
        EXPECT_EQ(dp->layers[front].image->position, c.front) << c.value;
        // The front bar's segment is given the whole clamped value, not the remainder within its
        // bar: 250 stays 250.
        EXPECT_EQ(dp->layers[front].segments[0]->value, std::min(c.value, 300)) << c.value;
    }
    // This reads the state left by the last case, 900, with all three bars lit: 65 + 26 = 91 and
    // 16 + 6 = 22.
    EXPECT_EQ(dp->layers[0].image->position, D3DXVECTOR2(91, 22)) << "the fullest behind at (26, 6)";
    EXPECT_EQ(dp->layers[0].image->scale, D3DXVECTOR2(0.8f, 0.8f));
}

TEST_F(GaugePanels, DpWithATinyMaximumKeepsOneUnitPerBar)
{
    // A third of 2 is 0 in whole numbers, so the size of a bar is raised to 1. The value 2 then
    // exceeds one bar but not two, which lights layer 1 and leaves layer 2 dark.
    auto dp = make_pre_shared<dp_drawer_t>(*core_, 1.0, 2);
    EXPECT_EQ(dp->per_bar, 1);
    dp->set_dp(2, true);
    EXPECT_EQ(dp->layers[1].image->alpha, 1.0);
    EXPECT_EQ(dp->layers[2].image->alpha, 0.0);
}

TEST_F(GaugePanels, LossHalvesTheValuesButNotTheFrames)
{
    make_standard_drawers();
    player().set_loss(0.5);
    mp().set_loss(0.5);
    tp().set_loss(0.5);
    EXPECT_EQ(player().bar->alpha, 0.5);
    EXPECT_EQ(player().bar_background->alpha, 0.5);
    EXPECT_EQ(player().current_number->alpha, 0.5);
    // The level number belongs to the parts that loss leaves alone, unlike the HP number beside
    // it.
    EXPECT_EQ(player().level_number->alpha, 1.0);
    EXPECT_EQ(mp().pips[0]->alpha, 0.5);
    EXPECT_EQ(mp().number->alpha, 0.5);
    EXPECT_EQ(mp().frame_image->alpha, 1.0);
    EXPECT_EQ(tp().number->alpha, 0.5);
    EXPECT_EQ(tp().frame_image->alpha, 1.0);
}

TEST_F(GaugePanels, APanelSlidesBySquareRootSpeedAndSnapsAtTheEnd)
{
    make_standard_drawers();
    player().move_to(D3DXVECTOR2(100.0f, 10.0f), false, false);
    frame(1.0 / 60.0);
    // Speed is the square root of the distance left times 50: sqrt(100) x 50 = 500 pixels a
    // second, or 8.33 in a sixtieth. It falls as the panel nears its target.
    EXPECT_NEAR(player().bone->_41, std::sqrt(100.0) * 50.0 / 60.0, 1e-4) << "8.33 pixels in the first frame";
    EXPECT_EQ(player().position, D3DXVECTOR2(100.0f, 10.0f)) << "the logical position is the target at once";
    for (int i = 0; i < 120 && player().sliding(); ++i)
        frame(1.0 / 60.0);
    EXPECT_FALSE(player().sliding());
    // Exact equality is meant: the shrinking steps would only come close, so the final snap has to
    // set the target itself.
    EXPECT_EQ(player().bone->_41, 100.0f);
}

TEST_F(GaugePanels, AnImmediateVanishingMoveRemovesThePanelAtItsNextAdvance)
{
    // Only the core keeps the panel; a shared pointer here would hide its removal.
    std::weak_ptr<vl_drawer_t> valet = make_pre_shared<vl_drawer_t>(*core_, kWalkerRecord, 1, true, 10.0, 10.0);
    valet.lock()->move_to(D3DXVECTOR2(-300.0f, 78.0f), true, true);
    // Removal waits for the next advance, so the panel is not destroyed while its own `move_to` is
    // still running.
    EXPECT_FALSE(valet.expired()) << "not within the call";
    frame(kGaugeFrame);
    EXPECT_TRUE(valet.expired());
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
