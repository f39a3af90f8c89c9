// Script variables: named untyped 8-byte slots that scripts and the engine read as an integer,
// a double or two 32-bit words; saved with every save point as the "SCR " chunk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One slot, its bytes as they lie in memory (little-endian).
struct ScriptVariableSlot
{
    std::uint8_t bytes[8] = {};
};

// Names are bytes in the thread code page, compared byte by byte.
using ScriptVariableMap = std::map<std::string, ScriptVariableSlot>;

extern ScriptVariableMap ScriptVariables;
extern ScriptVariableMap GlobalVariables;
// Script variables that also live in the global game data; never cleared.
extern std::vector<std::string> MemoryVariableNames;

struct ScriptVariableWords
{
    std::int32_t first = 0;
    std::int32_t second = 0;
};

std::int32_t GetVar(const char* name);
double GetVarF(const char* name);
ScriptVariableWords GetVarRaw(const char* name);
void SetVar(const char* name, std::int32_t value);

// The same views on any map (the global variables, or the maps of the save code).
std::int32_t ReadVariableInt(const ScriptVariableMap& map, const char* name);
double ReadVariableDouble(const ScriptVariableMap& map, const char* name);
ScriptVariableWords ReadVariableWords(const ScriptVariableMap& map, const char* name);
void WriteVariableInt(ScriptVariableMap& map, const char* name, std::int32_t value);
void WriteVariableDouble(ScriptVariableMap& map, const char* name, double value);
void WriteVariableWords(ScriptVariableMap& map, const char* name, ScriptVariableWords words);

void _AddMemoryVerName(const char* name);
void RegisterMemoryVariables();

inline constexpr std::uint32_t kScriptChunkMagic = 0x20524353;  // "SCR "
inline constexpr std::uint32_t kScriptChunkVersion = 1;
inline constexpr std::size_t kScriptChunkHeaderSize = 12;

namespace Script {

// Fills `map` from a chunk of `size` readable bytes. False (and an empty map) on a wrong magic;
// a chunk whose sizes or entries run past its end is logged and ignored the same way.
bool SetData(ScriptVariableMap& map, const void* chunk, std::size_t size);
// The chunk of a map: header (magic, version 1, total size) and the entries in map order.
std::vector<std::uint8_t> GetData(const ScriptVariableMap& map);

}  // namespace Script
