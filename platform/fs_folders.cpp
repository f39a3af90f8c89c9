// The user's and the program's folders: XDG locations and the executable's folder.
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/fs.h"

namespace rothmel::platform {
namespace {

// Tries HOME, then the password database, then "/tmp", so callers get a folder even in a bare
// environment. A relative HOME is ignored, as it would depend on the current folder.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return "/tmp";
}

std::string WithoutTrailingSlash(std::string path)
{
    // The size test keeps the root: "/home/" becomes "/home", but "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An XDG variable counts only when it holds an absolute path.
std::u16string XdgFolder(const char* variable, const char* fallbackBelowHome)
{
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return FromHostPath(WithoutTrailingSlash(value));
    return FromHostPath(HomeFolder() + fallbackBelowHome);
}

struct program_folder_t {
    // Guards chosen; version is atomic and can be read without it.
    std::mutex mutex;
    std::u16string chosen;
    std::atomic<std::uint32_t> version = 0;
};

program_folder_t& ProgramFolderState()
{
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static program_folder_t state;
    return state;
}

}  // namespace

std::u16string GetDocumentsFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::u16string GetConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", "/.config"); }

std::u16string GetTempFolder()
{
    if (const char* value = std::getenv("TMPDIR"); value != nullptr && value[0] == '/')
        return FromHostPath(WithoutTrailingSlash(value));
    return u"/tmp";
}

std::u16string GetProgramFilePath()
{
    static const std::u16string path = [] {
        std::string buffer(4096, '\0');
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        // readlink cuts a long path silently and adds no terminator. A completely filled buffer
        // may hold a cut path, so it counts as failure and gives an empty string.
        if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
            return std::u16string();
        buffer.resize(static_cast<std::size_t>(length));
        return FromHostPath(buffer);
    }();
    return path;
}

std::u16string GetProgramFolder()
{
    program_folder_t& state = ProgramFolderState();
    {
        std::lock_guard lock(state.mutex);
        // A folder set by SetProgramFolder wins; setting an empty one brings back the executable's
        // folder.
        if (!state.chosen.empty())
            return state.chosen;
    }
    const std::u16string file = GetProgramFilePath();
    const std::size_t slash = file.find_last_of(u'/');
    // Also the way out when the executable's path is unknown and empty.
    if (slash == std::u16string::npos)
        return u".";
    return slash == 0 ? u"/" : file.substr(0, slash);
}

void SetProgramFolder(std::u16string_view folder)
{
    program_folder_t& state = ProgramFolderState();
    std::lock_guard lock(state.mutex);
    state.chosen.assign(folder);
    while (state.chosen.size() > 1 && (state.chosen.back() == u'/' || state.chosen.back() == u'\\'))
        state.chosen.pop_back();
    // Raised after the text has changed and still under the lock. A caller that sees a new number
    // through ProgramFolderVersion then gets at least that new folder from GetProgramFolder, so it
    // can keep derived paths until the number moves.
    state.version.fetch_add(1, std::memory_order_release);
}

std::uint32_t ProgramFolderVersion() { return ProgramFolderState().version.load(std::memory_order_acquire); }

}  // namespace rothmel::platform
