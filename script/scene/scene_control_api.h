// The scene commands that steer the script's flow and the page's layout: the curtain and strict
// waits, the restart from "start", the cancel label and the text draw point and column; and the
// parts of the scene's update that act on them.
#pragma once
#include <cstdint>

#include <lua.hpp>

#include "platform/win/win_types.h"

inline constexpr std::int32_t kTextDrawPointUnset = 0x7FFFFFFF;
inline constexpr std::int32_t kDefaultTextColumns = 28;

void RegisterSceneControlFunctions(lua_State* L);

// With a letterbox margin the curtain bars close (or open) over `seconds` (negative: half a
// second) while the script waits.
void ScriptCurtain(bool closing, double seconds);
// Hides the message windows and holds the script `seconds` (none with effects off or while
// replaying; a moment while skipping). A strict wait reports through system flag 22 whether it
// was cut short.
void ScriptStrictWait(double seconds, bool strict);

// Counts the curtain wait down (skipping ends it); true once no curtain holds the script.
bool StepCurtainWait(double delta, bool skipping);
// The player cancels a waiting page that has a cancel label: raises the top scene process's
// cancel input flag, plays "se002" and ends the click wait. True when the input was taken.
bool StepCancelInput(POINT pointer);
// Runs the restart `_FromStartScript` asked for, if any; may release every scene process.
void RunRequestedRestart();
// Characters per line for the page layout: the script's setting, or the default while a backlog
// view exists.
std::int32_t TextColumns();
