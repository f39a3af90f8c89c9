/*
 * Checks the name, gauge and number shown at a unit's foot. Calls on the actor create or update
 * its footer_node for the current display_kind, and footer_frame then does one frame's work, in
 * which widgets appear, change or vanish. What is shown depends on the kind, the text option in
 * the global settings, hold objects that count while they live, the record's name flag and where
 * the camera looks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/settings_values.h"
#include "presentation/interface/decoration_camera.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/footer.h"
#include "ui/image_box.h"
#include "ui/text_widgets.h"

namespace rothmel::Interface::interface_test {
namespace {

class UnitFooter : public InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        // The option is global, so TearDown puts it back; otherwise a test that turns names off
        // would change the ones after it.
        saved_visible_ = mainSettings.BtlTextVisible;
        // The camera has to see the cell on which unit_of_kind places its unit, because a foot out
        // of view hides the footer.
        decoration_camera_over(world(3, 3));
    }
    void TearDown() override
    {
        mainSettings.BtlTextVisible = saved_visible_;
        InterfaceFixture::TearDown();
    }

    std::shared_ptr<actor_t> unit_of_kind(std::int32_t kind)
    {
        auto actor = add_unit(1, 3, 3);
        // The kind must be set before the first footer call, which builds the footer for the kind
        // it finds.
        actor->display_kind = kind;
        return actor;
    }
    // The input step and the draw's part step of one frame.
    static void footer_frame(footer_t& footer)
    {
        footer.input->refresh();
        footer.refresh();
    }

    std::int32_t saved_visible_ = 1;
};

struct footer_hp_case_t {
    double current;
    double maximum;
    std::int32_t gauge;
    const char16_t* number;
};

TEST_F(UnitFooter, HpGaugeAndNumberOfANumberedKind)
{
    // Gauge and number are both cut off, not rounded: 37.6 of 200 is 18.8 percent and shows as 18
    // and "37". A current value above the maximum is held to it, and NaN counts as 0.
    const footer_hp_case_t cases[] = {
        {37.6, 200.0, 18, u"37"},
        {0.4, 200.0, 0, u"0"},
        {250.0, 200.0, 100, u"200"},
        {5.0, 0.0, 100, u"1"},  // a maximum below 1 counts as 1
        {std::nan(""), 200.0, 0, u"0"},
    };
    for (const footer_hp_case_t& c : cases) {
        auto actor = unit_of_kind(6);
        // The maximum comes before the current value here, the other way round from the fields of
        // the case.
        actor->footer_hp(0, c.maximum, c.current);
        footer_t& footer = *actor->footer_node;
        footer_frame(footer);
        ASSERT_TRUE(footer.gauge && footer.gauge->gauge) << c.current;
        EXPECT_EQ(footer.gauge->gauge->value, c.gauge) << c.current;
        ASSERT_TRUE(footer.text);
        EXPECT_EQ(footer.text->text, c.number) << c.current;
        EXPECT_TRUE(footer.text->small);
        // The next round adds unit 1 again.
        implement_->erase_actor(1);
    }
}

TEST_F(UnitFooter, TheGaugeRollsTowardANewValue)
{
    auto actor = unit_of_kind(12);
    actor->footer_hp(0, 100.0, 100.0);
    footer_t& footer = *actor->footer_node;
    footer_frame(footer);
    // The kind is unchanged, so the same footer takes the new value and the reference above stays
    // good.
    actor->footer_hp(0, 100.0, 20.0);
    frame(1.0 / 60.0);
    footer_frame(footer);
    EXPECT_NEAR(footer.gauge->animator.value, 100.0 - 6.687, 0.01);
    // The rolling value is about 93.3 after one frame, and the gauge shows only its whole part.
    EXPECT_EQ(footer.gauge->gauge->value, 93.0);
    frames(600, 1.0 / 60.0);
    footer_frame(footer);
    EXPECT_EQ(footer.gauge->gauge->value, 20.0);
    EXPECT_FALSE(footer.text) << "kind 12 shows no number";
}

TEST_F(UnitFooter, NamesHideWithTheOptionOffButGaugesStay)
{
    mainSettings.BtlTextVisible = 0;
    auto named = unit_of_kind(1);
    named->footer_name(u"Rook");
    footer_frame(*named->footer_node);
    EXPECT_FALSE(named->footer_node->text->has_widget());
    mainSettings.BtlTextVisible = 1;
    footer_frame(*named->footer_node);
    ASSERT_TRUE(named->footer_node->text->has_widget());
    EXPECT_EQ(named->footer_node->text->widget->text(), u"Rook");
    implement_->erase_actor(1);

    mainSettings.BtlTextVisible = 0;
    // Kinds 6 to 13 show their gauge whatever the text option says.
    for (std::int32_t kind = 6; kind <= 13; ++kind) {
        auto gauged = unit_of_kind(kind);
        gauged->footer_hp(0, 10.0, 5.0);
        footer_frame(*gauged->footer_node);
        EXPECT_TRUE(gauged->footer_node->gauge->has_widget()) << kind;
        implement_->erase_actor(1);
    }
}

TEST_F(UnitFooter, ATextHoldShowsNamesWhileItLives)
{
    mainSettings.BtlTextVisible = 0;
    auto actor = unit_of_kind(1);
    actor->footer_name(u"Rook");
    auto hold = std::make_shared<int>(1);
    footer_text_hold(hold);
    footer_frame(*actor->footer_node);
    EXPECT_TRUE(actor->footer_node->text->has_widget());
    hold.reset();
    // The hold is looked at again in each frame, so the name goes with the first frame after the
    // hold does.
    footer_frame(*actor->footer_node);
    EXPECT_FALSE(actor->footer_node->text->has_widget());
}

TEST_F(UnitFooter, AlternativeColoursRebuildTheImages)
{
    auto actor = unit_of_kind(9);
    actor->footer_hp(0, 100.0, 50.0);
    footer_t& footer = *actor->footer_node;
    footer_frame(footer);
    const auto* first = footer.gauge->frame.get();
    // Only the first argument differs from the call before, so the new image and text colour come
    // from the colour set and not from a changed value.
    actor->footer_hp(1, 100.0, 50.0);
    footer_frame(footer);
    EXPECT_NE(footer.gauge->frame.get(), first);
    EXPECT_EQ(footer.text->colour, 0xFFFF952Bu);
}

TEST_F(UnitFooter, ChangingTheDisplayKindReplacesTheFooter)
{
    auto actor = unit_of_kind(6);
    actor->footer_hp(0, 100.0, 50.0);
    const auto* first = actor->footer_node.get();
    actor->display_kind = 1;
    // The footer of kind 6 cannot serve kind 1, so this call puts a new one in its place.
    actor->footer_name(u"Rook");
    EXPECT_NE(actor->footer_node.get(), first);
    EXPECT_EQ(actor->footer_node->kind, 1);
}

TEST_F(UnitFooter, TheNameFlagOfTheRecordShowsTheName)
{
    auto actor = unit_of_kind(6);
    // Kind 6 would normally get a gauge, but this record flag asks for the name. The record is
    // reached through a const pointer and is not the test's own, so the bit is taken out again at
    // the end.
    const_cast<actorinf_t*>(actor->record())->actor_flags |= 0x10;
    actor->footer(u"Rook", 0, 100.0, 50.0);
    EXPECT_FALSE(actor->footer_node->gauge);
    EXPECT_EQ(actor->footer_node->text->text, u"Rook");
    actor->footer_hp(0, 100.0, 50.0);
    EXPECT_FALSE(actor->footer_node->gauge) << "set_hp does nothing for a named record";
    const_cast<actorinf_t*>(actor->record())->actor_flags &= ~0x10;
}

TEST_F(UnitFooter, FootBehindTheCameraHidesTheFooter)
{
    auto actor = unit_of_kind(6);
    actor->footer_hp(0, 100.0, 50.0);
    footer_t& footer = *actor->footer_node;
    footer_frame(footer);
    EXPECT_DOUBLE_EQ(footer.opacity, 1.0);
    EXPECT_EQ(footer.order, kFooterDrawOrder);
    decoration_camera_away(world(3, 3));
    // The hit points did not change, so the gauge is marked by hand as needing work.
    footer.gauge->dirty = true;
    footer_frame(footer);
    EXPECT_DOUBLE_EQ(footer.opacity, 0.0);
}

TEST_F(UnitFooter, GaugeHoldsHideKindsTwelveAndThirteen)
{
    auto actor = unit_of_kind(12);
    actor->footer_hp(0, 100.0, 50.0);
    footer_t& footer = *actor->footer_node;
    footer_frame(footer);
    ASSERT_TRUE(footer.gauge->has_widget());
    auto hold = std::make_shared<int>(1);
    hold_gauges(*implement_, hold);
    // The hold marks the footer at once, while the widget stays until the next frame's work.
    EXPECT_TRUE(footer.gauge_held);
    footer_frame(footer);
    EXPECT_FALSE(footer.gauge->has_widget());
    hold.reset();
    footer_frame(footer);
    EXPECT_FALSE(footer.gauge_held);
    EXPECT_TRUE(footer.gauge->has_widget());
}

TEST_F(UnitFooter, AGoneActorClearsItsFooter)
{
    auto actor = unit_of_kind(6);
    actor->footer_hp(0, 100.0, 50.0);
    // This copy keeps the footer alive beyond its actor, which is the case under test.
    std::shared_ptr<footer_t> footer = actor->footer_node;
    footer_frame(*footer);
    actor.reset();
    // Both the local reference and the map's must go before the actor is really gone.
    implement_->erase_actor(1);
    footer->gauge->dirty = true;
    footer_frame(*footer);
    EXPECT_FALSE(footer->gauge->has_widget());
    EXPECT_FALSE(footer->text->has_widget());
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
