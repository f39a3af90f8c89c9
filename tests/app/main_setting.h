// Reading back what the shell stored in the settings section "main".
#pragma once
#include <cstdint>

#include "base/registry_settings.h"

// The stored DWORD, or -1 when there is none.
inline std::int32_t ReadDword(const char16_t* name)
{
    std::int32_t v = -1;
    ReadRegistryValue(u"main", name, &v, sizeof v, nullptr);
    return v;
}
