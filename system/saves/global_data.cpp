/*
 * Patches the global game data save on disk so that it carries current script variable values. The
 * whole save is read into memory and its script chunk checked; entries the chunk holds are
 * overwritten in place, names it lacks are added at its end, and only then is the file written
 * back. A refusal before that leaves the file as it was. The map of wanted values drives both
 * steps: the scan removes the names it finds, so what remains is what must be appended.
 */
#include "system/saves/global_data.h"

#include <cstring>
#include <map>

#include <tolua++.h>

#include "base/debug_log.h"
#include "platform/byte_order.h"
#include "platform/codepage.h"
#include "script/host/script_arguments.h"
#include "script/host/script_variables.h"
#include "system/saves/save_game.h"

namespace rothmel::saves {

namespace {

constexpr std::size_t entry_value_size = 8;

bool Refuse(const char* reason)
{
    DebugPrintf("saveload:_RedefinitionMemoryVar: error. the global game data %s", reason);
    return false;
}

// An unknown name yields a value-initialised slot; looking it up with find keeps the variable map
// from gaining an entry.
ScriptVariableSlot CurrentValue(const std::string& name)
{
    const auto found = ScriptVariables.find(name);
    return found != ScriptVariables.end() ? found->second : ScriptVariableSlot{};
}

// Overwrites the values of the collected names the chunk holds and takes them out of the
// collection; false when an entry runs past the chunk.
bool UpdateEntries(std::uint8_t* chunk, std::size_t length, std::map<std::string, ScriptVariableSlot>& values)
{
    // An entry is a name, its zero byte and eight value bytes: for "abc" at offset n the value
    // starts at n + 4 and the next entry at n + 12. The terminator lies before length, so value_at
    // cannot exceed it and the subtraction below cannot wrap.
    std::size_t at = kScriptChunkHeaderSize;
    while (at < length) {
        const void* end = std::memchr(chunk + at, '\0', length - at);
        if (end == nullptr)
            return false;
        const std::size_t name_length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - (chunk + at));
        const std::size_t value_at = at + name_length + 1;
        if (length - value_at < entry_value_size)
            return false;
        const auto found = values.find(std::string(reinterpret_cast<const char*>(chunk + at), name_length));
        if (found != values.end()) {
            std::memcpy(chunk + value_at, found->second.bytes, entry_value_size);
            values.erase(found);
        }
        at = value_at + entry_value_size;
    }
    return true;
}

int BindRedefinitionMemoryVar(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_RedefinitionMemoryVar", error);
    const char* name = tolua_tostring(L, 1, "");
    // A name that begins with an asterisk selects all memory variables; the script gets no result
    // back.
    _RedefinitionMemoryVar(name[0] == '*' ? std::nullopt : std::optional<std::string>(name));
    return 0;
}

}  // namespace

bool _RedefinitionMemoryVar(const std::optional<std::string>& name)
{
    if (name && name->empty())
        return false;
    slot_directory_t& slots = Slots();
    const std::u16string path = slots.GlobalDataFileName();
    save_point_t point;
    if (!slots.storage().FileTime(path) || !ReadSaveFile(path, platform::GetThreadCodePage(), point))
        return false;
    std::vector<std::uint8_t>& data = point.data;
    if (data.size() < kScriptChunkHeaderSize || platform::LoadU32(data.data()) != kScriptChunkMagic)
        return Refuse("has no script chunk");
    const std::uint32_t length = platform::LoadU32(data.data() + 8);
    if (length < kScriptChunkHeaderSize || length > data.size())
        return Refuse("script chunk runs past its data");
    std::map<std::string, ScriptVariableSlot> values;
    if (name) {
        values.emplace(*name, CurrentValue(*name));
    } else {
        for (const std::string& memory : MemoryVariableNames)
            values.emplace(memory, CurrentValue(memory));
    }
    if (!UpdateEntries(data.data(), length, values))
        return Refuse("script chunk has an entry that runs past its end");
    std::vector<std::uint8_t> added;
    for (const auto& [missing, value] : values) {
        added.insert(added.end(), missing.begin(), missing.end());
        added.push_back(0);
        added.insert(added.end(), value.bytes, value.bytes + entry_value_size);
    }
    // Inserting at the chunk's end, not the data's, keeps whatever follows the chunk behind it;
    // the length word must grow by the same amount to cover the new entries.
    data.insert(data.begin() + length, added.begin(), added.end());
    platform::StoreU32(data.data() + 8, static_cast<std::uint32_t>(length + added.size()));
    return slots.WriteSave(path, point);
}

void RegisterSaveScriptFunctions(lua_State* L) { tolua_function(L, "_RedefinitionMemoryVar", BindRedefinitionMemoryVar); }

}  // namespace rothmel::saves
