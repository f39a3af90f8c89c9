#include "graphics/device/path_key.h"

#include <cwctype>

std::u16string MakeTextureKey(std::u16string_view path)
{
    std::u16string key;
    key.reserve(path.size());
    for (char16_t c : path) {
        if (c == u'\0') {
            break;
        }
        // Surrogate halves are not characters on their own and stay as they are.
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        key.push_back(surrogate ? c : static_cast<char16_t>(std::towlower(static_cast<std::wint_t>(c))));
    }
    return key;
}

std::u16string MakeTextureKey(const char16_t* path)
{
    return path != nullptr ? MakeTextureKey(std::u16string_view(path)) : std::u16string();
}
