// Base64 and URL coding of the online services' queries and forms. Text is narrow, in the
// thread's code page; nothing is converted.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rothmel::net {

// Base64 with a CR LF after every 76 characters written (the first line holds 76, later ones 74,
// as the breaks count too). With urlEscape, "+" and "/" are written as "%2b" and "%2f"; an escape
// is never split by a break, and padding counts it as the one character it stands for.
std::string EncodeBase64(std::span<const std::uint8_t> data, bool urlEscape);
std::string EncodeBase64(std::string_view text, bool urlEscape);

// Reserved characters, spaces, controls and every byte from 0x80 up become "%XX"; a double-byte
// character of the thread's code page has both bytes escaped.
std::string UrlEncode(std::string_view text);

// "%XX" becomes its byte; a "%" without two hexadecimal digits after it stays as it is, and "+"
// stays "+".
std::string UrlDecode(std::string_view text);

} // namespace rothmel::net
