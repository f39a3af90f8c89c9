// The sounds of the system menus and the script hooks that may replace them: a Lua table
// "system_voice" whose functions, named after the event, return true when they played a voice
// of their own.
#pragma once

namespace rothmel::sysmenu {

// Plays a sound effect once ("se001" accept, "se002" cancel, "se003" refused).
void PlayMenuSound(const char* name);

// True when the hook of that name exists and returned true as its last value; otherwise the
// default sound (when given) plays and the result is false. A failing hook counts as missing.
bool CallSystemVoiceHook(const char* hook, const char* defaultSound);

}  // namespace rothmel::sysmenu
