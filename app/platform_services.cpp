/*
 * Answers questions about the running program (its path, version strings and titles) and offers
 * small services: byte sizes as text, timers with a callback argument, a set of font names and a
 * lookup of login parameters. The version data is built in, and titles and names are drawn from
 * it, with the program's file name or a fixed text as fallback. Paths, titles and names are worked
 * out on first use and kept in static variables, so references to them stay valid and later
 * changes are not seen. The timer functions share one map and one lock.
 */
#include "app/platform_services.h"

#include <strings.h>

#include <map>
#include <mutex>

#include "base/fonts_by_language.h"
#include "base/language_record.h"
#include "base/message_table.h"
#include "base/work_buffer.h"
#include "platform/format.h"
#include "platform/fs.h"
#include "platform/last_error.h"
#include "platform/sys.h"
#include "platform/win/window_system.h"

// FindLoginParam returns pointers into these strings, so changing the list can invalidate a result
// still in use.
std::vector<std::pair<std::string, std::string>> LoginParamList;

namespace {

constexpr std::uint16_t kUnicodeCodePage = 1200;

// The program's version resource, fixed when it is built.
VersionInfo ProgramVersionInfo()
{
    VersionInfo info;
    info.fixed = {0xFEEF04BD, 0x00010000, 0x00010000, 0, 0x00010000, 0, 0x3F, 0, 0x40004, 1, 0, 0, 0};
    info.translations = {{0x0409, kUnicodeCodePage}};
    const std::pair<const char16_t*, const char16_t*> strings[] = {
        {u"FileDescription", u"Brenmora 2"}, {u"ProductName", u"Brenmora 2"},
        {u"CompanyName", u"QuillfenWorks"},  {u"LegalCopyright", u"(C) QuillfenWorks"},
        {u"FileVersion", u"1.0.0.0"},        {u"ProductVersion", u"1.0.0.0"},
    };
    // The key must match what QueryVersionString builds, in lower-case hex: 0409 is the language
    // and 04b0 is 1200, the code page.
    for (const auto& [name, value] : strings)
        info.strings.emplace_back(u"\\StringFileInfo\\040904b0\\" + std::u16string(name), value);
    return info;
}

std::u16string OrFallback(std::u16string text, std::u16string_view fallback)
{
    return text.empty() ? std::u16string(fallback) : text;
}

std::mutex& TimerLock()
{
    static std::mutex lock;
    return lock;
}

std::map<UINT_PTR, CallbackTimerEntry>& TimerMap()
{
    static std::map<UINT_PTR, CallbackTimerEntry> timers;
    return timers;
}

}  // namespace

const std::u16string& GetProgramFilePath()
{
    static const std::u16string path = rothmel::platform::GetProgramFilePath();
    return path;
}

const std::u16string& GetProgramDirectory()
{
    static const std::u16string folder = [] {
        const std::u16string& path = GetProgramFilePath();
        // Everything before the file name is kept, including a separator in front of it.
        return path.substr(0, rothmel::platform::FileNamePosition(path));
    }();
    return folder;
}

const std::u16string& GetProgramBaseName()
{
    static const std::u16string name = [] {
        const std::u16string& path = GetProgramFilePath();
        std::u16string file = path.substr(rothmel::platform::FileNamePosition(path));
        auto dot = file.rfind(u'.');
        // Only the last extension goes: "game.bin.exe" gives "game.bin". A name without a dot, or
        // with its only dot in front, stays whole.
        return dot == std::u16string::npos || dot == 0 ? file : file.substr(0, dot);
    }();
    return name;
}

// Knows just the program's own path, compared exactly; for others it returns false, sets *fixed to
// null and leaves buffer alone. On success *fixed points into buffer and lives no longer than it.
bool ReadFileVersionInfo(std::u16string_view path, VersionInfo& buffer, const VS_FIXEDFILEINFO** fixed)
{
    if (fixed)
        *fixed = nullptr;
    if (path.empty() || path != GetProgramFilePath())
        return false;
    buffer = ProgramVersionInfo();
    if (fixed)
        *fixed = &buffer.fixed;
    return true;
}

