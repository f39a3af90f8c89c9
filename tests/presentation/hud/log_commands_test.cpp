// The log commands add their line only when their chain reaches them, and a show-log command
// whose skip flag was raised after it was queued adds nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/log_commands.h"

namespace rothmel::Interface::hud_test {
namespace {

class LogCommands : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The drawers are made after the base set-up, which provides the cockpit they belong to.
        cockpit().make_drawers(kWalkerRecord, 1, drawer_values_t{1.0, 0, 0}, drawer_values_t{1.0, 0, 0}, 1);
    }
    std::vector<std::u16string> history()
    {
        std::vector<std::u16string> texts;
        for (const cockpit_t::log_entry_t& entry : cockpit().sorted_log_history())
            texts.emplace_back(entry.text.c_str());
        return texts;
    }
};

TEST_F(LogCommands, ALineIsLoggedWhenItsChainReachesIt)
{
    driver::node_ptr first = facade_->wait_time(0.5);
    // The callback queued first carries the larger key, 2, so the expected order First, Second
    // shows that the history sorts by key and not by queueing.
    first->push(make_log_callback(*facade_, 2, u"Second"))->push(make_log_callback(*facade_, 1, u"First"));
    play(first);
    // A step of zero seconds runs the chain without using up any of the 0.5 second wait.
    frame(0.0);
    EXPECT_TRUE(history().empty());
    // Twenty steps of 0.05 make one second, well past the wait.
    frames(20, 0.05);
    EXPECT_EQ(history(), (std::vector<std::u16string>{u"First", u"Second"}));
}

TEST_F(LogCommands, TheSkipFlagAsItStandsWhenTheCommandRunsDecides)
{
    struct log_skip_case_t {
        bool has_flag;
        bool raised_after_queuing;
        bool logged;
    };
    // The cases are no flag at all, a flag left down, and a flag raised while the command waits.
    for (const log_skip_case_t& c : {log_skip_case_t{false, false, true}, log_skip_case_t{true, false, true},
                                     log_skip_case_t{true, true, false}}) {
        auto flag = c.has_flag ? std::make_shared<bool>(false) : nullptr;
        auto holder = std::make_shared<int>(0);
        const std::u16string text = u"line " + std::u16string(1, static_cast<char16_t>(u'0' + history().size()));
        const std::size_t before = history().size();
        driver::node_ptr first = facade_->wait_time(0.1);
        first->push(make_show_log_callback(*facade_, flag, 10 + before, text.c_str(), holder));
        play(first);
        // Raised after play but before the 0.1 second wait ends, so a command that read the flag
        // when queued would still log. Only a case with has_flag may set this, as the pointer is
        // null otherwise.
        if (c.raised_after_queuing)
            *flag = true;
        frames(5, 0.05);
        EXPECT_EQ(history().size(), before + (c.logged ? 1u : 0u)) << c.has_flag << c.raised_after_queuing;
    }
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
