// The "keyboard" section of local.json from untrusted bytes: key names loaded from it, then the
// name of every key and of the symbols the input names.
#include <string>
#include <string_view>

#include "input/key_names.h"
#include "base/debug_log.h"
#include "base/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    FindKeySymbol(text);
    picojson::value root;
    if (!ParseJsonText("local.json", text, root).empty() || !root.is<picojson::object>())
        return 0;
    LoadKeyboardNames(&root.get<picojson::object>());
    for (std::uint32_t key = 0; key < 256; ++key)
        GetKeyNameForVirtualKey(key);
    for (std::int32_t button = -1; button < 40; ++button)
        GetInputKeyName(button, button & 3);
    ResetKeyboardNames();
    return 0;
}
