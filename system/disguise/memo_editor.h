// The memo editor disguise: a plain text editor window over (full-screen) or instead of (window
// mode) the game, in which the player really writes a memo kept in "memo.txt". It runs its own
// loop inside the disguise command, so the game stands still until it closes: F1 or Restore
// brings the game back after the return question, Esc or Exit asks the quit question and ends
// the program.
#pragma once
#include <string>

#include "platform/win/dialog/dialog.h"
#include "system/disguise/disguise.h"

namespace rothmel::disguise {

inline constexpr int kMemoEdit = 1300;
// The memo is written in the interface font at this height (pixels at 96 DPI).
inline constexpr int kMemoFontHeight = 14;
inline constexpr int kEditorRestore = 41032;
inline constexpr int kEditorExit = 41003;
inline constexpr std::uint32_t kEditorTitle = 138;
inline constexpr std::uint32_t kEditorCaption = 139;

const win::dialog_template_t& EditorTemplate(int languageIndex, bool readOnly = false);

// Runs the editor to its end (false when a disguise is current already).
bool RunMemoEditorDisguise(bool fullScreenVariant);

// The memo waiting to be written ("memo.txt" could not be written): shown by the next editor,
// written again by it or at program exit.
bool MemoPending();
// Writes a pending memo; true when nothing is left pending.
bool WritePendingMemo();

}  // namespace rothmel::disguise
