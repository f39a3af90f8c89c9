// The core: the scene root that a process body runs. It owns one container per node family, the
// keeper of its framework nodes, an input summary and the debug overlay, and does what the body
// asks each frame: a frame step (input, then advance, possibly in several substeps), a message
// step and a draw step (the 2D tree, optionally around a 3D layer). All cores alive together
// share one state object: game speed, activity flags, input suppression and the current frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/frame.h"
#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "framework/weak_stack.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/win/win_types.h"

class CProcess;

namespace rothmel {

namespace input_info {
class input_inf_t;
}
namespace debugdraw {
class debug_t;
}

namespace core {

class has_3d_t;

// Weak references to the objects that keep a core busy; dead ones are swept lazily.
struct busy_tokens_t {
    std::int32_t threshold = 8;
    std::vector<std::weak_ptr<void>> entries;

    // Sweeps (fully once the array outgrew the threshold, else from the end) and tells whether
    // any token remains.
    bool prune();
    void clear()
    {
        entries.clear();
        threshold = 8;
    }
};

// What a core asks of an attached step runner (the queued script calls of the battle).
class step_runner_t {
public:
    virtual ~step_runner_t() = default;
    // During a step or substep: takes a busy token while calls wait, runs a pending one-shot
    // callable and, while the record advances, the queued calls; true when a call ran.
    virtual bool on_step(CProcess* process, frame_t& frame, busy_tokens_t& tokens) = 0;
    // After the draw step.
    virtual void on_draw(CProcess* process, busy_tokens_t& tokens) = 0;
};

// Order ranges of the 2D nodes that the layer callback draws behind (layer 0) and in front of
// (layer 1) the 3D scene.
inline constexpr std::int32_t kLayerRange[2][2] = {{-2147483647 - 1, -1}, {0, 2147483647}};

// Upper bound of zero-time substeps in one frame step; a scene that keeps asking for more is
// logged and continues at the next frame.
inline constexpr int kMaxZeroTimeSubsteps = 16;

class core_t : public enable_pre_shared_from_this<core_t>, public noncopyable {
public:
    class advance_booster_t;

    // The state shared by every core alive at the same time.
    struct state_maker_t {
        double speed = 1.0;
        bool zero_next_step = true;
        bool deactivated = false;
        bool foreground = false;
        bool fast_shown = false;
        double suppress_time = 0.0;
        std::uint32_t device_generation = 0;
        std::weak_ptr<void> modal_holder;
        weak_stack_t blockers;
        frame_t* current_frame = nullptr;

        // The live state, or a new one with the initial values when none lives.
        static std::shared_ptr<state_maker_t> acquire();
        // The live state, or null.
        static std::shared_ptr<state_maker_t> current();
    };

    // The objects the steps use; the constructor points them at the core's own.
    struct active_set_t {
        state_maker_t* state = nullptr;
        busy_tokens_t* busy_tokens = nullptr;
        suicider::keeper_t* keeper = nullptr;
        draw::container_t* draw = nullptr;
        advancer::container_t* advancers = nullptr;
        inputter::container_t* inputters = nullptr;
        input_info::input_inf_t* input = nullptr;
        debugdraw::debug_t* debug = nullptr;
    };

    core_t(const pre_shared::self_t<core_t>& self, has_3d_t* layer3d = nullptr, step_runner_t* runner = nullptr);
    ~core_t() override;

    virtual void on_activate();
    virtual void on_deactivate() {}
    virtual void on_fast_forward(bool) {}
    virtual double fast_forward_rate() { return 5.0; }

    void step(CProcess* process, bool halted, double delta);
    bool on_message(HWND window, UINT message, WPARAM wParam);
    // True while busy tokens remain.
    bool draw(CProcess* process);
    // True when the step must end.
    bool substep(CProcess* process, frame_t& frame);

    // While the caller keeps the token, the callable runs at every settings-changed message.
    std::shared_ptr<void> add_settings_hook(std::function<void()> hook);
    void suppress_input();
    void add_advance_booster(double seconds);
    // The pre-draw and layer callbacks a 3D layer calls back into.
    void prepare_layer();
    void draw_layer(std::int32_t layer);

    static void on_modal(bool entering, void* core);

    has_3d_t* layer3d;
    step_runner_t* runner;
    CProcess* process = nullptr;
    std::shared_ptr<state_maker_t> state;
    busy_tokens_t busy_tokens;
    suicider::keeper_t keeper;
    draw::container_t draw_nodes;
    advancer::container_t advancers;
    inputter::container_t inputters;
    std::unique_ptr<input_info::input_inf_t> input;
    std::shared_ptr<debugdraw::debug_t> debug;
    std::weak_ptr<advance_booster_t> booster;
    double creation_time = 0.0;
    bool vsync_off = false;
    active_set_t active;
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> settings_hooks;
    bool fast = false;
    bool stepped = false;
    bool repeat_step = false;
    bool overlay = false;
    std::vector<std::shared_ptr<void>> release_queue;
    std::vector<std::pair<double, std::shared_ptr<void>>> timed_holds;
    std::vector<std::shared_ptr<void>> lifetime_holds;
    // Set by a frame that found another process on top; the input nodes wait until it is back.
    bool waiting_for_top = false;

    // Whether the core still waits to be on top again: a wait ends once its process is.
    bool still_waiting_for_top();
    // A child run (a modal scope) holds the core's steps.
    bool child_run_suspends() const { return !active.state->modal_holder.expired(); }

    // The bone every root draw context starts from: the logical screen placed in the letterbox.
    static std::shared_ptr<D3DXMATRIXA16> screen_bone;
    // The screen bone, made from the letterbox if no frame has made it yet: a scene can draw in
    // the logical screen (the table of controls) before the presentation's first frame.
    static const std::shared_ptr<D3DXMATRIXA16>& letterbox_screen_bone();

private:
    frame_t make_frame(CProcess* process, bool halted, double delta, bool fastForward, bool suppressed);
    bool boosted_step(CProcess* process, frame_t& frame);
    // Runs zero-time substeps while a node asks for one, at most kMaxZeroTimeSubsteps.
    bool zero_time_substeps(CProcess* process, frame_t& frame);
    bool zero_time_substep(CProcess* process, frame_t& frame);
    bool run_runner(CProcess* process, frame_t& frame);
    void draw_2d();
    void clear_for_draw(CProcess* process);
    void release_everything();
};

namespace stepping {

// A core that sits idle between runs; activation brings it back on top of the core list and
// starts its next step with zero time.
class core_t : public core::core_t {
public:
    using core::core_t::core_t;

    virtual void activate();
    virtual void deactivate() {}

    // Held until the first activation.
    std::shared_ptr<void> held_until_activated;
};

}  // namespace stepping

// Polls the input devices once more inside a frame and posts the system-menu command when the
// pad's tenth button went down at this poll.
void PollInputWithMenuCheck();

}  // namespace core

// Registers an object on the shared state's blocker deque: while it lives, fast-forward is refused.
void weak_stack_push(const std::weak_ptr<void>& reference);
bool weak_stack_has_live();

}  // namespace rothmel
