// The list menu's buttons following the pointer: press, hold, release, inside and outside.
#include <gtest/gtest.h>

#include "tests/ui/grid_menu_support.h"
#include "framework/node_families.h"
#include "ui/aux_button.h"
#include "ui_test_support.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

using widget::menu::aux_button_t;
using widget::menu::pointer_sample_t;

// Runs a button without a menu around it: a picture in the "btImage" table, a clock moved by hand
// and a pointer that is described frame by frame.
class aux_button_input_test : public widget_fixture_t {
protected:
    aux_button_input_test()
    {
        write_picture("btn", 24, 24, 0xFFFFFFFF);
        // The id here has to be the one Make passes, or the button has no picture and takes no
        // input.
        data_.write("btImage", fld1_of(std::vector{image_record(0x3FD, "btn", 0, 0, 24, 24)}));
        // The clock reads now_ through this, so it must not outlive the fixture; the destructor
        // puts an empty one in its place.
        menu2::SetStepClock([this] { return now_; });
    }
    ~aux_button_input_test() override { menu2::SetStepClock({}); }

    std::unique_ptr<aux_button_t> Make(std::unique_ptr<widget::menu::aux_traits_t> traits)
    {
        return std::make_unique<aux_button_t>(0x3FD, 0, 0, any::CAny(std::int32_t{5}), std::move(traits));
    }
    // One frame of the pointer at x (the button spans 0..24) with the left button as given.
    void Frame(aux_button_t& button, float x, bool held)
    {
        core::frame_t frame;
        frame.input_enabled = true;
        // The callback notes whether the fire was a repeat and checks that the button hands over
        // the value 5 it was made with.
        button.input(frame, pointer_sample_t{{x, 10}, held, held_before_}, [this](core::frame_t&, const any::CAny& value, bool repeated) {
            fired_.push_back(repeated);
            EXPECT_EQ(value.ReadInt(), 5);
        });
        // A button uses up the input by clearing the frame's input_enabled, which was set above.
        consumed_.push_back(!frame.input_enabled);
        // Kept for the next call: the button tells a press from a hold by the state of the frame
        // before, so this must come after the input. Each frame then moves the clock by 0.05 s.
        held_before_ = held;
        now_ += 0.05;
    }

    double now_ = 10;
    bool held_before_ = false;
    std::vector<bool> fired_;
    std::vector<bool> consumed_;  // per frame: the button used up the frame's input
};

TEST_F(aux_button_input_test, TheCloseButtonFiresOnReleaseOverItAndNotOnPress)
{
    auto button = Make(std::make_unique<widget::menu::close_traits_t>());
    ASSERT_TRUE(button->has_image());
    // Set by hand because nothing is drawn here; a button without a shown picture takes no input.
    button->set_hit_rect({0, 0, 24, 24});
    Frame(*button, 10, false);
    EXPECT_EQ(button->state(), aux_button_t::kHover);
    Frame(*button, 10, true);
    EXPECT_EQ(button->state(), aux_button_t::kPressed);
    EXPECT_TRUE(fired_.empty());
    Frame(*button, 10, false);
    EXPECT_EQ(fired_, std::vector<bool>{false});
    EXPECT_EQ(consumed_, (std::vector<bool>{false, true, true})) << "press and release use up the input, hovering does not";
    Frame(*button, 10, true);
    // The button stays held while the pointer moves away to 60, beyond its right edge at 24, so
    // the press is still remembered but no longer over the button.
    Frame(*button, 60, true);
    EXPECT_EQ(button->state(), aux_button_t::kPressedOutside);
    Frame(*button, 60, false);
    EXPECT_EQ(fired_.size(), 1u) << "a release elsewhere fires nothing";
    EXPECT_EQ(button->state(), aux_button_t::kIdle);
}

// An input node that runs the button, as the list menu does.
struct button_node_t : inputter::node_t {
    // Has to be set before any input, since calling an empty std::function throws; hence the empty
    // lambda given to the other node below.
    std::function<void(core::frame_t&)> run;
    void input(core::frame_t& frame) override { run(frame); }
};

