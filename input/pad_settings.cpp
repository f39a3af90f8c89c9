#include "input/pad_settings.h"

#include <cstring>

#include "base/registry_settings.h"

namespace rothmel::input {

namespace {

bool ReadMainDword(const char16_t* name, std::uint32_t& value)
{
    std::uint32_t bytes = 0;
    return ReadRegistryValue(u"main", name, &value, sizeof value, &bytes) != 0 && bytes == sizeof value;
}

}  // namespace

pad_settings_t ReadPadSettings()
{
    pad_settings_t settings;
    std::uint32_t value = 1;
    settings.enabled = !ReadMainDword(u"PadEnable", value) || value != 0;
    settings.chosen = ReadMainDword(u"PadState", value) && value != 0 ? 1 : 0;
    return settings;
}

pad_identity_t ReadPadIdentity(std::uint32_t chosen)
{
    pad_identity_t identity;
    if (chosen < 1) return identity;
    std::uint8_t bytes[16] = {};
    std::uint32_t size = 0;
    identity.kind = pad_identity_kind_t::unidentified;
    if (ReadRegistryValue(u"main", u"PadIdentity", bytes, sizeof bytes, &size) == 0) return identity;
    if (size == 4) {
        std::memcpy(&identity.port, bytes, 4);
        identity.kind = pad_identity_kind_t::port;
    } else if (size == 16) {
        std::memcpy(identity.guid.data(), bytes, 16);
        identity.kind = pad_identity_kind_t::device;
    }
    return identity;
}

bool WritePadState(std::uint32_t value)
{
    if (value == 0 && RegistryValueExists(u"main", u"PadState") == 0) return true;
    return WriteRegistryDword(value, u"main", u"PadState") != 0;
}

}  // namespace rothmel::input
