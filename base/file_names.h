// File names by kind. No loader writes a folder or an extension itself: it asks for a file
// name by kind with printf-style arguments (Windows rules: in these wide formats %s is a
// char16_t string), and the kind supplies the folder, the extension, the localisation marker
// and a fallback kind used when the first file does not exist (".ogg" → ".wav" ...).
//
// Data kinds live under the program folder; save kinds under the user's documents folder or
// the temporary folder. Names cannot leave their root: a formatted name that is absolute or
// holds a ".." component is refused (E_ACCESSDENIED, logged, empty result).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/hresult.h"

struct DataKindRecord {
    std::int32_t kind;
    std::int32_t flag;
    const char16_t* prefix;  // null: no marker; otherwise written before the marker
    const char16_t* format;
    const char16_t* extension;  // added when the path has none
    std::int32_t fallbackKind;  // -1: none
};

struct SaveKindRecord {
    std::int32_t kind;
    std::int32_t folderKind;  // 1 documents + first suffix, 2 temp, 3 documents + second suffix
    const char16_t* format;
    const char16_t* extension;
    std::int32_t fallbackKind;
};

// Result of a kind that is not in the table.
inline constexpr HRESULT kFileKindNotFound = MakeHResult(0x8007054Fu);

// Fills both kind tables and sets the two save-folder suffixes (kinds 1 and 3), e.g.
// u"QuillfenWorks\\brenmora_2".
void InitFileNameTables(std::u16string_view firstSuffix, std::u16string_view secondSuffix);
// Moves save folder kind 3.
void SetSecondSaveFolder(std::u16string_view suffix);
void SetSaveFolderSuffix(std::int32_t folderKind, std::u16string_view text);
// The folder of a save folder kind with a trailing separator (empty for unknown kinds).
std::u16string GetSaveFolder(std::int32_t folderKind);
// The program folder with a trailing backslash: the root of every data kind.
std::u16string GetDataRoot();

// Full path for a data kind; "" when the kind is unknown or formatting failed (logged).
std::u16string CreateFileName(std::int32_t kind, ...);
// The same into a caller's buffer: S_OK, kFileKindNotFound, E_ACCESSDENIED,
// STRSAFE_E_INSUFFICIENT_BUFFER ...
HRESULT CreateFileNameTo(char16_t* output, std::size_t size, std::int32_t kind, ...);
std::u16string CreateSaveFileName(std::int32_t kind, ...);
HRESULT CreateSaveFileNameTo(char16_t* output, std::size_t size, std::int32_t kind, ...);

// Converts a NUL-terminated text in the thread code page into a wide name of at most 513
// characters and a terminator (output holds 514), e.g. "*.pak" for start-up's archive pattern.
void CopyAnsiToWideName(char16_t* output, const char* text);

// True when a name from scripts, data or saves stays inside its root: relative, and no ".."
// component.
bool IsConfinedName(std::u16string_view name);
