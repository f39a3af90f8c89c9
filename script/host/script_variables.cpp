/*
 * Keeps named script variables in maps of untyped eight-byte slots and turns a map into a byte
 * chunk and back. A slot holds either two 32-bit words or one double and nothing records which, so
 * a reader must use the form the writer used. GetData writes the layout SetData reads: a header
 * with the total size, then for each variable its name, a zero byte and the slot.
 */
#include "script/host/script_variables.h"

#include <algorithm>
#include <cstring>

#include "base/debug_log.h"
#include "platform/byte_order.h"

ScriptVariableMap ScriptVariables;
ScriptVariableMap GlobalVariables;
std::vector<std::string> MemoryVariableNames;

namespace {

const ScriptVariableSlot* Find(const ScriptVariableMap& map, const char* name)
{
    const auto found = map.find(name ? name : "");
    return found == map.end() ? nullptr : &found->second;
}

// Empties the map, so a chunk that breaks halfway leaves none of the variables read before the
// break.
bool Broken(ScriptVariableMap& map, const char* why)
{
    map.clear();
    DebugPrintf("Script::SetData: error. broken script variable chunk: %s", why);
    return false;
}

}  // namespace

std::int32_t ReadVariableInt(const ScriptVariableMap& map, const char* name)
{
    return ReadVariableWords(map, name).first;
}

double ReadVariableDouble(const ScriptVariableMap& map, const char* name)
{
    double value = 0.0;
    if (const ScriptVariableSlot* slot = Find(map, name))
        std::memcpy(&value, slot->bytes, sizeof value);
    return value;
}

ScriptVariableWords ReadVariableWords(const ScriptVariableMap& map, const char* name)
{
    ScriptVariableWords words;
    if (const ScriptVariableSlot* slot = Find(map, name)) {
        words.first = static_cast<std::int32_t>(rothmel::platform::LoadU32(slot->bytes));
        words.second = static_cast<std::int32_t>(rothmel::platform::LoadU32(slot->bytes + 4));
    }
    return words;
}

// Stores the lowest byte first whatever the host: 258 becomes 2, 1, 0, 0. The unsigned cast keeps
// the shifts well defined for negative values.
void WriteVariableWords(ScriptVariableMap& map, const char* name, ScriptVariableWords words)
{
    ScriptVariableSlot& slot = map[name ? name : ""];
    for (int i = 0; i < 4; ++i) {
        slot.bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(words.first) >> (8 * i));
        slot.bytes[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(words.second) >> (8 * i));
    }
}

void WriteVariableInt(ScriptVariableMap& map, const char* name, std::int32_t value)
{
    // The zero second word clears what a double may have left there.
    WriteVariableWords(map, name, {value, 0});
}

// The eight bytes are copied as they lie in memory, with no conversion of byte order.
void WriteVariableDouble(ScriptVariableMap& map, const char* name, double value)
{
    std::memcpy(map[name ? name : ""].bytes, &value, sizeof value);
}

std::int32_t GetVar(const char* name) { return ReadVariableInt(ScriptVariables, name); }
double GetVarF(const char* name) { return ReadVariableDouble(ScriptVariables, name); }
ScriptVariableWords GetVarRaw(const char* name) { return ReadVariableWords(ScriptVariables, name); }
void SetVar(const char* name, std::int32_t value) { WriteVariableInt(ScriptVariables, name, value); }

// Keeps the first place of a name and drops repeats and null, so calling RegisterMemoryVariables
// again adds nothing.
void _AddMemoryVerName(const char* name)
{
    if (!name)
        return;
    if (std::find(MemoryVariableNames.begin(), MemoryVariableNames.end(), name) ==
        MemoryVariableNames.end())
        MemoryVariableNames.emplace_back(name);
}

void RegisterMemoryVariables()
{
    for (const char* name : {"SystemFlag", "CompleteFlag", "MazeClear", "MazeID"})
        _AddMemoryVerName(name);
}

namespace Script {

// The old content is gone even when the chunk is refused. Data without the magic number is refused
// without a log line; the later checks report through Broken.
bool SetData(ScriptVariableMap& map, const void* chunk, std::size_t size)
{
    map.clear();
    const auto* bytes = static_cast<const std::uint8_t*>(chunk);
    if (!bytes || size < 4 || rothmel::platform::LoadU32(bytes) != kScriptChunkMagic)
        return false;
    if (size < kScriptChunkHeaderSize)
        return Broken(map, "shorter than its header");
    const std::size_t total = rothmel::platform::LoadU32(bytes + 8);
    // From here on `total` bounds the reads, and bytes after it are ignored.
    if (total < kScriptChunkHeaderSize || total > size)
        return Broken(map, "its size runs past the data");
    std::size_t position = kScriptChunkHeaderSize;
    while (position < total) {
        const auto* name = bytes + position;
        const auto* end = static_cast<const std::uint8_t*>(std::memchr(name, 0, total - position));
        if (!end)
            return Broken(map, "a name without its end");
        position = static_cast<std::size_t>(end - bytes) + 1;
        // `position` is at most `total` here, so the subtraction cannot wrap.
        if (total - position < sizeof(ScriptVariableSlot))
            return Broken(map, "a value cut short");
        ScriptVariableSlot slot;
        std::memcpy(slot.bytes, bytes + position, sizeof slot.bytes);
        // emplace keeps the first value when a name comes twice.
        map.emplace(std::string(reinterpret_cast<const char*>(name), static_cast<std::size_t>(end - name)), slot);
        position += sizeof slot.bytes;
    }
    return true;
}

std::vector<std::uint8_t> GetData(const ScriptVariableMap& map)
{
    std::vector<std::uint8_t> out;
    rothmel::platform::AppendU32(out, kScriptChunkMagic);
    rothmel::platform::AppendU32(out, kScriptChunkVersion);
    // Room for the size, filled in once the records are written: one variable named "Hp" adds 2 +
    // 1 + 8 bytes to the 12 written up to here, so 23 is stored.
    rothmel::platform::AppendU32(out, 0);
    for (const auto& [name, slot] : map) {
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        out.insert(out.end(), std::begin(slot.bytes), std::end(slot.bytes));
    }
    const auto total = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[8 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    return out;
}

}  // namespace Script
