/*
 * Checks how a figure on the screen gets its alpha byte, its place and size, its bobbing and its
 * animation. A recording shape takes the calls of a puppet where only those calls matter, while
 * real sprites are compiled from a short script where animation and colour matter. The last tests
 * go through load_puppet, from an actor table on disk to a puppet or null, so a test that needs
 * its own records writes the table before it loads. The screen matrix is static state, which a
 * guard swaps for one test and puts back.
 */
#include "presentation/interface/screen_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "framework/pre_shared.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/facade.h"
#include "script/sprite/sprite.h"
#include "tests/presentation/interface/interface_fixture.h"

namespace rothmel::Interface {
namespace {

// Keeps the whole history of positions, so a test can tell a call with the same values from no
// call, but only the last scale and alpha. Alpha starts at -1, outside the values the puppet is
// given, so an alpha that was not passed on shows up.
struct figure_shape_record_t : shape_t {
    void set_position(float x, float y) override { positions.push_back(D3DXVECTOR2{x, y}); }
    void set_scale(float s) override { scale = s; }
    void set_alpha(double a) override { alpha = a; }
    std::vector<D3DXVECTOR2> positions;
    float scale = 0.0f;
    double alpha = -1.0;
};

// Builds a sprite whose animations share one script and differ only in name. The data is released
// only after Attach, since the sprite goes on using it once this function has let go. Callers hand
// the result straight to a sprite_shape_t and keep no pointer of their own.
sprite::ISprite* figure_sprite_with(const std::vector<std::string>& names)
{
    auto* data = new sprite::SpriteData;
    for (const std::string& name : names)
        sprite::CompileAnimation(name, "s100p1,2,3", {}, data->contents);
    auto* made = new sprite::ISprite;
    made->Attach(data);
    sprite::ReleaseSpriteData(data);
    return made;
}

// Places the logical screen at twice its size, 10 pixels right and 20 down, for one test.
class figure_screen_guard_t {
public:
    // Installs a new matrix instead of editing the current one, because saved_ shares the current
    // matrix and would change along with it.
    figure_screen_guard_t() : saved_(core::core_t::screen_bone)
    {
        auto bone = std::make_shared<D3DXMATRIXA16>();
        D3DXMatrixIdentity(bone.get());
        // With scale on the diagonal and the shift in the fourth row, the logical point (100, 50)
        // lands at (2 * 100 + 10, 2 * 50 + 20) = (210, 120).
        bone->_11 = bone->_22 = 2.0f;
        bone->_41 = 10.0f;
        bone->_42 = 20.0f;
        core::core_t::screen_bone = bone;
    }
    ~figure_screen_guard_t() { core::core_t::screen_bone = saved_; }

private:
    std::shared_ptr<D3DXMATRIXA16> saved_;
};

TEST(ScreenFigure, AlphaBecomesAClampedRoundedByte)
{
    struct alpha_case_t {
        double in;
        int out;
    };
    // 0.5 * 255 is 127.5 and must round up to 128, where cutting off would give 127. NaN has a
    // case of its own because comparisons with it are false, so it can slip through a plain clamp.
    for (const alpha_case_t& c : {alpha_case_t{1.2, 255}, alpha_case_t{-0.1, 0}, alpha_case_t{0.5, 128},
                                  alpha_case_t{1.0, 255}, alpha_case_t{0.0, 0},
                                  alpha_case_t{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(alpha_byte(c.in), c.out) << c.in;
}

TEST(ScreenFigure, PlacementScalesTheOffsetAndTheLogicalPosition)
{
    figure_screen_guard_t screen;
    actorinf_t record = interface_test::interface_record(1);
    record.scale = 1.5f;
    record.scale_factor = 2.0f;
    record.screen_offset_x = 3.0f;
    record.screen_offset_y = -4.0f;
    // The size is 1.5 * 2 from the record, times 1 from the caller, times 2 from the screen, which
    // makes 6. The record's offset is multiplied by that full size: x = 18 + 200 + 10 = 228 and y
    // = -24 + 100 + 20 = 96.
    const figure_placement_t place = place_figure(record, D3DXVECTOR2{100.0f, 50.0f}, 1.0f);
    EXPECT_FLOAT_EQ(place.size, 6.0f);
    EXPECT_FLOAT_EQ(place.at.x, 6.0f * 3.0f + 200.0f + 10.0f);
    EXPECT_FLOAT_EQ(place.at.y, 6.0f * -4.0f + 100.0f + 20.0f);
}

TEST(ScreenFigure, PuppetPlacesItsShapeAndBobsOnlyWithRunningTime)
{
    auto shape = std::make_shared<figure_shape_record_t>();
    // Construction alone sets position, scale and alpha, and it leaves the bob out: with cos(0) *
    // 5 * 2 added, y would start at 70 and not at 60.
    puppet_ex puppet(shape, D3DXVECTOR2{40.0f, 60.0f}, 3.0f, 0.25, 2.0f);
    ASSERT_EQ(shape->positions.size(), 1u);
    EXPECT_FLOAT_EQ(shape->positions[0].y, 60.0f);
    EXPECT_FLOAT_EQ(shape->scale, 3.0f);
    EXPECT_DOUBLE_EQ(shape->alpha, 0.25);

    core::frame_t halted;
    puppet.advance(halted);
    EXPECT_EQ(shape->positions.size(), 1u);

    core::frame_t step;
    step.running = true;
    // Half a second brings the angle to 1 radian, so y becomes 60 + cos(1) * 10, about 65.4, while
    // x stays put.
    step.delta = 0.5;
    puppet.advance(step);
    ASSERT_EQ(shape->positions.size(), 2u);
    EXPECT_FLOAT_EQ(shape->positions[1].x, 40.0f);
    EXPECT_FLOAT_EQ(shape->positions[1].y, 60.0f + static_cast<float>(std::cos(1.0) * 5.0 * 2.0));

    puppet.set_alpha(0.75);
    EXPECT_DOUBLE_EQ(shape->alpha, 0.75);
}

TEST(ScreenFigure, SpriteFallsBackToTheFirstStandingAnimationItHas)
{
    struct fallback_case_t {
        std::vector<std::string> names;
        const char* shown;
    };
    const actorinf_t record = interface_test::interface_record(1);
    // The choice follows a fixed preference and not the order in the data: BASIC_1 is compiled
    // first in these cases, yet STAND_1 wins over it, and so does RUN_1.
    for (const fallback_case_t& c : {fallback_case_t{{"BASIC_1", "RUN_1", "STAND_1"}, "STAND_1"},
                                     fallback_case_t{{"BASIC_1", "RUN_1"}, "RUN_1"},
                                     fallback_case_t{{"BASIC_1", "WALK_1"}, "BASIC_1"}}) {
        sprite_shape_t shape(figure_sprite_with(c.names), record);
        EXPECT_EQ(shape.sprite()->GetCurrentAnimation(), shape.sprite()->GetAnimation(c.shown)) << c.shown;
    }
}

TEST(ScreenFigure, SpriteScalesFromTheRecordAndStoresAlphaInItsColour)
{
    actorinf_t record = interface_test::interface_record(1);
    record.scale = 2.0f;
    sprite_shape_t shape(figure_sprite_with({"STAND_1"}), record);
    EXPECT_EQ(shape.order, kScreenSpritePriority);
    // The low three bytes hold a recognisable colour, which must survive both alpha writes; only
    // the top byte may change.
    shape.sprite()->colour = 0x00123456u;
    shape.set_alpha(1.2);
    EXPECT_EQ(shape.sprite()->colour, 0xff123456u);
    shape.set_alpha(-0.1);
    EXPECT_EQ(shape.sprite()->colour, 0x00123456u);
    shape.set_scale(3.0f);
    EXPECT_FLOAT_EQ(shape.sprite()->scaleX, 3.0f * 2.0f * 0.575f);
    shape.set_position(5.0f, 7.0f);
    EXPECT_FLOAT_EQ(shape.sprite()->x, 5.0f);
    EXPECT_FLOAT_EQ(shape.sprite()->z, 0.0f);
}

class ScreenFigureLoad : public interface_test::InterfaceFixture {};

TEST_F(ScreenFigureLoad, OnlyARecordedSpriteKindMakesAFigure)
{
    struct load_case_t {
        std::int32_t race;
        bool made;
    };
    for (const load_case_t& c : {load_case_t{kWalkerRecord, true}, load_case_t{12345, false}}) {
        const auto puppet = interface_t::load_puppet(*core_, &layer_, facade_.get(), c.race, D3DXVECTOR2{0.0f, 0.0f},
                                                     1.0f, 0, 1.0);
        EXPECT_EQ(puppet != nullptr, c.made) << c.race;
    }
}

TEST_F(ScreenFigureLoad, OnlyABobbingRecordJoinsTheAdvancers)
{
    actorinf_t bobbing = interface_test::interface_record(9);
    // Apart from its id, this flag is all that sets record 9 apart from record 6, so the extra
    // advancer must come from it.
    bobbing.actor_flags = 0x04;
    folder_.write("btActor", test::fld1_of(std::vector<actorinf_t>{interface_test::interface_record(6), bobbing}));
    const std::size_t before = core_->advancers.entry_count();
    const auto still = interface_t::load_puppet(*core_, &layer_, nullptr, 6, D3DXVECTOR2{}, 1.0f, 0, 1.0);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(core_->advancers.entry_count(), before);
    const auto bob = interface_t::load_puppet(*core_, &layer_, nullptr, 9, D3DXVECTOR2{}, 1.0f, 0, 1.0);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(core_->advancers.entry_count(), before + 1);
}

TEST_F(ScreenFigureLoad, AModelKindWithoutA3DLayerMakesNothing)
{
    folder_.write("btActor", test::fld1_of(std::vector<actorinf_t>{interface_test::interface_record(7, 'M'),
                                                                   interface_test::interface_record(8, 'X')}));
    // Proves that record 7 is found, so the null below comes from the absent layer and not from a
    // failed lookup.
    ASSERT_NE(find_actor_record(7), nullptr);
    EXPECT_EQ(interface_t::load_puppet(*core_, nullptr, nullptr, 7, D3DXVECTOR2{}, 1.0f, 0, 1.0), nullptr);
    EXPECT_EQ(interface_t::load_puppet(*core_, &layer_, nullptr, 8, D3DXVECTOR2{}, 1.0f, 0, 1.0), nullptr);
}

}  // namespace
}  // namespace rothmel::Interface
