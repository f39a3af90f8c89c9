/*
 * Builds the settings record from the registry on first use; later calls return the same record,
 * which callers may change.
 */
#include "framework/framework_settings.h"

#include "base/registry_settings.h"

namespace rothmel::framework {
namespace {

template <class T>
void read_dword(const char16_t* name, T& value)
{
    std::uint32_t stored = 0;
    // The field changes only when the read succeeds, so a failed one leaves its default.
    if (ReadRegistryValue(u"main", name, &stored, sizeof stored, nullptr)) value = static_cast<T>(stored);
}

framework_settings_t read_settings()
{
    framework_settings_t settings;
    read_dword(u"Vsync", settings.vsync);
    read_dword(u"WheelEnable", settings.wheel_enable);
    read_dword(u"ShaderEnable", settings.shader_enable);
    return settings;
}

}  // namespace

framework_settings_t& FrameworkSettings()
{
    static framework_settings_t settings = read_settings();
    return settings;
}

}  // namespace rothmel::framework