TEST_F(aux_button_input_test, APressTakesThePointerCaptureForItsNodeAndTheReleaseGivesItBack)
{
    auto button = Make(std::make_unique<widget::menu::close_traits_t>());
    button->set_hit_rect({0, 0, 24, 24});
    inputter::container_t inputters;
    auto other = inputters.add(std::make_shared<button_node_t>());
    other->run = [](core::frame_t&) {};
    auto node = inputters.add(std::make_shared<button_node_t>());
    bool held = false, before = false;
    // Reads held and before by reference, so the frame lambda below steers the button by changing
    // them.
    node->run = [&](core::frame_t& frame) {
        button->input(frame, pointer_sample_t{{10, 10}, held, before}, {});
    };
    const auto frame = [&](bool now) {
        held = now;
        core::frame_t record;
        // The button reaches the capture through the frame's container, so the record has to carry
        // it.
        record.inputters = &inputters;
        record.input_enabled = true;
        inputters.input_all(record);
        before = now;
    };
    frame(false);
    EXPECT_TRUE(inputters.focus.expired());
    frame(true);
    EXPECT_EQ(inputters.focus.lock(), node);
    frame(true);
    EXPECT_EQ(inputters.focus.lock(), node) << "held: the capture stays";
    frame(false);
    EXPECT_TRUE(inputters.focus.expired());
    frame(true);
    // The capture changes hands between press and release. The release may clear it only if it
    // still belongs to the button's own node.
    inputters.focus = other;
    frame(false);
    EXPECT_EQ(inputters.focus.lock(), other) << "a release leaves another node's capture alone";
}

TEST_F(aux_button_input_test, HoldingAPageButtonFiresOnceThenRepeatsWithTheFlag)
{
    auto button = Make(std::make_unique<widget::menu::right_traits_t>(nullptr, 0.4, 0.1));
    button->set_hit_rect({0, 0, 24, 24});
    Frame(*button, 10, true);
    // The press at 10.0 and twelve more held frames of 0.05 s reach 10.6, time enough for at least
    // one repeat. Sums of 0.05 are not exact, so the exact number of repeats is not tested.
    for (int i = 0; i < 12; ++i) Frame(*button, 10, true);
    Frame(*button, 10, false);
    ASSERT_GE(fired_.size(), 2u);
    EXPECT_FALSE(fired_[0]);
    // This also covers the release above: a fire from it would be an unrepeated one and show up as
    // false.
    for (std::size_t i = 1; i < fired_.size(); ++i) EXPECT_TRUE(fired_[i]);
    const std::size_t held = fired_.size();
    Frame(*button, 10, false);
    EXPECT_EQ(fired_.size(), held) << "the release after the repeats fires nothing";
}

// A page button under a menu stacked over its list is not drawn: holding the mouse anywhere must
// not page the list behind.
TEST_F(aux_button_input_test, AButtonWhosePictureIsNotShownTakesNoInput)
{
    // No hit rectangle is set and nothing is drawn, so the button has its picture but is not
    // shown.
    auto button = Make(std::make_unique<widget::menu::left_traits_t>(nullptr, 0.4, 0.1));
    ASSERT_TRUE(button->has_image());
    EXPECT_FALSE(button->shown());
    for (int i = 0; i < 40; ++i) Frame(*button, 500, true);
    Frame(*button, 500, false);
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(button->state(), aux_button_t::kIdle);
    // 40 held frames and the release make 41, and none of them may be used up, so the input stays
    // free for others.
    EXPECT_EQ(consumed_, std::vector<bool>(41, false));
}

TEST_F(aux_button_input_test, AnUnknownPictureIdGivesAButtonThatTakesNoPart)
{
    // The table written by the fixture holds 0x3FD and not 0x999.
    auto button = std::make_unique<aux_button_t>(0x999, 0, 0, any::CAny(), std::make_unique<widget::menu::close_traits_t>());
    EXPECT_FALSE(button->has_image());
    Frame(*button, 10, true);
    Frame(*button, 10, false);
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(button->state(), aux_button_t::kIdle);
}

}  // namespace
}  // namespace rothmel::test