const VS_FIXEDFILEINFO* GetProgramVersion()
{
    static const std::pair<bool, VS_FIXEDFILEINFO> version = [] {
        VersionInfo info;
        const VS_FIXEDFILEINFO* fixed = nullptr;
        bool read = ReadFileVersionInfo(GetProgramFilePath(), info, &fixed) && fixed;
        // The fixed part is copied out because info, which the pointer refers to, ends with the
        // lambda.
        return std::pair(read, read ? *fixed : VS_FIXEDFILEINFO{});
    }();
    return version.first ? &version.second : nullptr;
}

// The comparison is exact, case included. An empty result stands for a missing string as well as
// an empty one.
std::u16string QueryVersionString(std::uint16_t language, std::uint16_t codePage, std::u16string_view name,
                                  const VersionInfo& block)
{
    std::u16string key =
        rothmel::platform::format(u"\\StringFileInfo\\%04x%04x\\", static_cast<unsigned>(language),
                                  static_cast<unsigned>(codePage)) +
        std::u16string(name);
    for (const auto& [path, value] : block.strings)
        if (path == key)
            return value;
    return {};
}

// Tries the session's language, then language 0, then the translations the block lists. For a
// session with langid 0x0411 the first two keys, 041104b0 and 000004b0, find nothing, and the
// listed 0x0409 supplies the text.
std::u16string FindVersionString(const VersionInfo& block, std::u16string_view name)
{
    for (std::uint16_t language : {GetLocalizeInfo().langid, std::uint16_t{0}}) {
        std::u16string text = QueryVersionString(language, kUnicodeCodePage, name, block);
        if (!text.empty())
            return text;
    }
    for (const auto& [language, codePage] : block.translations) {
        std::u16string text = QueryVersionString(language, codePage, name, block);
        if (!text.empty())
            return text;
    }
    return {};
}

std::u16string GetProgramVersionString(std::u16string_view name)
{
    VersionInfo info;
    return ReadFileVersionInfo(GetProgramFilePath(), info, nullptr) ? FindVersionString(info, name) : std::u16string();
}

const std::u16string& GetProductTitle()
{
    static const std::u16string title = [] {
        std::u16string base = OrFallback(GetProgramVersionString(u"FileDescription"), GetProgramBaseName());
        // The suffix is fetched once, so the title keeps the language in use at the first call.
        std::u16string suffix = GetLocalTextOrEmpty(SystemMessages(), 148);
        return suffix.empty() ? base : base + u" " + suffix;
    }();
    return title;
}

const char16_t* GetProductTitleText()
{
    return GetProductTitle().c_str();
}

const std::u16string& GetProductName()
{
    static const std::u16string name = OrFallback(GetProgramVersionString(u"ProductName"), GetProgramBaseName());
    return name;
}

const std::u16string& GetCompanyName()
{
    static const std::u16string name = OrFallback(GetProgramVersionString(u"CompanyName"), u"QuillfenWorks");
    return name;
}

AboutInfo GetAboutInfo()
{
    AboutInfo about;
    about.title = OrFallback(GetProductTitle(), u"FileDescription");
    about.legalNotice = GetProgramVersionString(u"LegalCopyright");
    if (const VS_FIXEDFILEINFO* version = GetProgramVersion()) {
        // Each 32-bit half packs two 16-bit numbers: 0x00010000 gives major 1 and minor 0. The
        // build comes from the upper half of the second value.
        about.major = static_cast<std::uint16_t>(version->dwProductVersionMS >> 16);
        about.minor = static_cast<std::uint16_t>(version->dwProductVersionMS & 0xFFFF);
        about.build = static_cast<std::uint16_t>(version->dwProductVersionLS >> 16);
    }
    return about;
}

std::uint64_t GetTotalPhysicalMemory()
{
    return rothmel::sys::total_physical_memory();
}

bool IsWindowsVistaOr7()
{
    return false;
}

