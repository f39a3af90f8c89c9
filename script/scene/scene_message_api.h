// The message and flag commands of the script interface: `_text`, `_GetMsgLength`,
// `_RecordLog`, the system flag commands and `_DispDebugMsg`. The operations are plain
// functions beside their bindings.
#pragma once
#include <cstdint>
#include <string_view>

#include <lua.hpp>

void RegisterSceneMessageFunctions(lua_State* L);

// `_GetMsgLength`: the length of the text with its global words as the page shows it, in
// characters, or else in bytes of its plain text in the thread's code page.
std::int32_t ScriptGetMsgLength(std::u16string_view text, bool characters);
// `_name`: the current window's speaker name; "#n" global word n, "*" none.
void ScriptName(std::u16string_view name);
// `_SetSystemFlag`: whether the flag was 1 before; numbers outside 0..26 change nothing.
bool ScriptSetSystemFlag(std::int32_t number, bool on);
void ScriptResetSystemFlag(std::int32_t number);
bool ScriptGetSystemFlag(std::int32_t number);
// `_DispDebugMsg`: the whole text as one debug line while the debug flag is set.
void ScriptDispDebugMsg(const char* text);
