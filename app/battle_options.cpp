/*
 * Runs lookup, storing and resetting off one table that ties a value name to a member of
 * mainSettings and its default. A change reaches mainSettings first and the registry second, so
 * the running game follows it even when the write fails.
 */
#include "app/battle_options.h"

#include <iterator>
#include <string_view>

#include "base/debug_log.h"
#include "base/registry_settings.h"

namespace {

constexpr const char16_t* kSection = u"main";

const BattleOption kOptions[] = {
    {u"BtlSkipEnable", &MainSettings::BtlSkipEnable, 0},
    {u"BtlTextVisible", &MainSettings::BtlTextVisible, 1},
    {u"BtlReopen", &MainSettings::BtlReopen, 1},
    {u"BtlExclamation", &MainSettings::BtlExclamation, 1},
    {u"BtlSortMode", &MainSettings::BtlSortMode, 2},
};

}  // namespace

std::span<const BattleOption> BattleOptions()
{
    return kOptions;
}

const BattleOption* FindBattleOption(const char16_t* name)
{
    for (const BattleOption& option : kOptions)
        if (std::u16string_view(option.name) == name)
            return &option;
    return nullptr;
}

bool StoreBattleOption(const BattleOption& option, std::int32_t value)
{
    mainSettings.*option.value = value;
    // The default may go unwritten only while nothing is stored. With 0 stored and a default of 1,
    // choosing 1 again has to overwrite the 0, or the next read of the registry would bring it
    // back.
    if (value == option.defaultValue && !RegistryValueExists(kSection, option.name))
        return true;
    if (WriteRegistryDword(static_cast<std::uint32_t>(value), kSection, option.name) != 0)
        return true;
    DebugPrintfW(u"Settings: %s = %d could not be written; it holds until the game ends", option.name, value);
    return false;
}

bool ToggleBattleOption(const BattleOption& option)
{
    return StoreBattleOption(option, mainSettings.*option.value == 0 ? 1 : 0);
}

void RestoreBattleOptionDefaults()
{
    for (const BattleOption& option : kOptions) {
        DeleteRegistryValue(kSection, option.name);
        mainSettings.*option.value = option.defaultValue;
    }
}