const char* FormatByteSize(bool negative, std::uint64_t magnitude)
{
    static constexpr const char* kUnits[] = {"byte", "KB", "MB", "GB", "TB", "PB", "EB"};
    std::size_t unit = 0;
    std::uint64_t remainder = 0;
    // Only the last remainder is kept, as the fraction of the final unit. 1572864 becomes 1536 KB,
    // then 1 MB with remainder 512, and 512 * 100 / 1024 gives "1.50MB". Bytes and KB show no
    // fraction, so 1536 gives "1KB"; digits are cut off, not rounded.
    while (magnitude >= 1024 && unit + 1 < std::size(kUnits)) {
        remainder = magnitude % 1024;
        magnitude /= 1024;
        ++unit;
    }
    work_buffer_t buffer = GetWorkBuffer(256);
    auto* text = static_cast<char*>(buffer.data);
    const char* sign = negative ? "-" : "";
    auto whole = static_cast<unsigned long long>(magnitude);
    if (unit < 2)
        rothmel::platform::format_to(text, buffer.size, "%s%llu%s", sign, whole, kUnits[unit]);
    else
        rothmel::platform::format_to(text, buffer.size, "%s%llu.%02llu%s", sign, whole,
                                     static_cast<unsigned long long>(remainder * 100 / 1024), kUnits[unit]);
    return text;
}

const char* FormatByteSizeUnsigned(std::uint64_t value)
{
    return FormatByteSize(false, value);
}

const char* FormatByteSizeSigned(std::int64_t value)
{
    auto magnitude = static_cast<std::uint64_t>(value);
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, which has no
    // positive counterpart: it gives "-8.00EB".
    return value < 0 ? FormatByteSize(true, ~magnitude + 1) : FormatByteSize(false, magnitude);
}

UINT_PTR SetCallbackTimer(CallbackTimerFunction function, void* argument)
{
    if (!function) {
        rothmel::platform::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The lock is held until the entry is stored, so a tick on another thread cannot look for the
    // id too early. If SetTimer fails, 0 is returned and nothing is stored.
    std::lock_guard guard(TimerLock());
    UINT_PTR id = rothmel::win::SetTimer(nullptr, 0, 10, CallbackTimerProc);
    if (id)
        TimerMap()[id] = {function, argument};
    return id;
}

void CallbackTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    CallbackTimerEntry entry;
    {
        std::lock_guard guard(TimerLock());
        auto it = TimerMap().find(id);
        if (it == TimerMap().end())
            return;
        entry = it->second;
    }
    // Called from a copy after the lock is released, because the function may set or kill timers,
    // and those calls take the same non-recursive lock.
    if (entry.function)
        entry.function(id, entry.argument);
}

CallbackTimerEntry& CallbackTimerSlot(UINT_PTR id)
{
    std::lock_guard guard(TimerLock());
    return TimerMap()[id];
}

void KillCallbackTimer(UINT_PTR id)
{
    std::lock_guard guard(TimerLock());
    // Once the entry is gone, a late tick finds nothing and returns. A tick that has already
    // copied its entry can still call the function.
    TimerMap().erase(id);
    rothmel::win::KillTimer(nullptr, id);
}

const std::unordered_set<std::u16string>& BuildFontNameSet()
{
    static const std::unordered_set<std::u16string> names = [] {
        std::unordered_set<std::u16string> set(8);
        set.max_load_factor(1.0f);
        for (const auto& name : GetMonostepFontNames().names)
            set.insert(name);
        return set;
    }();
    return names;
}

// A name starts a new search, ignoring case; null continues the last one. With a=1, b=2, A=3 in
// the list, "a" returns "1", then null returns "3", then nullptr. The position is shared by all
// callers, so two searches cannot be interleaved.
const char* FindLoginParam(const char* name)
{
    static std::size_t cursor = 0;
    static std::string wanted;
    if (name) {
        cursor = 0;
        wanted = name;
    }
    while (cursor < LoginParamList.size()) {
        const auto& [key, value] = LoginParamList[cursor++];
        if (::strcasecmp(key.c_str(), wanted.c_str()) == 0)
            return value.c_str();
    }
    return nullptr;
}
