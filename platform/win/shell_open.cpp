/*
 * Hands a target to the desktop's opener or starts this executable again, and builds the
 * percent-escaped addresses such targets need. ShellOpen and StartProgramAgain share one path:
 * copy the replaceable opener under its lock, call it if set, otherwise go to Spawn. A started
 * child is waited for on a detached thread, so success means that the process began, not that it
 * did its work.
 */
#include "platform/win/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/win/utf16.h"

extern char** environ;

namespace rothmel::win {
namespace {

std::mutex& OpenerLock()
{
    static std::mutex m;
    return m;
}

std::function<bool(const std::string&)>& Opener()
{
    static std::function<bool(const std::string&)> f;
    return f;
}

// Starts a program with at most one argument, never through a shell.
bool Spawn(std::string program, const std::string* target)
{
    // posix_spawnp takes writable strings, so the target is copied; the copy must last until the
    // call returns.
    std::string argument = target ? *target : std::string();
    char* argv[] = {program.data(), target ? argument.data() : nullptr, nullptr};
    pid_t child = 0;
    // The result is an error number, not -1 with errno.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener usually hands over and ends at once; reap it without holding up the game.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool ShellOpen(std::u16string_view target)
{
    if (target.empty() || target.front() == u'-') return false;
    std::string utf8 = Utf8FromUtf16(target);
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(OpenerLock());
        // Copied so the opener runs without the lock; one that calls SetShellOpener would
        // otherwise deadlock.
        opener = Opener();
    }
    return opener ? opener(utf8) : Spawn("xdg-open", &utf8);
}

bool StartProgramAgain()
{
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error || program.empty()) return false;
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(OpenerLock());
        opener = Opener();
    }
    return opener ? opener(program) : Spawn(program, nullptr);
}

std::string PercentEncoded(std::string_view utf8, std::string_view kept)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : utf8) {
        // A signed char of 0x80 or more would shift to a negative index into kHex. "é" is C3 A9
        // and becomes "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~' || kept.find(c) != std::string_view::npos;
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string FileUrl(std::string_view hostPath)
{
    return "file://" + PercentEncoded(hostPath, "/");
}

void SetShellOpener(std::function<bool(const std::string& utf8Target)> opener)
{
    std::lock_guard lock(OpenerLock());
    Opener() = std::move(opener);
}

}  // namespace rothmel::win
