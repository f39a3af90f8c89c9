// The printf-style formatter of the program's narrow and wide formats, with the Windows rules:
//
//   in a narrow (char) format %s is a narrow string and %S a wide (char16_t) one; in a wide
//   (char16_t) format %s is wide and %S narrow. 'h' forces narrow and 'l' or 'w' wide, for
//   %s, %S, %c and %C alike. Text of the other width is converted with the narrow code page
//   (the thread code page unless a call names one). A null string prints "(null)".
//
// Flags - + space # 0, width and precision (also '*'), length modifiers hh h l ll I I32 I64 z
// j t w, conversions d i u o x X c C s S p f F e E g G a A %. As on Windows 'l' is 32 bits
// wide for integers, %p prints the address in 16 upper-case hex digits, and %a defaults to 13
// hex digits. %n, 'L' and unknown conversions make the call fail with -1.
//
// Never pass text from data or scripts as a format.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/codepage.h"

namespace rothmel::platform {

// Number of units the output has (terminator excluded); -1 for an invalid format.
int vformat_count(const char* format, va_list args, std::uint32_t codePage = CP_THREAD_ACP);
int vformat_count(const char16_t* format, va_list args, std::uint32_t codePage = CP_THREAD_ACP);
int format_count(const char* format, ...);
int format_count(const char16_t* format, ...);

// Writes at most capacity - 1 units and a terminator. Returns the units written, or -1 when
// the output did not fit (the buffer then holds as much as fitted, terminated) or the format
// is invalid (the buffer then holds an empty text).
int vformat_to(char* buffer, std::size_t capacity, const char* format, va_list args,
               std::uint32_t codePage = CP_THREAD_ACP);
int vformat_to(char16_t* buffer, std::size_t capacity, const char16_t* format, va_list args,
               std::uint32_t codePage = CP_THREAD_ACP);
int format_to(char* buffer, std::size_t capacity, const char* format, ...);
int format_to(char16_t* buffer, std::size_t capacity, const char16_t* format, ...);

// The whole output as a string; empty for an invalid format.
std::string vformat(const char* format, va_list args, std::uint32_t codePage = CP_THREAD_ACP);
std::u16string vformat(const char16_t* format, va_list args,
                       std::uint32_t codePage = CP_THREAD_ACP);
std::string format(const char* format, ...);
std::u16string format(const char16_t* format, ...);

}  // namespace rothmel::platform
