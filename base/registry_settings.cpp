#include "base/registry_settings.h"

#include <array>
#include <cstring>
#include <mutex>

#include "base/debug_log.h"
#include "base/error_text.h"
#include "platform/registry.h"

namespace {

namespace registry = rothmel::registry;

// Registry key paths are limited to this many wide characters.
constexpr std::size_t kMaxKeyPath = 32768;

// Problems of the settings file go to the debug log, once each, as the store reports them.
void ReportSettingsProblem(const registry::problem_t& problem)
{
    if (problem.error == 0)
        DebugPrintf("%s", problem.text.c_str());
    else
        DebugPrintf("%s: %s", problem.text.c_str(), FormatErrorText(HRESULT_FROM_WIN32(problem.error)).c_str());
}

// "Software\<maker>\<product>[\section]"; empty when the path would be too long.
std::u16string KeyPath(const char16_t* section)
{
    static std::once_flag sinkSet;
    std::call_once(sinkSet, [] { registry::set_problem_sink(ReportSettingsProblem); });
    std::u16string path = std::u16string(u"Software\\") + kMakerName + u"\\" + kProductName;
    if (section && *section)
        path += std::u16string(u"\\") + section;
    return path.size() < kMaxKeyPath ? path : std::u16string();
}

std::u16string_view NameOf(const char16_t* valueName)
{
    return valueName ? std::u16string_view(valueName) : std::u16string_view();
}

// Size of a value given without one, as the registry derives it for its types.
std::uint32_t DerivedSize(std::uint32_t type, const void* data)
{
    const auto* bytes = static_cast<const char*>(data);
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return bytes ? static_cast<std::uint32_t>(std::strlen(bytes) + 1) : 0;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        return 4;
    case REG_MULTI_SZ: {
        if (!bytes)
            return 0;
        std::uint32_t i = 0;
        while (bytes[i] != 0 || bytes[i + 1] != 0)
            ++i;
        return i + 2;
    }
    case REG_QWORD:
        return 8;
    default:
        return 0;
    }
}

// A caller that takes no size reads a value of fixed size (a number, a table): a stored value
// of another size is broken, and reading it would give a partial or cut number.
bool FillsBuffer(const std::u16string& path, const char16_t* section, const char16_t* valueName,
                 std::uint32_t maxBytes)
{
    std::uint32_t stored = 0;
    if (registry::query_value(path, NameOf(valueName), nullptr, nullptr, &stored) != registry::status_t::ok)
        return false;
    if (stored == maxBytes)
        return true;
    DebugPrintfW(u"settings: error: the value %s\\%s holds %u bytes where %u are expected; the default is used",
                 section && *section ? section : u"", std::u16string(NameOf(valueName)).c_str(), stored, maxBytes);
    return false;
}

}  // namespace

std::int32_t RegistryValueExists(const char16_t* section, const char16_t* valueName)
{
    std::u16string path = KeyPath(section);
    return !path.empty() && registry::query_value(path, NameOf(valueName), nullptr, nullptr, nullptr) ==
                                registry::status_t::ok;
}

std::int32_t ReadRegistryValue(const char16_t* section, const char16_t* valueName, void* buffer,
                               std::uint32_t maxBytes, std::uint32_t* outBytes)
{
    if (outBytes)
        *outBytes = 0;
    std::u16string path = KeyPath(section);
    if (path.empty() || !buffer)
        return 0;
    if (!outBytes && !FillsBuffer(path, section, valueName, maxBytes))
        return 0;
    std::uint32_t bytes = maxBytes;
    if (registry::query_value(path, NameOf(valueName), nullptr, buffer, &bytes) !=
        registry::status_t::ok)
        return 0;
    if (outBytes)
        *outBytes = bytes;
    return 1;
}

std::int32_t WriteRegistryValue(const char16_t* section, const char16_t* valueName, std::uint32_t type,
                                const void* data, std::uint32_t bytes)
{
    std::u16string path = KeyPath(section);
    return !path.empty() && registry::set_value(path, NameOf(valueName), type, data, bytes) == registry::status_t::ok;
}

std::int32_t WriteRegistryValueSized(const char16_t* section, const char16_t* valueName, std::uint32_t type,
                                     const void* data, std::uint32_t bytes)
{
    if (bytes == 0)
        bytes = DerivedSize(type, data);
    return WriteRegistryValue(section, valueName, type, data, bytes);
}

std::int32_t WriteRegistryDword(std::uint32_t value, const char16_t* section, const char16_t* valueName)
{
    return WriteRegistryValue(section, valueName, REG_DWORD, &value, sizeof value);
}

std::int32_t UpdateRegistryDword(std::uint32_t newValue, std::uint32_t oldValue, const char16_t* section,
                                 const char16_t* valueName)
{
    if (newValue == oldValue && RegistryValueExists(section, valueName))
        return -1;
    return WriteRegistryDword(newValue, section, valueName);
}

std::int32_t DeleteRegistryValue(const char16_t* section, const char16_t* valueName)
{
    std::u16string path = KeyPath(section);
    if (path.empty())
        return 0;
    registry::status_t status = registry::delete_value(path, NameOf(valueName));
    return status == registry::status_t::ok || status == registry::status_t::not_found;
}

std::int32_t KeyCustom(std::int32_t index)
{
    static std::mutex lock;
    static std::array<std::int32_t, 12> table{};
    static bool loaded = false;
    std::lock_guard guard(lock);
    if (!loaded) {
        std::array<std::int32_t, 12> read{};
        if (!ReadRegistryValue(u"custom", u"KeyCustom", read.data(), sizeof read, nullptr))
            return 0;
        table = read;
        loaded = true;
    }
    return index >= 0 && index < static_cast<std::int32_t>(table.size()) ? table[static_cast<std::size_t>(index)] : 0;
}

void WriteBackSpeakerVoices(const std::map<std::int32_t, std::u16string>& voiceMap,
                            std::span<const std::u16string_view> speakerKeyNames)
{
    for (const auto& [index, text] : voiceMap) {
        if (index < 0 || static_cast<std::size_t>(index) >= speakerKeyNames.size())
            continue;
        std::u16string name = u"S_" + std::u16string(speakerKeyNames[static_cast<std::size_t>(index)]);
        WriteRegistryValue(u"voice", name.c_str(), REG_SZ, text.c_str(),
                           static_cast<std::uint32_t>((text.size() + 1) * sizeof(char16_t)));
    }
}
