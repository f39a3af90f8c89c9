// Windows code pages on iconv: conversion between multibyte text and UTF-16 with the results of
// MultiByteToWideChar and WideCharToMultiByte (counts, error numbers through GetLastError).
//
// Supported: the Windows ANSI, OEM, ISO, KOI8, EUC, Mac and EBCDIC code pages that have an iconv
// counterpart on this machine (932 Japanese, 936 and 950 Chinese, 949 and 1361 Korean, 874 Thai,
// 1250 to 1258, 437, 850, 866, 28591 to 28605, 54936 ...), 65000 (UTF-7), 65001 (UTF-8), 1200
// and 1201 (UTF-16 little- and big-endian bytes). One iconv cannot convert is not installed.
// CP_ACP and CP_OEMCP are the program's active code page, 932, as its manifest sets it;
// CP_THREAD_ACP is the calling thread's code page, which the language set-up may change.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t CP_ACP = 0;
inline constexpr std::uint32_t CP_OEMCP = 1;
inline constexpr std::uint32_t CP_MACCP = 2;
inline constexpr std::uint32_t CP_THREAD_ACP = 3;
inline constexpr std::uint32_t CP_SYMBOL = 42;
inline constexpr std::uint32_t CP_UTF16LE = 1200;
inline constexpr std::uint32_t CP_UTF16BE = 1201;
inline constexpr std::uint32_t CP_UTF7 = 65000;
inline constexpr std::uint32_t CP_UTF8 = 65001;

// Fail on invalid input instead of putting a replacement character.
inline constexpr std::uint32_t MB_ERR_INVALID_CHARS = 0x8u;
inline constexpr std::uint32_t WC_ERR_INVALID_CHARS = 0x80u;

inline constexpr int MAX_LEADBYTES = 12;
inline constexpr int MAX_DEFAULTCHAR = 2;

namespace rothmel::platform {

struct CPINFOEX {
    std::uint32_t MaxCharSize = 0;                  // bytes of the longest character
    std::uint8_t DefaultChar[MAX_DEFAULTCHAR] = {}; // put for characters the page lacks
    std::uint8_t LeadByte[MAX_LEADBYTES] = {};      // pairs of lead-byte range bounds, 0-ended
    char16_t UnicodeDefaultChar = 0;                // put for bytes that decode to nothing
    std::uint32_t CodePage = 0;
};

// The process's active code page and OEM code page (both 932).
std::uint32_t GetACP();
std::uint32_t GetOEMCP();

// The calling thread's code page (CP_THREAD_ACP); SetThreadCodePage(0) returns to the active
// code page.
std::uint32_t GetThreadCodePage();
void SetThreadCodePage(std::uint32_t codePage);

// A code page number (not a symbolic one) that this machine can convert.
bool IsValidCodePage(std::uint32_t codePage);
// A valid code page that narrow text can be in: not UTF-16 (1200, 1201), whose units are wider
// than a byte, which Windows refuses as a narrow code page too.
bool IsNarrowCodePage(std::uint32_t codePage);

// Facts about a code page (symbolic values resolved); false for one that is not supported.
bool GetCPInfoEx(std::uint32_t codePage, CPINFOEX& info);
bool IsDBCSLeadByteEx(std::uint32_t codePage, std::uint8_t byte);
// The bytes a UTF-8 sequence claims by its first byte alone: 1 for ASCII and for a byte that
// cannot start one. Whether the sequence is well-formed is the decoder's question.
std::size_t Utf8SequenceLength(std::uint8_t lead);

// Multibyte text -> UTF-16. length -1 converts up to and including the terminator. A null
// buffer with capacity 0 measures. Returns the UTF-16 units written (or needed); 0 on failure
// with GetLastError set: ERROR_INVALID_PARAMETER, ERROR_INVALID_FLAGS,
// ERROR_INSUFFICIENT_BUFFER, or ERROR_NO_UNICODE_TRANSLATION for invalid input under
// MB_ERR_INVALID_CHARS (without it invalid input becomes the code page's replacement).
int MultiByteToWideChar(std::uint32_t codePage, std::uint32_t flags, const char* text, int length,
                        char16_t* buffer, int capacity);

// UTF-16 -> multibyte text, the same conventions. Characters the code page lacks become
// defaultChar (the page's own when null) and set usedDefault; both must be null for UTF-7
// and UTF-8. WC_ERR_INVALID_CHARS (UTF-8 only) fails on unpaired surrogates.
int WideCharToMultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* text,
                        int length, char* buffer, int capacity, const char* defaultChar,
                        bool* usedDefault);

}  // namespace rothmel::platform
