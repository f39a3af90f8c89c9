/*
 * Drives one scene root through its frame: step() turns raw time into a frame record and passes it
 * through input, advancing and the runner in one or more substeps, and draw() then renders the
 * nodes, releases queued objects and reports whether busy tokens remain. Game speed, input
 * suppression and a pointer to the running frame live in a state object that all live cores share,
 * so a window message or a modal scope noted through one core shapes the next step of another. The
 * order inside a step matters: time is scaled before the record is built, and the record is
 * published before the runner or a node sees it.
 */
#include "framework/core.h"

#include <cfloat>
#include <cmath>

#include "app/frame_step.h"
#include "app/main_window.h"
#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "base/debug_log.h"
#include "framework/core_companions.h"
#include "framework/core_list.h"
#include "framework/debug_overlay.h"
#include "framework/draw_bone.h"
#include "framework/input_bindings.h"
#include "framework/input_info.h"
#include "framework/layer3d.h"
#include "framework/render_states.h"
#include "framework/scene_links.h"
#include "input/input_devices.h"
#include "platform/clock.h"
#include "platform/win/window_system.h"
#include "sound/sound_cache.h"

namespace rothmel {
namespace core {

std::shared_ptr<D3DXMATRIXA16> core_t::screen_bone;

namespace {

// The smallest normal double: it passes a "greater than zero" test, yet adding it to an ordinary
// clock value leaves that value unchanged. Zero-time substeps use it as their delta.
constexpr double kSmallestStep = DBL_MIN;
constexpr double kBoostedSubstep = 0.01694915254237288;  // 1/59 s
constexpr double kSuppressSeconds = 0.25;
constexpr UINT kActivateMessage = 6;
constexpr UINT kSettingsChangedMessage = 1046;
constexpr UINT kCommandMessage = 0x0111;
constexpr WPARAM kSystemMenuCommand = 41020;
constexpr std::size_t kSystemMenuPadButton = 9;

// Holds only a weak reference, so the state dies with its last owner and the next core starts
// again with the initial speed, flags and timers.
std::weak_ptr<core_t::state_maker_t>& shared_state()
{
    static std::weak_ptr<core_t::state_maker_t> state;
    return state;
}

bool main_window_active()
{
    return win::GetForegroundWindow() == mainWindow;
}

bool is_top(const CProcess* process)
{
    return process == GetTopProcess();
}

// Clears the shared state's current frame however the step ends.
struct current_frame_scope {
    // The frame record is a local of step(), so the shared pointer to it must be cleared on every
    // return path, including the early ones. The destructor does that.
    explicit current_frame_scope(core_t::state_maker_t& state, frame_t& frame) : state(state)
    {
        state.current_frame = &frame;
    }
    ~current_frame_scope() { state.current_frame = nullptr; }
    core_t::state_maker_t& state;
};

void reset_input_devices()
{
    if (diApplication != nullptr) diApplication->ResetState(dialogBoxMode != 0);
}

}  // namespace

void PollInputWithMenuCheck()
{
    DIApplication* input = diApplication;
    if (input == nullptr) return;
    input->input_clock += kSmallestStep;
    input->Poll(7);
    // The high bit of a button byte means "held". Comparing this poll with the previous one posts
    // the command once per press, not at every poll while the button stays down.
    const bool down = (input->pad.state.rgbButtons[kSystemMenuPadButton] & 0x80) != 0;
    const bool wasDown = (input->prev_pad.state.rgbButtons[kSystemMenuPadButton] & 0x80) != 0;
    if (down && !wasDown) win::PostMessage(mainWindow, kCommandMessage, kSystemMenuCommand, 0);
}

// --- Shared state and busy tokens -------------------------------------------------------------

std::shared_ptr<core_t::state_maker_t> core_t::state_maker_t::acquire()
{
    auto state = shared_state().lock();
    if (!state) {
        state = std::make_shared<state_maker_t>();
        // A new state has seen no activation message yet, so it asks the window system once;
        // on_message() keeps the flag current afterwards.
        state->foreground = main_window_active();
        shared_state() = state;
    }
    return state;
}

std::shared_ptr<core_t::state_maker_t> core_t::state_maker_t::current()
{
    return shared_state().lock();
}

// The answer is exact although dead tokens may stay in the middle of the array: after a full sweep
// only live ones are left, and otherwise the last entry left was live when tested.
bool busy_tokens_t::prune()
{
    if (threshold < static_cast<std::int32_t>(entries.size())) {
        std::erase_if(entries, [](const auto& token) { return token.expired(); });
        // The next full sweep waits until 32 more entries than the survivors have piled up. With
        // threshold 8, nine entries of which three live are swept to three and the threshold
        // becomes 35.
        threshold = static_cast<std::int32_t>(entries.size()) + 32;
    } else {
        while (!entries.empty() && entries.back().expired()) entries.pop_back();
    }
    return !entries.empty();
}

// --- Construction and destruction -------------------------------------------------------------

core_t::core_t(const pre_shared::self_t<core_t>& self, has_3d_t* layer3d, step_runner_t* runner)
    : enable_pre_shared_from_this<core_t>(self),
      layer3d(layer3d),
      runner(runner),
      state(state_maker_t::acquire()),
      input(std::make_unique<input_info::input_inf_t>())
{
    debug = std::make_shared<debugdraw::debug_t>(std::make_shared<debugdraw::implement_t>(&draw_nodes));
    inputters.add(debug->implement);
    creation_time = GetElapsedSeconds();
    // Presenting without waiting for the display: the interval the device was set up with.
    vsync_off = d3dApplication != nullptr &&
                (d3dApplication->presentParams.PresentationInterval & 0x8000000Fu) == D3DPRESENT_INTERVAL_IMMEDIATE;
    // These pointers refer to the core's own members, so debug and input must already exist here.
    active = active_set_t{state.get(), &busy_tokens, &keeper, &draw_nodes, &advancers, &inputters, input.get(),
                          debug.get()};

    const RECT& l = letterboxRect;
    if (l.left > 0 || l.right <= screenWidth || l.top > 0 || l.bottom <= screenHeight) {
        auto letterbox = draw_nodes.add(std::make_shared<letterbox_t>());
        keeper.adopt(letterbox);
    }
    auto restore = draw_nodes.add(std::make_shared<restore_t>());
    keeper.adopt(restore);

    RegisterModalListener(&core_t::on_modal, this);
    if (auto self_reference = lock_self()) {
        if (!core_list::register_core(this)) core_list::cores().push_back(self_reference);
    }
    core_list::refresh_cursor();
}

core_t::~core_t()
{
    // Unregistering comes first because the listener was given this object's address and must not
    // be called with it once teardown begins.
    UnregisterModalListener(&core_t::on_modal, this);
    release_everything();
    // Dropping nodes can queue further objects or release holders that owned others, so the
    // containers and holds are emptied repeatedly, with a fixed bound so that teardown ends.
    for (int round = 0; round < 10; ++round) {
        busy_tokens.clear();
        advancers.release_entries();
        inputters.release_entries();
        draw_nodes.release_entries();
        release_everything();
    }
}

// Releasing an entry may queue more (a closing menu's widget lets the menu beneath rebuild, which
// retires that one's widget), so the queue is taken whole before its entries go, until it stays
// empty; a bounded number of rounds.
namespace {

void drain_release_queue(std::vector<std::shared_ptr<void>>& queue)
{
    for (int round = 0; round < 16 && !queue.empty(); ++round) {
        std::vector<std::shared_ptr<void>> releasing;
        releasing.swap(queue);
        releasing.clear();
    }
}

}  // namespace

void core_t::release_everything()
{
    drain_release_queue(release_queue);
    timed_holds.clear();
    lifetime_holds.clear();
    keeper.clear();
}

void core_t::on_activate()
{
    if (layer3d != nullptr) layer3d->attach(this);
    reset_input_devices();
}

void stepping::core_t::activate()
{
    held_until_activated.reset();
    core_list::register_core(this);
    core_list::refresh_cursor();
    reset_input_devices();
    // The flag is shared, so the next step with a positive delta takes zero time, whichever core
    // makes it. The time spent idle is therefore not played back as one large jump.
    active.state->zero_next_step = true;
}

// --- The frame step ---------------------------------------------------------------------------

frame_t core_t::make_frame(CProcess* stepping, bool halted, double delta, bool fastForward, bool suppressed)
{
    state_maker_t& st = *active.state;
    frame_t frame;
    frame.elapsed = delta;
    // The deactivated flag makes one record inactive even if the window is already in front again;
    // step() clears it right after this call.
    frame.active = main_window_active() && !st.deactivated;
    frame.on_top = is_top(stepping);
    if (!frame.on_top)
        waiting_for_top = true;
    const bool modal = app::CallOr(app::ShellServices().menus.modal_flag, false);
    frame.running = (stepping == nullptr || stepping->updateEnabled != 0) &&
                    (frame.active || mainSettings.PauseInactive == 0) && !modal;
    frame.halted = halted;
    // A halted or stopped frame still carries its elapsed time but gets neither a delta nor the
    // advancing flag. A process that is not on top does get the delta, but does not advance.
    if (frame.running && !halted) {
        frame.delta = delta;
        frame.advancing = frame.on_top;
    }
    frame.fast = fastForward;
    frame.inputters = active.inputters;
    frame.input = active.input;
    // Input needs an advancing frame, so a process below the top one, a halted one or one behind a
    // modal menu reads none.
    frame.input_enabled = frame.advancing && frame.active && !suppressed && !halted;
    return frame;
}

void core_t::step(CProcess* stepping, bool halted, double delta)
{
    process = stepping;
    // draw() empties the release queue itself and resets the flag. Only a second step without a
    // draw in between drains here, so skipped draws do not let the queue grow.
    if (stepped) {
        drain_release_queue(release_queue);
    } else {
        stepped = true;
    }
    for (auto it = timed_holds.begin(); it != timed_holds.end();) {
        if (std::isnan(it->first)) {
            it = timed_holds.erase(it);
            continue;
        }
        it->first -= delta;
        // An expired hold is marked with NaN and erased at the following step, so its object
        // outlives the expiry by one step. With 0.02 s left and steps of 0.016 s, the first leaves
        // 0.004, the second marks it and the third releases it. The delta here is still unscaled,
        // so fast-forward does not shorten holds.
        if (!(it->first > 0.0)) it->first = std::nan("");
        ++it;
    }

    state_maker_t& st = *active.state;
    bool fastForward = false;
    // A step that arrives with zero delta leaves the flag set, so the zeroing is spent on the
    // first step that would really have moved time.
    if (st.zero_next_step && delta > 0.0) {
        st.zero_next_step = false;
        delta = 0.0;
    } else {
        const bool requested = QueryInputBinding();
        // Both factors apply only to the top process, and they multiply: 0.016 s at rate 5 and
        // speed 0.5 becomes 0.04 s. A live blocker refuses the fast-forward but leaves the speed
        // in force.
        if ((requested || st.speed != 1.0) && is_top(stepping)) {
            const double rate = fast_forward_rate();
            if (requested && rate > 1.0 && !st.blockers.has_live()) {
                delta *= rate;
                fastForward = true;
            }
            if (st.speed != 1.0) delta *= st.speed;
        }
    }
    // The shown state is shared, so the hook runs only when the value changes, not at every step.
    if (fastForward != st.fast_shown) {
        st.fast_shown = fastForward;
        on_fast_forward(fastForward);
    }

    // Read before the subtraction below, so the step in which the timer runs out is still
    // suppressed. The timer is reduced by the scaled delta.
    const bool suppressTimer = st.suppress_time > 0.0;
    // An unchanged poll count means an earlier step already consumed this device state. Input is
    // then disabled so that one button press does not act twice.
    const bool notPolled = diApplication != nullptr && diApplication->poll_count == st.device_generation;
    frame_t frame = make_frame(stepping, halted, delta, fastForward, suppressTimer || notPolled);
    st.deactivated = false;
    if (diApplication != nullptr) st.device_generation = diApplication->poll_count;
    if (suppressTimer) st.suppress_time -= delta;
    current_frame_scope publish(st, frame);
    fast = fastForward;

    // When the runner made a call, the nodes still get their substep below, but with a record that
    // no longer advances.
    if (runner != nullptr && frame.advancing && runner->on_step(stepping, frame, *active.busy_tokens)) {
        frame.advancing = false;
        frame.halted = false;
    }
    // Tested after the runner, so a modal scope that its call opened and left in place already
    // holds this step.
    if (!st.modal_holder.expired()) {
        frame.input_enabled = false;
        frame.advancing = false;
        frame.halted = false;
        frame.running = false;
    }
    if (frame.advancing && frame.delta > 0.0 && !booster.expired()) {
        boosted_step(stepping, frame);
        return;
    }
    if (substep(stepping, frame)) return;
    // A live booster asks for at least one extra zero-time substep even when the frame was not
    // split, for example in a step of zero delta.
    if (!booster.expired()) repeat_step = true;
    if (!repeat_step) return;
    frame.elapsed = frame.delta = kSmallestStep;
    zero_time_substeps(stepping, frame);
}

bool core_t::boosted_step(CProcess* stepping, frame_t& frame)
{
    const auto minimum = vsync_off ? 1.0 : 2.0;
    // Splits the frame into pieces of at most 1/59 s, up to 1000 of them: 0.05 s gives 2.95,
    // rounded up to 3 substeps of about 0.0167 s. At 1/60 s the quotient is below 1, so the
    // minimum decides: two halves when presenting waits for the display, else a single piece.
    const double count = std::max(std::ceil(frame.elapsed / kBoostedSubstep), minimum);
    const int substeps = static_cast<int>(std::min(count, 1000.0));
    frame.elapsed /= substeps;
    frame.delta /= substeps;
    if (substep(stepping, frame)) return true;
    // Matters when there is just one piece: the loop is skipped and the flag forces a zero-time
    // substep. With more pieces each substep clears it first, so only a request made during the
    // last one remains.
    repeat_step = true;
    for (int i = 1; i < substeps; ++i) {
        PollInputWithMenuCheck();
        if (substep(stepping, frame)) return true;
    }
    frame.elapsed = frame.delta = kSmallestStep;
    if (zero_time_substeps(stepping, frame)) return true;
    // Ends with fresh input for the input nodes and the runner, without advancing the nodes again.
    PollInputWithMenuCheck();
    active.input->update();
    active.inputters->input_all(frame);
    return run_runner(stepping, frame);
}

bool core_t::zero_time_substeps(CProcess* stepping, frame_t& frame)
{
    int count = 0;
    while (repeat_step) {
        // Stops a scene whose nodes ask again in every pass: after 16 passes the request is
        // dropped and logged, and the frame can finish.
        if (count == kMaxZeroTimeSubsteps) {
            repeat_step = false;
            DebugPrintf("%s: %s", "core::core_t::step", "more zero-time substeps asked for; the rest waits for the next frame");
            return false;
        }
        ++count;
        if (zero_time_substep(stepping, frame)) return true;
    }
    return false;
}

bool core_t::zero_time_substep(CProcess* stepping, frame_t& frame)
{
    PollInputWithMenuCheck();
    repeat_step = false;
    active.input->update();
    active.inputters->input_all(frame);
    active.advancers->advance_all(frame);
    core_list::update_cursor(frame);
    return run_runner(stepping, frame);
}

bool core_t::substep(CProcess* stepping, frame_t& frame)
{
    // Cleared before the nodes run, so that a request they make during this pass survives it and
    // is seen by the caller.
    repeat_step = false;
    active.input->update();
    active.inputters->input_all(frame);
    active.advancers->advance_all(frame);
    core_list::update_cursor(frame);
    return run_runner(stepping, frame);
}

bool core_t::run_runner(CProcess* stepping, frame_t& frame)
{
    return runner != nullptr && runner->on_step(stepping, frame, *active.busy_tokens);
}

// --- Messages ---------------------------------------------------------------------------------

bool core_t::on_message(HWND window, UINT message, WPARAM wParam)
{
    state_maker_t& st = *active.state;
    if (message == kActivateMessage && window == mainWindow) {
        st.foreground = wParam != 0;
        if (st.foreground) {
            st.suppress_time = kSuppressSeconds;
        } else {
            st.deactivated = true;
        }
    } else if (message == kSettingsChangedMessage) {
        for (std::size_t i = 0; i < settings_hooks.size();) {
            if (settings_hooks[i].first.expired()) {
                settings_hooks.erase(settings_hooks.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // The hook is called through a copy, and the loop goes by index, because a hook may
            // register or drop others and so move or shrink the array. A hook added during the
            // pass still runs in it.
            auto hook = settings_hooks[i].second;
            hook();
            ++i;
        }
        sound::clear_cache();
    }
    return true;
}

std::shared_ptr<void> core_t::add_settings_hook(std::function<void()> hook)
{
    // The list keeps a weak reference, so the caller's token alone decides how long the hook
    // stays; dropping it is the way to unregister. An empty callable still yields a token but adds
    // no entry.
    auto token = std::make_shared<int>(0);
    while (!settings_hooks.empty() && settings_hooks.back().first.expired()) settings_hooks.pop_back();
    if (hook) settings_hooks.emplace_back(token, std::move(hook));
    return token;
}

void core_t::suppress_input()
{
    state_maker_t& st = *active.state;
    if (st.foreground) {
        st.deactivated = true;
        st.suppress_time = kSuppressSeconds;
    }
    // The published record is the one all remaining substeps receive, so input also stops for the
    // rest of the running step, even if the window is not in front.
    if (st.current_frame != nullptr) st.current_frame->input_enabled = false;
}

bool core_t::still_waiting_for_top()
{
    // The wait ends only when somebody asks; make_frame() sets the flag but does not clear it.
    if (waiting_for_top && is_top(process))
        waiting_for_top = false;
    return waiting_for_top;
}

void core_t::on_modal(bool entering, void* data)
{
    state_maker_t& st = *static_cast<core_t*>(data)->active.state;
    if (entering) {
        st.deactivated = true;
    } else {
        st.suppress_time = kSuppressSeconds;
    }
}

// --- Drawing ----------------------------------------------------------------------------------

void core_t::clear_for_draw(CProcess* drawing)
{
    IDirect3DDevice9* device = D3D_Device();
    if (!overlay) {
        // Flags 7 clear colour, depth and stencil. The overlay path ends with 6, depth and stencil
        // only, so the picture drawn beneath stays visible.
        if (device != nullptr) device->Clear(0, nullptr, 7, 0xFF000000u, 1.0f, 0);
        return;
    }
    if (drawing != nullptr && is_top(drawing)) {
        const auto& list = ProcessList();
        // Searches from the end of the list and draws only the first other process whose drawing
        // is enabled.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            CProcess* other = *it;
            if (other == drawing || other->drawEnabled == 0) continue;
            const bool ownFlag = drawing->drawEnabled != 0;
            // This process's flag is off during the nested draw, so code that tests it, as the
            // search above does, passes this process over. It is put back only if it was set.
            if (ownFlag) drawing->drawEnabled = 0;
            other->Draw();
            if (ownFlag) drawing->drawEnabled = 1;
            break;
        }
    }
    if (device != nullptr) device->Clear(0, nullptr, 6, 0, 1.0f, 0);
}

void core_t::draw_2d()
{
    DeviceStateSaver saver;
    SaveDeviceStates(saver);
    {
        // The plain visit gets its own root, which is gone before the sorted pass begins. With a
        // 3D layer the same two passes are split between prepare_layer() and draw_layer().
        draw::context_t root;
        root.init_root(screen_bone);
        active.draw->visit(root);
    }
    draw::context_t root;
    root.init_root(screen_bone);
    root.open_scopes();
    active.draw->visit_sorted(root);
    root.end();
}

void core_t::prepare_layer()
{
    draw::context_t root;
    root.init_root(screen_bone);
    sampler_filter_guard_t filters(static_cast<std::uint32_t>(root.filter));
    active.draw->visit(root);
}

void core_t::draw_layer(std::int32_t layer)
{
    DeviceStateSaver saver;
    SaveDeviceStates(saver);
    draw::context_t root;
    root.init_root(screen_bone);
    root.open_scopes();
    // Layer 0 takes the negative orders; every other layer number takes zero and above.
    const auto& range = kLayerRange[layer == 0 ? 0 : 1];
    active.draw->visit_sorted_range(root, range[0], range[1]);
    root.end();
}

const std::shared_ptr<D3DXMATRIXA16>& core_t::letterbox_screen_bone()
{
    // Built once and then reused while it is set. The logical screen is 1280 by 720, so a
    // letterbox of 1600 by 900 scales both axes by 1.25 before the move to its corner.
    if (!screen_bone) {
        bone_t bone = GetIdentityBone();
        const RECT& l = letterboxRect;
        scale_bone(bone, static_cast<float>(l.right - l.left) / 1280.0f, static_cast<float>(l.bottom - l.top) / 720.0f);
        translate_bone(bone, static_cast<float>(l.left), static_cast<float>(l.top));
        screen_bone = bone;
    }
    return screen_bone;
}

bool core_t::draw(CProcess* drawing)
{
    clear_for_draw(drawing);
    // Must come before both drawing paths, since their root contexts start from this bone.
    letterbox_screen_bone();
    if (layer3d == nullptr) {
        draw_2d();
    } else {
        layer3d->render([this] { prepare_layer(); },
                        [this](has_3d_t::LAYER layer) { draw_layer(static_cast<std::int32_t>(layer)); });
    }
    // The runner comes before the prune, so a token it adds here already counts in the result, and
    // objects it queues are released in this same draw.
    if (runner != nullptr) runner->on_draw(drawing, *active.busy_tokens);
    drain_release_queue(release_queue);
    stepped = false;
    return active.busy_tokens->prune();
}

}  // namespace core

void weak_stack_push(const std::weak_ptr<void>& reference)
{
    // With no core alive there is no state to register on, and the reference is simply not
    // recorded.
    if (auto state = core::core_t::state_maker_t::current()) state->blockers.push(reference);
}

bool weak_stack_has_live()
{
    auto state = core::core_t::state_maker_t::current();
    return state && state->blockers.has_live();
}

}  // namespace rothmel
