// The hand-written global functions every new Lua state gets besides the script interface:
// file and folder lists, the text-input request, variable-argument helpers, message-text
// cleaning and number class tests.
#pragma once
#include <lua.hpp>

// False when no script system exists.
bool RegisterGlobalFunctions();

// The individual functions (Lua C functions), in the order of registration.
int ScriptFindFile(lua_State* L);         // _find_file
int ScriptFindDir(lua_State* L);          // _find_dir
int ScriptInputText(lua_State* L);        // _input_text
int ScriptInputedText(lua_State* L);      // _inputed_text
int ScriptArgc(lua_State* L);             // _argc
int ScriptArgv(lua_State* L);             // _argv
int ScriptReduce(lua_State* L);           // _reduce
int ScriptNilCoalescing(lua_State* L);    // _nil_coalescing
int ScriptRemoveNoPrintChar(lua_State* L);  // _remove_no_print_char
int ScriptIsFinite(lua_State* L);         // IsFinite
int ScriptIsInfinite(lua_State* L);       // IsInfinite
int ScriptIsNaN(lua_State* L);            // IsNaN
