// The "SCR " chunk of a save from untrusted bytes: a chunk that is taken writes back into a chunk
// that gives the same variables.
#include <cstdlib>
#include <vector>

#include "base/debug_log.h"
#include "script/host/script_variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    const std::vector<std::uint8_t> chunk(data, data + size);
    ScriptVariableMap map;
    if (!Script::SetData(map, chunk.data(), chunk.size()))
        return 0;
    const std::vector<std::uint8_t> again = Script::GetData(map);
    ScriptVariableMap back;
    if (!Script::SetData(back, again.data(), again.size()) || Script::GetData(back) != again)
        std::abort();
    return 0;
}
