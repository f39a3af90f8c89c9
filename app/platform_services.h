// Small services many parts of the program share: who the program is (its file, folder,
// version and title), memory size, byte sizes as text, callback timers, the checksum of save
// records, the set of step-font names and the login parameters. Values that never change are
// built once, on first use.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/win/win_types.h"

// --- Program identity ---------------------------------------------------------------------

// The program's full file name, its folder (with a trailing separator) and its name without
// folder and extension.
const std::u16string& GetProgramFilePath();
const std::u16string& GetProgramDirectory();
const std::u16string& GetProgramBaseName();

// The fixed part of a version resource.
struct VS_FIXEDFILEINFO {
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};

// A version resource: the fixed part, the (language, code page) pairs it lists, and its
// strings under "\StringFileInfo\<language><code page>\<name>".
struct VersionInfo {
    VS_FIXEDFILEINFO fixed{};
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};

// Reads the version resource of a file; only the program's own file has one here. fixed
// (optional) is set to its fixed part, or null when there is none.
bool ReadFileVersionInfo(std::u16string_view path, VersionInfo& buffer, const VS_FIXEDFILEINFO** fixed);
// The program's fixed version information, or null when it has none.
const VS_FIXEDFILEINFO* GetProgramVersion();
// The string "\StringFileInfo\%04x%04x\%s" of a block; empty when absent.
std::u16string QueryVersionString(std::uint16_t language, std::uint16_t codePage, std::u16string_view name,
                                  const VersionInfo& block);
// The string in the current language, then language 0 (both Unicode), then each listed pair.
std::u16string FindVersionString(const VersionInfo& block, std::u16string_view name);
// FindVersionString on the program's resource, read afresh.
std::u16string GetProgramVersionString(std::u16string_view name);

// "FileDescription" (or the base name), with text 148 of the "system" list after a space when
// that text is not empty. Window captions, dialogs and message boxes use it.
const std::u16string& GetProductTitle();
const char16_t* GetProductTitleText();
const std::u16string& GetProductName();
// "CompanyName", or "QuillfenWorks" when the resource has none.
const std::u16string& GetCompanyName();

struct AboutInfo {
    std::u16string title;
    std::u16string legalNotice;
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
};
AboutInfo GetAboutInfo();

// --- System queries -------------------------------------------------------------------------

std::uint64_t GetTotalPhysicalMemory();
// Windows Vista and 7 have a switch for desktop composition; this system is neither.
bool IsWindowsVistaOr7();

// --- Text -----------------------------------------------------------------------------------

// "1023byte", "1KB", "1.50MB" ...: whole numbers up to KB, two cut decimals from MB on. The text
// is lent from a work buffer of 256 bytes (copy what you keep).
const char* FormatByteSize(bool negative, std::uint64_t magnitude);
const char* FormatByteSizeUnsigned(std::uint64_t value);
const char* FormatByteSizeSigned(std::int64_t value);

// --- Callback timers ------------------------------------------------------------------------

using CallbackTimerFunction = void (*)(UINT_PTR id, void* argument);

struct CallbackTimerEntry {
    CallbackTimerFunction function = nullptr;
    void* argument = nullptr;
};

// Calls function(id, argument) every 10 ms on the calling (main) thread until its owner stops
// it with KillCallbackTimer. 0 on failure (a null function sets ERROR_INVALID_PARAMETER as
// the last error).
UINT_PTR SetCallbackTimer(CallbackTimerFunction function, void* argument);
// The thread timer's procedure: runs the entry of the id, outside the timer lock.
void CallbackTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// The map's entry for an id, made empty when missing.
CallbackTimerEntry& CallbackTimerSlot(UINT_PTR id);
// Forgets the id and stops its timer; a callback may stop its own timer.
void KillCallbackTimer(UINT_PTR id);

// --- Sets ---------------------------------------------------------------------------------

// The faces of the language's "monostep" list, for membership tests.
const std::unordered_set<std::u16string>& BuildFontNameSet();

// --- Login parameters -----------------------------------------------------------------------

// The (name, value) pairs the online login fills.
extern std::vector<std::pair<std::string, std::string>> LoginParamList;
// With a name: the first value of that name (compared without regard to case); with null:
// the next value of the name given last. Null at the end.
const char* FindLoginParam(const char* name);
