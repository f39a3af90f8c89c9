// Facts about the machine and the user that the Windows calls of the program asked for.
#pragma once
#include <cstdint>
#include <string_view>

namespace rothmel::sys {

// Bytes of physical memory (GlobalMemoryStatusEx's total); 0 when unknown.
std::uint64_t total_physical_memory();

// The user's language as a Windows language identifier (GetUserDefaultLangID), from the
// locale variables LC_ALL, LC_MESSAGES and LANG; English (United States) when none names one.
std::uint16_t user_default_language_id();

// The language identifier of a POSIX locale name such as "ja_JP.UTF-8"; 0 when unknown.
std::uint16_t language_id_of_locale(std::string_view locale);

}  // namespace rothmel::sys
