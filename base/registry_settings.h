// Reading and writing single settings of the current user under the product key
// Software\QuillfenWorks\brenmora_2[\section] (the store itself is platform/registry).
// Results are 1 for success and 0 for failure; a failing caller keeps its default.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/registry_document.h"

// Maker and product identifiers that name the settings key and the user folders.
inline constexpr const char16_t* kMakerName = u"QuillfenWorks";
inline constexpr const char16_t* kProductName = u"brenmora_2";

// 1 when the key opens and the value can be queried (any type).
std::int32_t RegistryValueExists(const char16_t* section, const char16_t* valueName);

// Reads a value of at most maxBytes bytes into buffer, which must hold maxBytes bytes. A
// stored value larger than maxBytes fails and copies nothing. outBytes (optional) is 0 first
// and the number of bytes read on success.
std::int32_t ReadRegistryValue(const char16_t* section, const char16_t* valueName, void* buffer,
                               std::uint32_t maxBytes, std::uint32_t* outBytes);

// Creates the key when missing and stores the value with the given type and size.
std::int32_t WriteRegistryValue(const char16_t* section, const char16_t* valueName, std::uint32_t type,
                                const void* data, std::uint32_t bytes);

// As WriteRegistryValue; a size of 0 is derived from the type first.
std::int32_t WriteRegistryValueSized(const char16_t* section, const char16_t* valueName, std::uint32_t type,
                                     const void* data, std::uint32_t bytes);

std::int32_t WriteRegistryDword(std::uint32_t value, const char16_t* section, const char16_t* valueName);

// -1 when the value exists and the new value equals the old one (nothing written); else
// writes REG_DWORD: 1 on success, 0 on failure.
std::int32_t UpdateRegistryDword(std::uint32_t newValue, std::uint32_t oldValue, const char16_t* section,
                                 const char16_t* valueName);

// 1 when the value is gone afterwards (also when it or its key never existed).
std::int32_t DeleteRegistryValue(const char16_t* section, const char16_t* valueName);

// Entry 0 to 11 of the extra key table "custom"/"KeyCustom" (0 while it cannot be read, and
// for indexes outside the table).
std::int32_t KeyCustom(std::int32_t index);

// Writes each speaker's voice text of the scene engine's voice map into section "voice" as
// REG_SZ "S_<key name>", in key order; entries whose index lies outside the speaker table
// are skipped.
void WriteBackSpeakerVoices(const std::map<std::int32_t, std::u16string>& voiceMap,
                            std::span<const std::u16string_view> speakerKeyNames);
