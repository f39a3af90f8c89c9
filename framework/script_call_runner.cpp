/*
 * Runs queued script calls one at a time from a process's step and input handlers.
 * RunQueuedScriptCalls takes calls off the queue until a script is entered and parks that call's
 * continuation in pending, which the next step or input runs before any further call. A busy token
 * is held from the first queued call until on_draw finds the queue empty and the process on top.
 */
#include "framework/script_call_runner.h"

#include "app/process.h"
#include "base/file_names.h"
#include "framework/scene_links.h"

namespace rothmel {
namespace {

constexpr double kSuppressSeconds = 0.25;

bool is_top(const CProcess* process)
{
    return process == GetTopProcess();
}

// The file name without its folder and extension.
std::u16string stem_of(std::u16string_view path)
{
    // The folder goes first so that a dot in a folder name is not taken for the extension:
    // "a.b\c.d.lua" becomes "c.d".
    const std::size_t slash = path.find_last_of(u"\\/");
    if (slash != std::u16string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.rfind(u'.');
    if (dot != std::u16string_view::npos) path = path.substr(0, dot);
    return std::u16string(path);
}

bool equals_ignoring_case(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        // Only ASCII letters are folded, 'A' (65) to 'a' (97); other characters must match
        // exactly.
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool is_test_script(std::u16string_view stem)
{
    return equals_ignoring_case(stem, u"test") || equals_ignoring_case(stem, u"battle_test");
}

}  // namespace

script_call_runner_t::~script_call_runner_t()
{
    // The last continuation runs while the runner's members still exist, and the collection comes
    // last so it can also reclaim what that continuation let go.
    run_pending();
    busy_token.reset();
    if (const auto& collect = ScriptLink().collect_garbage) collect();
}

void script_call_runner_t::take_token(core::busy_tokens_t* tokens)
{
    // One token covers the whole queue, so a second request while it is held changes nothing.
    if (calls.empty() || busy_token) return;
    busy_token = std::make_shared<int>(0);
    if (tokens != nullptr) tokens->entries.push_back(busy_token);
}

void script_call_runner_t::run_pending()
{
    if (!pending) return;
    // The slot is emptied before the call, so a continuation can set a new pending one without it
    // being wiped afterwards.
    auto callable = std::move(pending);
    pending = nullptr;
    callable();
}

bool script_call_runner_t::on_step(CProcess*, core::frame_t& frame, core::busy_tokens_t& tokens)
{
    take_token(&tokens);
    run_pending();
    // The queue is tested after run_pending, so calls added by a continuation can start in this
    // same step; a frame that is not advancing leaves them queued.
    return !calls.empty() && frame.advancing && RunQueuedScriptCalls(*this);
}

void script_call_runner_t::on_draw(CProcess* process, core::busy_tokens_t& tokens)
{
    if (!calls.empty()) {
        take_token(&tokens);
        return;
    }
    // While another process is on top the token stays held, and the release waits for a later
    // draw.
    if (!busy_token || !is_top(process)) return;
    busy_token.reset();
    auto state = core::core_t::state_maker_t::current();
    if (!state) return;
    if (state->foreground) {
        state->deactivated = true;
        state->suppress_time = kSuppressSeconds;
    }
    if (state->current_frame != nullptr) state->current_frame->input_enabled = false;
}

bool script_call_runner_t::on_input(CProcess* process, core::frame_t&)
{
    take_token(nullptr);
    run_pending();
    return !calls.empty() && is_top(process) && RunQueuedScriptCalls(*this);
}

bool RunQueuedScriptCalls(script_call_runner_t& runner)
{
    const auto& link = ScriptLink();
    while (!runner.calls.empty()) {
        // The call is moved out and popped before its callbacks run, so they can add to the queue
        // without touching the call in progress.
        script_call_t call = std::move(runner.calls.front());
        runner.calls.pop_front();
        runner.pending = std::move(call.then);
        if (call.before) call.before();
        if (link.prepare_call) link.prepare_call();
        // The call's own script wins over the runner's script_path; with neither, the path stays
        // empty and the link uses the script on top of the stack.
        std::u16string path;
        if (!call.script.empty()) {
            path = CreateFileName(6, call.script.c_str());
        } else if (!runner.script_path.empty()) {
            path = std::u16string(runner.script_path.view());
        }
        const bool entered = link.call_scene_script && link.call_scene_script(path, std::string(call.function.view()));
        if (entered) {
            runner.ran = 1;
            return true;
        }
    }
    return false;
}

basic_string_t<char16_t> GetBattleReturnScript()
{
    const auto& stack = ScriptLink().script_stack;
    if (!stack) return {};
    const std::vector<std::u16string> scripts = stack();
    if (scripts.empty()) return {};
    // The top script is the default, kept if the whole stack consists of test scripts. Otherwise
    // the nearest other one below wins: "ch1" under "battle_test" gives "ch1".
    std::u16string chosen = stem_of(scripts.back());
    for (auto it = scripts.rbegin(); it != scripts.rend(); ++it) {
        const std::u16string stem = stem_of(*it);
        if (!is_test_script(stem)) {
            chosen = stem;
            break;
        }
    }
    return basic_string_t<char16_t>(std::u16string_view(CreateFileName(6, chosen.c_str())));
}

}  // namespace rothmel
