/*
 * Exercises the battle and camp process adapters, the queued script calls and the lookup of the
 * script to return to after a battle. The tests start a body through a factory that builds its
 * core, drive it by running or drawing, and compare the order of the process list and the
 * adapters' body pointers. That state is global, as are ScriptLink() and current_core_body, so the
 * fixture's destructor clears up what a test leaves, even one that a failed ASSERT ended early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_names.h"
#include "framework/core.h"
#include "framework/process_body.h"
#include "framework/scene_links.h"
#include "framework/script_call_runner.h"

using namespace rothmel;

namespace {

// The names stand in list order, bottom process first and topmost last, with duplicates kept.
std::vector<std::string> process_names()
{
    std::vector<std::string> names;
    for (const CProcess* process : ProcessList()) names.push_back(process->Name());
    return names;
}

// Processes made by a test, released at its end.
struct process_fixture : ::testing::Test {
    process_fixture() { InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2"); }
    ~process_fixture() override
    {
        for (CProcess* process : made) delete process;
        // A body that already died has cleared its adapter's pointer, so only bodies still alive
        // at the end of a test are deleted here.
        if (auto* body = process::BattleProcess().body) delete body;
        if (auto* body = process::CampProcess().body) delete body;
        process::BattleProcess().running = 0;
        // Tests store callables that capture their locals by reference. Those locals are gone by
        // now, so the link must drop them before the next test.
        ScriptLink() = script_link_t{};
    }
    void make(const std::vector<const char*>& names)
    {
        // Constructing a process also enters it at the top of the list, so the order of the names
        // is the order of the list.
        for (const char* name : names) made.push_back(new CProcess(name));
    }
    std::vector<CProcess*> made;
};

// A core whose busy state the test decides.
struct busy_core_t : core::stepping::core_t {
    using core::stepping::core_t::core_t;
    // Replaces the base behaviour with a count, so a test can tell that the end of a run
    // deactivated the core exactly once.
    void deactivate() override { ++deactivations; }
    int deactivations = 0;
};

}  // namespace

TEST_F(process_fixture, SettlePutsTheBattleDirectlyAboveTheTopmostScript)
{
    struct case_t {
        std::vector<const char*> before;
        std::vector<std::string> after;
    };
    // The last "Script" decides the place: with scripts at 0 and 2 the battle lands at 3, just
    // before "C". Without a script it goes to the bottom, and an empty list holds it alone.
    const std::vector<case_t> cases = {
        {{"A", "Script", "X", "Y"}, {"A", "Script", "Battle", "X", "Y"}},
        {{"A", "X"}, {"Battle", "A", "X"}},
        {{"Script", "B", "Script", "C"}, {"Script", "B", "Script", "Battle", "C"}},
        {{}, {"Battle"}},
    };
    for (const auto& c : cases) {
        make(c.before);
        EXPECT_EQ(process::StartBattleProcess([] { return make_pre_shared<busy_core_t>(); }), 1);
        EXPECT_EQ(process_names(), c.after);
        for (CProcess* process : made) delete process;
        // Without this the next case and the fixture would delete the same processes again.
        made.clear();
        // The next case can only start once this body is gone, because a start while one exists
        // returns -1.
        delete process::BattleProcess().body;
        EXPECT_EQ(process::BattleProcess().body, nullptr);
    }
}

TEST_F(process_fixture, ABattleRunStartsOnTopAndSettlesWhenItsCoreIsDone)
{
    make({"Script"});
    ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<busy_core_t>(); }), 1);
    EXPECT_EQ(process::StartBattleProcess([] { return make_pre_shared<busy_core_t>(); }), -1);
    auto& battle = process::BattleProcess();
    auto* body = battle.body;
    EXPECT_EQ(body->updateEnabled, 0);
    // Puts a process above the settled battle, so the run has to move the body from index 1 to the
    // end.
    make({"X"});
    battle.run();
    EXPECT_EQ(process_names(), (std::vector<std::string>{"Script", "X", "Battle"}));
    EXPECT_EQ(body->updateEnabled, 1);
    EXPECT_EQ(body->state, 1);
    EXPECT_TRUE(body->core->state->zero_next_step);

    // Not busy: the draw settles the body back above "Script" and ends the run.
    EXPECT_EQ(body->Draw(), 1);
    EXPECT_EQ(process_names(), (std::vector<std::string>{"Script", "Battle", "X"}));
    EXPECT_EQ(battle.running, 0);
    EXPECT_EQ(body->updateEnabled, 0);
    EXPECT_EQ(static_cast<busy_core_t*>(body->core_ptr)->deactivations, 1);
    // The end of a battle run keeps the body for another run, whereas the camp's body goes away
    // with its run.
    EXPECT_EQ(battle.body, body);
}

TEST_F(process_fixture, TheCampRunsAtOnceAndLeavesTheListWhenItsCoreIsDone)
{
    make({"Title"});
    // An empty factory throws when it is called. The start after it returns 1, so the failed one
    // leaves no body that would block it.
    EXPECT_THROW(process::StartCampProcess({}), std::bad_function_call);
    ASSERT_EQ(process::StartCampProcess([] { return make_pre_shared<core::core_t>(); }), 1);
    EXPECT_EQ(process::StartCampProcess([] { return make_pre_shared<core::core_t>(); }), -1);
    auto* body = process::CampProcess().body;
    EXPECT_EQ(GetTopProcess(), body);
    EXPECT_EQ(body->drawEnabled, 1);

    // Busy while a token lives.
    auto token = std::make_shared<int>(0);
    body->core->busy_tokens.entries.push_back(token);
    DrawTopProcess();
    EXPECT_EQ(process::CampProcess().body, body);
    // The core's entry does not own the token. Dropping the last strong reference makes the core
    // idle, and the next draw removes the body.
    token.reset();
    DrawTopProcess();
    EXPECT_EQ(process::CampProcess().body, nullptr);
    EXPECT_EQ(process_names(), (std::vector<std::string>{"Title"}));
}

TEST_F(process_fixture, QueuedScriptCallsSkipOnesThatCannotEnterTheirScript)
{
    std::vector<std::string> entered;
    ScriptLink().call_scene_script = [&](const std::u16string& path, const std::string& function) {
        // Recorded before the result is known, so refused calls are listed as well.
        entered.push_back(std::string(path.begin(), path.end()) + ":" + function);
        return path.find(u"missing") == std::u16string::npos;
    };
    script_call_runner_t runner;
    int before = 0, then = 0;
    runner.queue({basic_string_t<char16_t>(u"missing"), basic_string_t<char>("first"), [&] { ++before; }, [&] { ++then; }});
    runner.queue({basic_string_t<char16_t>(u"stage"), basic_string_t<char>("second"), nullptr, nullptr});
    runner.queue({basic_string_t<char16_t>(u"stage"), basic_string_t<char>("third"), nullptr, nullptr});
    // One run tries "first", which is refused, goes on to "second", which enters, and stops there.
    // "third" stays queued.
    EXPECT_TRUE(RunQueuedScriptCalls(runner));
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_NE(entered[0].find("missing"), std::string::npos);
    EXPECT_NE(entered[1].find(":second"), std::string::npos);
    // The callable that precedes the call has run even though the script was then refused.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(then, 0);  // the pending callable of the skipped record was replaced
    EXPECT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.ran, 1);
}

TEST_F(process_fixture, TheRunnerHoldsItsCoreBusyWhileCallsWait)
{
    ScriptLink().call_scene_script = [](const std::u16string&, const std::string&) { return true; };
    script_call_runner_t runner;
    auto core = make_pre_shared<core::core_t>(nullptr, &runner);
    core->state->zero_next_step = false;
    runner.queue({basic_string_t<char16_t>(u"stage"), basic_string_t<char>("go"), nullptr, nullptr});
    EXPECT_TRUE(core->draw(nullptr));  // the draw hook takes a token for the waiting call
    core->step(nullptr, false, 0.01);  // the step runs the call
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_FALSE(core->draw(nullptr));  // the draw hook lets go of the token
    EXPECT_EQ(runner.busy_token, nullptr);
}

TEST_F(process_fixture, BattleReturnScriptSkipsTestScripts)
{
    struct case_t {
        std::vector<std::u16string> stack;
        std::u16string expected_name;
    };
    // The search goes from the top of the stack down and ignores case: TEST.scb and
    // battle_test.scb are passed over and main.scb is found. A test script that is the only entry
    // is still returned, and an empty stack gives an empty path.
    const std::vector<case_t> cases = {
        {{u"script\\main.scb", u"script\\battle_test.scb", u"script\\TEST.scb"}, u"main"},
        {{u"script\\test.scb"}, u"test"},
        {{}, u""},
    };
    for (const auto& c : cases) {
        ScriptLink().script_stack = [&] { return c.stack; };
        const basic_string_t<char16_t> path = GetBattleReturnScript();
        if (c.expected_name.empty()) {
            EXPECT_TRUE(path.empty());
            continue;
        }
        const std::u16string text(path.view());
        EXPECT_NE(text.find(u"script\\" + c.expected_name + u".scb"), std::u16string::npos);
    }
}

TEST_F(process_fixture, TheCurrentCoreBodyFollowsTheAdaptersAndTheStoreResetEndsIt)
{
    EXPECT_EQ(process::current_core_body, nullptr);
    process::ReleaseCurrentCoreBody();  // nothing to release

    ASSERT_EQ(process::StartCampProcess([] { return make_pre_shared<core::core_t>(); }), 1);
    auto* camp = process::CampProcess().body;
    EXPECT_EQ(process::current_core_body, camp);
    EXPECT_EQ(process::current_core_body->state, 1);
    EXPECT_EQ(process::current_core_body->drawEnabled, 1);

    // A second owner keeps the body through the reset; the last release destroys it.
    camp->AddRef();
    process::ReleaseCurrentCoreBody();
    EXPECT_EQ(process::current_core_body, camp);
    EXPECT_EQ(process::CampProcess().body, camp);
    process::ReleaseCurrentCoreBody();
    EXPECT_EQ(process::current_core_body, nullptr);
    EXPECT_EQ(process::CampProcess().body, nullptr);
    EXPECT_TRUE(ProcessList().empty());

    // A body that dies some other way clears the pointer too.
    ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<busy_core_t>(); }), 1);
    auto* battle = process::BattleProcess().body;
    EXPECT_EQ(process::current_core_body, battle);
    // The start leaves a single count on the body, so this one release destroys it.
    battle->Release();
    EXPECT_EQ(process::current_core_body, nullptr);
}
