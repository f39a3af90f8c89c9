// local.json from untrusted bytes: a message table loaded from its root, and every text of it.
#include <string>

#include "base/debug_log.h"
#include "base/json.h"
#include "base/message_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    picojson::value root;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ParseJsonText("local.json", text, root).empty() || !root.is<picojson::object>())
        return 0;
    for (const char* name : {"message", "system", "battle"}) {
        LocalMessageTable table(name);
        table.Load(true, &root.get<picojson::object>());
        bool missing = false;
        for (std::uint32_t n = 0; n < 64; ++n)
            table.GetText(n, missing);
    }
    return 0;
}
