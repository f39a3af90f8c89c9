/*
 * Checks the process list, whose last element is the top. Constructing a process puts it on top
 * and destroying it takes it out from any position, so the tests steer the list with new and
 * delete. UpdateProcesses runs the top, and the probe's action hook lets a test change the list in
 * the middle of that update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/process.h"

namespace {

// A process whose update runs a test-supplied action and records its deltas.
class probe_t : public CProcess {
public:
    probe_t(const char* name, std::vector<double>* deltas = nullptr, std::int32_t result = 1)
        : CProcess(name), deltas_(deltas), result_(result)
    {
    }
    std::int32_t Update(double delta) override
    {
        if (deltas_) deltas_->push_back(delta);
        if (action) action();
        // The result matters for "SystemMenu", where 0 keeps the process below from running.
        return result_;
    }
    std::function<void()> action;

private:
    std::vector<double>* deltas_;
    std::int32_t result_;
};

class ProcessListTest : public ::testing::Test {
protected:
    // Each destructor shortens the list, which is what ends the loop, so tests may leave their
    // processes behind.
    void TearDown() override
    {
        while (!ProcessList().empty()) delete ProcessList().back();
    }
};

TEST_F(ProcessListTest, EmptyListHasNoTopAndFindsTheBottom)
{
    EXPECT_EQ(GetTopProcess(), nullptr);
    EXPECT_EQ(FindProcess("Script"), 0u);
    EXPECT_FALSE(IsTopProcessNamed(""));
    UpdateProcesses(0.1);
    DrawTopProcess();
}

TEST_F(ProcessListTest, FindsTheTopmostOfTwoWithOneNameAndRemovesFromTheMiddle)
{
    auto* a = new probe_t("Script");
    auto* b = new probe_t("Title");
    auto* c = new probe_t("Script");
    // Positions count from 1 at the bottom, leaving 0 for not found, so 1 is taken off to index
    // the list.
    EXPECT_EQ(FindProcess("Script"), 3u);
    EXPECT_EQ(ProcessList()[FindProcess("Script") - 1], c);
    EXPECT_EQ(FindProcess("script"), 0u) << "names compare case-sensitively";
    delete b;
    EXPECT_EQ(ProcessList(), (std::vector<CProcess*>{a, c}));
    EXPECT_TRUE(IsTopProcessNamed("Script"));
}

TEST_F(ProcessListTest, BringToTopRotatesAndKeepsTheOthersInOrder)
{
    auto* a = new probe_t("A");
    auto* b = new probe_t("B");
    auto* c = new probe_t("C");
    EXPECT_EQ(BringProcessToTop(a), a);
    EXPECT_EQ(ProcessList(), (std::vector<CProcess*>{b, c, a}));
    EXPECT_EQ(BringProcessToTop(a), a);
    EXPECT_EQ(ProcessList(), (std::vector<CProcess*>{b, c, a}));
    EXPECT_EQ(BringProcessToTop(nullptr), nullptr);
}

TEST_F(ProcessListTest, ReleasingTheLastReferenceDestroys)
{
    auto* a = new probe_t("A");
    // A new process already holds one reference. This makes two, so the first Release leaves it
    // alive and the second destroys it.
    a->AddRef();
    a->Release();
    EXPECT_EQ(GetTopProcess(), a);
    a->Release();
    EXPECT_EQ(GetTopProcess(), nullptr);
}

TEST_F(ProcessListTest, OnlyTheTopRunsUnlessASystemMenuLetsTheOneBelowRun)
{
    struct row_t {
        std::int32_t menuResult;
        std::uint8_t belowEnabled;
        std::size_t belowUpdates;
    };
    // The one below runs only if the menu returns 1 and its own flag is set. X, two below, stays
    // idle in all rows.
    for (row_t row : {row_t{1, 1, 1}, row_t{0, 1, 0}, row_t{1, 0, 0}}) {
        std::vector<double> bottom, below, menu;
        auto* x = new probe_t("X", &bottom);
        auto* y = new probe_t("Y", &below);
        auto* m = new probe_t("SystemMenu", &menu, row.menuResult);
        m->updateEnabled = 0;  // the system menu runs whatever its flag says
        y->updateEnabled = row.belowEnabled;
        UpdateProcesses(0.25);
        EXPECT_EQ(menu.size(), 1u);
        EXPECT_EQ(below.size(), row.belowUpdates);
        EXPECT_TRUE(bottom.empty());
        delete m;
        delete y;
        delete x;
    }
}

TEST_F(ProcessListTest, AProcessPushedDuringAnUpdateGetsAZeroDeltaUpdateInTheSameFrame)
{
    std::vector<double> first, second;
    auto* a = new probe_t("Script", &first);
    std::unique_ptr<probe_t> pushed;
    a->action = [&] {
        if (!pushed) pushed.reset(new probe_t("Battle", &second));
    };
    UpdateProcesses(0.05);
    // The first update has used up the frame's 0.05 s, so the newcomer runs with zero time and
    // none is counted twice.
    EXPECT_EQ(first, std::vector<double>{0.05});
    EXPECT_EQ(second, std::vector<double>{0.0});
    pushed.reset();
}

TEST_F(ProcessListTest, ReplacingTheTopByTheSameNameStartsNoSecondPass)
{
    std::vector<double> deltas;
    auto* a = new probe_t("Script", &deltas);
    probe_t* replacement = nullptr;
    a->action = [&] {
        // Both probes record into one list, so a second pass would show as a second delta. The top
        // is compared by name, and a new object with the same name does not count as a change.
        if (!replacement) replacement = new probe_t("Script", &deltas);
    };
    UpdateProcesses(0.05);
    EXPECT_EQ(deltas, std::vector<double>{0.05});
    EXPECT_EQ(GetTopProcess(), replacement);
    delete a;
}

TEST_F(ProcessListTest, ATopThatChangesOnEveryUpdateIsCappedPerFrame)
{
    int updates = 0;
    std::function<void()> flip;
    std::vector<std::unique_ptr<probe_t>> made;
    flip = [&] {
        ++updates;
        // Starting from "A", the names alternate B, A, B, so each update leaves a top with another
        // name. Without the cap the passes would never end.
        made.push_back(std::make_unique<probe_t>(updates % 2 ? "B" : "A"));
        made.back()->action = flip;
    };
    auto* a = new probe_t("A");
    a->action = flip;
    UpdateProcesses(0.01);
    EXPECT_EQ(updates, maxUpdatePasses);
    made.clear();
}

}  // namespace
