// Opening a document, folder, web address or mail address with the user's preferred program
// (xdg-open), started directly with an argument vector: the target is never read by a shell.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rothmel::win {

// True when the opener was started (its own success is not waited for). Empty targets and
// targets starting with '-' (which the opener would read as an option) are refused.
bool ShellOpen(std::u16string_view target);

// Starts this program again without arguments (a new language takes effect at a start); the
// opener of tests receives the program's path. False when it could not be started.
bool StartProgramAgain();

// UTF-8 text as one part of an address: every byte but the unreserved characters (and those in
// `kept`) is percent-escaped, '%' included.
std::string PercentEncoded(std::string_view utf8, std::string_view kept = {});

// The file:// address of an absolute host path (UTF-8, '/' separators): every byte but the
// unreserved characters and '/' is percent-escaped, so spaces, '#', '?', '%' and non-ASCII
// names reach the opener intact.
std::string FileUrl(std::string_view hostPath);

// Replaces the opener (tests record the targets instead of starting programs); null restores it.
void SetShellOpener(std::function<bool(const std::string& utf8Target)> opener);

}  // namespace rothmel::win
