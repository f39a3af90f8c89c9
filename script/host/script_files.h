// Script files: names turned into paths of the script folder (file kind 6), read whole from the
// data folders or the mounted archives.
#pragma once
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kScriptFileKind = 6;

// The path of script `name` (file kind 6: "script\%s" with ".scb").
std::u16string ScriptFilePath(std::u16string_view name);
// Whether a script name from a script or a save stays inside the script folder: not absolute,
// no drive, no ".." component.
bool IsContainedScriptName(std::u16string_view name);
// The path of a script named by a script or a save; empty, and logged with the caller's name,
// when the name would leave the script folder.
std::u16string ContainedScriptFilePath(std::u16string_view name, const char* caller);
// A script path (or a name, taken as relative to the script folder when it is not absolute) as
// the log shows it: the localised file that exists, in the host's own form.
std::u16string ScriptLogPath(std::u16string_view path);
// The whole file; false when it is missing, unreadable or empty.
bool ReadScriptFile(const char16_t* path, std::vector<char>& data);
