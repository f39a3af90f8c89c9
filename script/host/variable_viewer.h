// The script-variable viewer: a debugging list of chosen script variables with their current
// values ("No.", "Name", "Dec", "Hex", "Comment"), drawn over the game. The variables and their
// comments come from "_variable.esc" in the script folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

struct VariableListEntry
{
    std::string name;  // ANSI code page, as GetVar takes it
    std::u16string comment;
};

// The entries after the section line (a line equal to `sectionLine`); none without one.
std::vector<VariableListEntry> ParseVariableList(std::u16string_view text,
                                                 std::u16string_view sectionLine);

struct VariableViewerRow
{
    std::int32_t number = 0;
    std::string name;
    std::string dec;  // "%d"
    std::string hex;  // "%08x"
    std::u16string comment;
};

// The keyword typed in a story scene that opens (and closes) the viewer.
inline constexpr const char* kVariableViewerKeyword = "plumtide";

void OpenVariableViewer();
void CloseVariableViewer();
bool IsVariableViewerOpen();
// Reads every value again (script variables may have changed).
void RefreshVariableViewer();
const std::vector<VariableViewerRow>& VariableViewerRows();
// The first row shown; Page Up and Page Down scroll while the viewer is open.
std::size_t VariableViewerFirstRow();
bool HandleVariableViewerKey(UINT virtualKey);
// Draws the open viewer at the bottom right of the screen through the shell's overlay text.
void DrawVariableViewer();
