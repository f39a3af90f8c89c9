// The names scripts give for title item files: one integer conversion filled with the index,
// everything else copied as it stands, never run through a formatter.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxTitleFileName = 263;

// The name with its first integer conversion (such as "%d" or "%03d") filled; nullopt (logged)
// when the result would pass the longest file name.
std::optional<std::string> FormatTitleFileName(std::string_view pattern, std::int32_t index);
