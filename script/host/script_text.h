// Text conversions of the script host: scripts see narrow text in the thread code page, the
// engine's paths and names are wide (UTF-16). Results are owned strings, never work buffers.
#pragma once
#include <string>
#include <string_view>

std::u16string ThreadToWide(std::string_view text);
std::string WideToThread(std::u16string_view text);
// The longest run of whole characters from the start of the text whose thread-code-page form
// fits in maxBytes, in that form: no character is cut in two.
std::string WideToThreadWithin(std::u16string_view text, std::size_t maxBytes);
// The system ANSI code page (chunk names, viewer names).
std::string WideToAnsi(std::u16string_view text);
std::u16string AnsiToWide(std::string_view text);

// The wide letter-or-digit class of identifiers (one UTF-16 unit).
bool IsWideLetterOrDigit(char16_t c);
