#include "launcher/login_test.h"

#include "app/platform_services.h"
#include "base/trans_code.h"
#include "launcher/info_service.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace rothmel::launcher {
namespace {

struct LoginState {
    std::mutex lock;
    std::condition_variable ended;
    bool running = false;
    std::thread thread;
    std::optional<std::vector<std::pair<std::string, std::string>>> pairs;  // of a finished test
    std::atomic<bool> loggedIn{false};

    ~LoginState()
    {
        if (thread.joinable()) thread.join();
    }
};

LoginState& Login()
{
    static LoginState state;
    return state;
}

} // namespace

LoginOutcome RunLoginTest()
{
    LoginOutcome outcome;
    std::string reply;
    outcome.connected = RequestGameServer(std::string("../login.html"), "", reply);
    if (!outcome.connected) return outcome;
    outcome.reply = ParseLoginReply(reply);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [key, value] : outcome.reply.pairs) pairs.emplace_back(key, ShiftJisToUtf8String(value.c_str()));
    LoginState& state = Login();
    std::lock_guard guard(state.lock);
    state.pairs = std::move(pairs);
    if (outcome.reply.code == kLoginAccepted) state.loggedIn = true;
    return outcome;
}

bool StartLoginTest(std::function<void(const LoginOutcome&)> done)
{
    LoginState& state = Login();
    std::lock_guard guard(state.lock);
    if (state.running) return false;
    if (state.thread.joinable()) state.thread.join();
    state.running = true;
    state.thread = std::thread([&state, done = std::move(done)] {
        const LoginOutcome outcome = RunLoginTest();
        if (done) done(outcome);
        std::lock_guard ending(state.lock);
        state.running = false;
        state.ended.notify_all();
    });
    return true;
}

bool LoginTestRunning()
{
    std::lock_guard guard(Login().lock);
    return Login().running;
}

bool WaitForLoginTest(std::chrono::milliseconds limit)
{
    LoginState& state = Login();
    std::unique_lock guard(state.lock);
    return state.ended.wait_for(guard, limit, [&state] { return !state.running; });
}

void CollectLoginPairs()
{
    LoginState& state = Login();
    std::lock_guard guard(state.lock);
    if (!state.pairs) return;
    LoginParamList = std::move(*state.pairs);
    state.pairs.reset();
}

void EndLoginTest()
{
    LoginState& state = Login();
    std::unique_lock guard(state.lock);
    state.ended.wait(guard, [&state] { return !state.running; });
    if (state.thread.joinable()) {
        std::thread finished = std::move(state.thread);
        guard.unlock();
        finished.join();
    }
}

bool LoggedIn() { return Login().loggedIn; }
void ClearLoggedIn() { Login().loggedIn = false; }

} // namespace rothmel::launcher
