// Save points: a saved game stores where the scene script last declared one (script, label and
// title), the pages shown since then and the choices made since then; loading re-enters the
// script there and replays the scene silently. Also the save-state dump of the debug command.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The longest title a save point keeps (its buffer holds a terminator besides).
inline constexpr std::size_t kMaxSaveTitle = 63;

struct SavePointState {
    bool no_label = false;  // the last save point was declared without a label
    std::array<char, 32> saved_label{};  // the label the last stored save point resumes at
};
SavePointState& GetSavePointState();

// `_save`: nothing during a fast-forward; a warning and nothing else when called from a script
// that another one called; else the choices and the page counter start again and, while saving
// is enabled, the save point is stored (an empty label: the top script's own).
void ScriptSave(std::u16string_view title, std::string_view label, bool autoSave);

// The title as a save point keeps it: without a leading "*", at most kMaxSaveTitle units, never
// ending inside a surrogate pair.
std::u16string SavePointTitle(std::u16string_view title);

// Writes the save point, the system flags, the processes with their scripts and the scene's
// text to the debug log.
void DumpSaveState();
