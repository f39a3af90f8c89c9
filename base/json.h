// The one way the program includes picojson: with 64-bit integers, so that every unit
// sees the same value layout. Include this header, never <picojson.h> directly.
#pragma once
#ifndef PICOJSON_USE_INT64
#define PICOJSON_USE_INT64
#endif
#include <picojson.h>

#include <string>
#include <string_view>

#include "platform/hresult.h"

// Parses a whole JSON text (a leading UTF-8 byte-order mark is skipped; nesting is limited to
// 100 levels). Returns "" on success, else "label(line): error: message".
std::string ParseJsonText(std::string_view label, std::string_view text, picojson::value& out);

// The UTF-16 text of a JSON string's UTF-8 bytes: S_OK, or the conversion's failure code with
// an empty text.
HRESULT JsonStringToWide(std::string_view utf8, std::u16string& out);
