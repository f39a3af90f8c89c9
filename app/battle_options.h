// The five battle options of section "main" (skipping, unit texts, reopening, the surprise stop,
// the item-organise mode). The settings dialog and the camp's options menu change them through
// here, so both write by one rule: a value is written unless it equals its default and none is
// stored yet. A write that fails is logged and the option keeps its new value for the run.
#pragma once
#include <cstdint>
#include <span>

#include "app/settings_values.h"

struct BattleOption {
    const char16_t* name;
    std::int32_t MainSettings::*value;
    std::int32_t defaultValue;
};
// In the dialog's order: BtlSkipEnable, BtlTextVisible, BtlReopen, BtlExclamation, BtlSortMode.
std::span<const BattleOption> BattleOptions();
// The option of a value name; null for any other name.
const BattleOption* FindBattleOption(const char16_t* name);

// Sets the option's variable and writes it by the rule; false when a needed write failed.
bool StoreBattleOption(const BattleOption& option, std::int32_t value);
// Switches an on/off option (any non-zero value is on) and stores the new value.
bool ToggleBattleOption(const BattleOption& option);
// Deletes the stored values and puts every option back to its default.
void RestoreBattleOptionDefaults();
