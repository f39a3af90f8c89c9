// The widget registry and the advancables: groups and the front widget, priority raises, focus
// cycling, passes that survive changes made by their own calls, serials and the long-cancel
// object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/advancables.h"
#include "ui/widgets.h"

namespace rothmel::test {
namespace {

using menu2::CWidget;
using menu2::CWidgets;

// Writes every notification into a shared journal as "name:call".
class journal_widget_t : public CWidget {
public:
    // The base constructor enters the widget in the registry while name_ and journal_ do not exist
    // yet. That works because notifications wait for a later refresh, when the overrides below can
    // use both members.
    journal_widget_t(std::string name, std::vector<std::string>& journal, bool gridMenu = false)
        : name_(std::move(name)), journal_(journal), grid_menu_(gridMenu)
    {
    }
    void SetActive(bool active) override { journal_.push_back(name_ + (active ? ":active" : ":inactive")); }
    void SetFront(bool front) override { journal_.push_back(name_ + (front ? ":front" : ":back")); }
    bool IsGridMenu() const override { return grid_menu_; }

private:
    std::string name_;
    // Held by reference, so a test declares its journal before its widgets. Destruction runs in
    // reverse order and the journal outlives whatever writes to it.
    std::vector<std::string>& journal_;
    bool grid_menu_;
};

TEST(widgets_test, AFirstWidgetTakesPriorityOneAndIsToldItIsActiveAndInFront)
{
    std::vector<std::string> journal;
    journal_widget_t a("a", journal);
    EXPECT_EQ(a.GetPriority(), 1u);
    EXPECT_TRUE(journal.empty()) << "nothing is told before the next refresh";
    // Asking for the front widget runs the pending refresh. The journal was empty one line above
    // and now holds both calls, active before front.
    EXPECT_EQ(CWidgets::Instance().Front(), &a);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:active", "a:front"}));
    EXPECT_TRUE(a.IsActive());
}

TEST(widgets_test, ASecondWidgetJoinsTheGroupInFront)
{
    std::vector<std::string> journal;
    journal_widget_t a("a", journal);
    journal_widget_t b("b", journal);
    EXPECT_EQ(a.GetPriority(), b.GetPriority());
    EXPECT_TRUE(b.IsFront());
    EXPECT_TRUE(a.IsActive());
    // Being front is judged per group: a and b share one priority, so both are active, but only
    // the newer b leads the group.
    EXPECT_TRUE(b.IsFrontOfGroup());
    EXPECT_FALSE(a.IsFrontOfGroup());
}

TEST(widgets_test, RemovingTheFrontWidgetTellsOnlyTheNextOne)
{
    std::vector<std::string> journal;
    journal_widget_t a("a", journal);
    auto b = std::make_unique<journal_widget_t>("b", journal);
    ASSERT_TRUE(b->IsFront());
    // The check above may have delivered pending notifications. Clearing them leaves only what the
    // removal itself causes.
    journal.clear();
    // Remove reports the change at once, without a query to trigger it. The widget that leaves
    // hears nothing, and a was active already, so it is told only that it is in front.
    CWidgets::Instance().Remove(b.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:front"}));
    EXPECT_TRUE(a.IsFront());
    // Destroying a widget that was removed by hand must leave the registry as it is, with a still
    // in front.
    b.reset();
    EXPECT_TRUE(a.IsFront());
}

TEST(widgets_test, NewPriorityLiftsOneWidgetAboveEveryGroup)
{
    std::vector<std::string> journal;
    journal_widget_t a("a", journal);
    journal_widget_t b("b", journal);
    // NewPriority moves a out of the shared group into a higher one of its own. The older group
    // stays registered but is no longer active.
    CWidgets::Instance().NewPriority(&a);
    EXPECT_TRUE(a.IsFront());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(b.IsFrontOfGroup()) << "alone in its group now";
}

TEST(widgets_test, RaisingAWidgetThatTakesNoInputLiftsItsGroupButNotItsPlace)
{
    std::vector<std::string> journal;
    journal_widget_t low("low", journal);
    journal_widget_t lowFront("lowFront", journal);
    journal_widget_t high("high", journal);
    // Leaves two groups: high alone on top, and below it low with lowFront, which leads because it
    // was made later.
    CWidgets::Instance().NewPriority(&high);
    ASSERT_TRUE(high.IsFront());
    low.SetAcceptsInput(false);

    // The raise has two parts. The whole group moves above high in any case, while the step to the
    // front of the group needs a widget that accepts input.
    CWidgets::Instance().RaisePriority(&low);
    EXPECT_EQ(low.GetPriority(), lowFront.GetPriority());
    EXPECT_GT(low.GetPriority(), high.GetPriority());
    EXPECT_TRUE(lowFront.IsFront()) << "the group's order is kept";
    EXPECT_TRUE(low.IsActive());
    EXPECT_FALSE(high.IsActive());

    low.SetAcceptsInput(true);
    // The same call with input accepted now does the second part too, and low passes lowFront.
    CWidgets::Instance().RaisePriority(&low);
    EXPECT_TRUE(low.IsFront());
}

TEST(widgets_test, BringToFrontAnswers)
{
    std::vector<std::string> journal;
    journal_widget_t a("a", journal);
    journal_widget_t b("b", journal);
    a.SetAcceptsInput(false);
    // False means that the widget refuses input and stays where it was. Focus gives the same
    // answer.
    EXPECT_FALSE(CWidgets::Instance().BringToFront(&a));
    EXPECT_FALSE(a.Focus());
    EXPECT_TRUE(b.IsFront());

    auto outside = std::make_unique<journal_widget_t>("outside", journal);
    CWidgets::Instance().Remove(outside.get());
    const std::uint32_t revision = CWidgets::Instance().revision();
    // A widget outside the registry gets true although nothing moves, which the unchanged revision
    // shows. The result therefore does not prove that the widget is in front.
    EXPECT_TRUE(CWidgets::Instance().BringToFront(outside.get()));
    EXPECT_EQ(CWidgets::Instance().revision(), revision);

    a.SetAcceptsInput(true);
    EXPECT_TRUE(a.Focus());
    EXPECT_TRUE(a.IsFront());
}

TEST(widgets_test, FocusCyclesThroughTheGroupsGridMenusBySerial)
{
    std::vector<std::string> journal;
    EXPECT_EQ(CWidgets::Instance().FocusNext(nullptr), nullptr);
    journal_widget_t first("first", journal, true);
    EXPECT_EQ(CWidgets::Instance().FocusNext(nullptr), &first) << "a single grid menu keeps the focus";
    journal_widget_t plain("plain", journal);
    journal_widget_t second("second", journal, true);
    journal_widget_t third("third", journal, true);

    // Serials follow the order of construction, so plain lies between first and second and is
    // skipped as no grid menu. With nullptr the search starts from the widget that has the focus:
    // second, third, round to first, then back to third and second.
    EXPECT_EQ(CWidgets::Instance().FocusNext(&first), &second);
    EXPECT_TRUE(second.IsFront());
    EXPECT_EQ(CWidgets::Instance().FocusNext(nullptr), &third);
    EXPECT_EQ(CWidgets::Instance().FocusNext(nullptr), &first) << "wraps to the smallest serial";
    EXPECT_EQ(CWidgets::Instance().FocusPrevious(nullptr), &third) << "wraps to the greatest serial";
    EXPECT_EQ(CWidgets::Instance().FocusPrevious(nullptr), &second);
}

TEST(widgets_test, SerialsStartAgainAtOneOnceEveryWidgetIsGone)
{
    std::vector<std::string> journal;
    {
        // The inner scope destroys both widgets before c is made, so c gets 1 and not 3. The
        // serials belong to the shared registry, so this also needs every widget of earlier tests
        // to be gone.
        journal_widget_t a("a", journal);
        journal_widget_t b("b", journal);
        EXPECT_EQ(a.serial(), 1u);
        EXPECT_EQ(b.serial(), 2u);
    }
    journal_widget_t c("c", journal);
    EXPECT_EQ(c.serial(), 1u);
}

// An advancable that runs an action on its first advance and counts its advances.
class counting_advancable_t : public menu2::CAdvancable {
public:
    void Advance(double seconds) override
    {
        ++advances;
        last_seconds = seconds;
        // The exchange empties the member before the action runs, so a second advance, even one
        // made from inside the action, finds nothing to run. The count is raised first and holds
        // whatever the action does.
        if (action) std::exchange(action, nullptr)();
    }
    int advances = 0;
    double last_seconds = 0;
    std::function<void()> action;
};

TEST(advancables_test, ObjectsMadeOrDestroyedDuringThePassAreAdvancedAtMostOnce)
{
    auto victim = std::make_unique<counting_advancable_t>();
    std::unique_ptr<counting_advancable_t> born;
    counting_advancable_t creator;  // the front entry: advanced first
    creator.action = [&] {
        // The action removes one entry and adds another while AdvanceAll is still walking its
        // entries, so the pass cannot rely on pointers gathered before it began.
        victim.reset();
        born = std::make_unique<counting_advancable_t>();
    };
    counting_advancable_t bystander;
    // Front first: bystander, creator, victim.
    menu2::CAdvancables::Instance().AdvanceAll(0.25);
    EXPECT_EQ(bystander.advances, 1);
    EXPECT_EQ(creator.advances, 1);
    ASSERT_TRUE(born);
    EXPECT_EQ(born->advances, 1) << "made during the pass, advanced in it";
    EXPECT_EQ(born->last_seconds, 0.25);
    EXPECT_FALSE(victim);
}

TEST(advancables_test, AnAdvancableThatMakesAnotherIsAdvancedOnce)
{
    std::vector<std::unique_ptr<counting_advancable_t>> made;
    counting_advancable_t maker;
    // The new objects carry no action of their own, so the chain ends after three. The maker must
    // not be advanced again because entries were added around it.
    maker.action = [&] {
        for (int i = 0; i < 3; ++i) made.push_back(std::make_unique<counting_advancable_t>());
    };
    menu2::CAdvancables::Instance().AdvanceAll(0.5);
    EXPECT_EQ(maker.advances, 1);
    ASSERT_EQ(made.size(), 3u);
    for (const auto& object : made) EXPECT_EQ(object->advances, 1);
}

TEST(long_cancel_test, OneObjectIsSharedAndResetWhileItLives)
{
    std::shared_ptr<menu2::CLongCancel> first;
    std::shared_ptr<menu2::CLongCancel> second;
    // True fills the pointer with the shared object and false lets it go. Both pointers receive
    // the same object, so a change made through one shows in the other.
    menu2::AcquireLongCancel(first, true);
    menu2::AcquireLongCancel(second, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->state, 0u);
    // These values differ from what the reset leaves behind, so the checks below cannot pass by
    // chance.
    first->state = 5;
    first->start_time = 2.0;
    menu2::ResetLongCancel();
    EXPECT_EQ(second->state, 1u);
    EXPECT_EQ(second->start_time, std::numeric_limits<double>::infinity());

    // Both owners must let go before a new object can appear. A survivor would still have state 1
    // from the reset, while a fresh one starts at 0.
    menu2::AcquireLongCancel(first, false);
    menu2::AcquireLongCancel(second, false);
    EXPECT_FALSE(first);
    menu2::AcquireLongCancel(first, true);
    EXPECT_EQ(first->state, 0u) << "a new object once the old one is gone";
}

}  // namespace
}  // namespace rothmel::test
