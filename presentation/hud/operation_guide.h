// The operation guide: the key-guide tables scripts show over the battle and the scenes, each
// fading in and out, with the script functions that switch them and read key texts.
#pragma once
#include <deque>
#include <memory>

#include "presentation/hud/manual_draw.h"

struct lua_State;

namespace rothmel {
struct reset_hooks_t;
}

namespace rothmel::Interface {

// The shown guides, newest last; a null entry is a removed guide, erased when met.
std::deque<std::shared_ptr<manual_draw_t>>& operation_guides();

// Hides every shown guide (fading out over the time), then, when asked, adds a new one that
// fades in over the same time. A time of 1/60 s or less switches at once.
void set_operation_guide(bool show, double fade_time);
// Every guide disappears at once (game data reset, battle start and end).
void reset_manual_draws();
bool is_operation_guide();
// One frame of a guide: its fade (five times as fast under fast-forward), then its drawing;
// answers whether it has finished and may be dropped.
bool operation_guide_step(manual_draw_t& guide, double now, bool fast_forward);
// The frame step of every guide, in order, dropping the finished ones.
void step_operation_guides();

// "_BTL_SetOperationGuide", "BTL_IsOperationGuide" and "_BTL_GetInputKeyText".
void RegisterOperationGuideFunctions(lua_State* L);
// The game data reset's two steps of the guides: every guide hidden at once, then the queue emptied.
void FillGuideResetHooks(reset_hooks_t& hooks);
// Registers the functions with the script interface, draws the guides over the scenes and
// clears them at the game data reset.
void InstallOperationGuide();

}  // namespace rothmel::Interface
