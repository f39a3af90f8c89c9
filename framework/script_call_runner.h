// Queued script calls that a core runs one at a time between its own steps (the battle's calls
// into its scene scripts), holding the core busy while calls wait.
#pragma once
#include <deque>
#include <functional>
#include <memory>

#include "base/basic_string.h"
#include "framework/core.h"

namespace rothmel {

struct script_call_t {
    basic_string_t<char16_t> script;   // script name, or empty for the runner's own path
    basic_string_t<char> function;     // function name, or empty
    std::function<void()> before;      // run before the call
    std::function<void()> then;        // becomes the runner's pending one-shot callable
};

class script_call_runner_t final : public core::step_runner_t {
public:
    ~script_call_runner_t() override;

    bool on_step(CProcess* process, core::frame_t& frame, core::busy_tokens_t& tokens) override;
    void on_draw(CProcess* process, core::busy_tokens_t& tokens) override;
    // For an input record that carries a key or click event; true consumes the event.
    bool on_input(CProcess* process, core::frame_t& frame);

    void queue(script_call_t call) { calls.push_back(std::move(call)); }

    basic_string_t<char16_t> script_path;
    std::deque<script_call_t> calls;
    std::function<void()> pending;
    std::uint8_t ran = 0;
    std::shared_ptr<void> busy_token;

private:
    void take_token(core::busy_tokens_t* tokens);
    void run_pending();
};

// Runs queued calls until one enters its script; false when the queue ran empty without one.
bool RunQueuedScriptCalls(script_call_runner_t& runner);
// The script the battle returns to: the topmost script of the stack that is not a test script
// ("test", "battle_test"), else the topmost; empty for an empty stack.
basic_string_t<char16_t> GetBattleReturnScript();

}  // namespace rothmel
