// Key names and the scan-code maps: every key code becomes a display name in the current
// language, through the "keyboard" section of local.json, built-in names and the system's key
// names; pad buttons are named by the message lists "pad_dinput" and "pad_xinput".
#pragma once
#include "base/json.h"

#include <cstdint>
#include <string>
#include <string_view>

// Fills the scan-code maps (only adding keys that are not there yet).
void BuildScanCodeMaps();
// The virtual-key code of a scan code with its prefix flags (2 E0, 4 E1); 0 when absent.
std::uint32_t ScanCodeToVirtualKey(std::uint32_t scanCode, std::uint32_t prefixFlags);

struct key_scan_info_t {
    std::int32_t prefix = 0;  // 0xE0 or 0
    std::int32_t virtual_key = 0;
    std::int32_t scan_key = 0;  // scan code, plus 0x20000 when extended
    std::int32_t reserved = 0;
};
key_scan_info_t GetKeyScanInfo(std::uint32_t lParam);

std::u16string GetKeyName(std::uint32_t lParam, std::uint32_t virtualKey);
std::u16string GetKeyNameForVirtualKey(std::uint32_t virtualKey);
// Name of pad button `button` (-1: none) from list kind 0 (by the pad in use), 1 "pad_dinput"
// or 2 "pad_xinput".
std::u16string GetInputKeyName(std::int32_t button, std::int32_t listKind);

// The key-symbol table's code of a name such as "VK_RETURN"; -1 when unknown.
std::int32_t FindKeySymbol(std::string_view name);

// Reads the "keyboard" section from the root of local.json (null: no usable local.json); names
// that are neither key symbols nor decimal codes, and codes named twice, are logged and skipped.
void LoadKeyboardNames(const picojson::object* root);
// Forgets the loaded keyboard section so that the next name reads it again.
void ResetKeyboardNames();
