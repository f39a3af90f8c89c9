// Walking text grapheme by grapheme (user-perceived characters), never code unit by code
// unit: with ICU's character breaks, or a built-in rule that groups a character with the
// combining marks after it. The extended walk also finds line breaks and bracketed markup runs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/graphemes.h"
#include "platform/hresult.h"

namespace GRAPHEME {

// [start, end) in UTF-16 units of the walked text.
struct SEGMENT {
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// A grapheme being classified by the extended walk: the grapheme, the start of the one before
// it and the end of the one after it (its own end when there is none).
struct GRAPHEMEEX {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t previousStart = 0;
    std::int32_t nextEnd = 0;
};

// Return false to stop the walk.
using segment_callback_t = std::function<bool(const SEGMENT&)>;
using pair_callback_t = std::function<bool(int closing, const SEGMENT&)>;
// The closing character a character opens, or 0.
using selector_t = std::function<int(int)>;

// Walk results besides S_OK (whole text walked) and E_INVALIDARG (null text).
inline constexpr HRESULT kWalkStopped = 100;  // a callback returned false
inline constexpr HRESULT kPairLeftOpen = 1;   // the text ended inside a markup run

// length -1 means up to the terminator; length 0 calls nothing.
HRESULT SegmentGraphemes(const char16_t* text, std::int32_t length, const segment_callback_t& callback);

// Graphemes go to ordinary, line breaks (LF, CR, CR LF as one) to lineBreak, and the content
// of each markup run that the selector opens to pair with its closing character. A doubled
// opening character is one literal character. Empty callbacks accept everything.
HRESULT SegmentGraphemesEx(const char16_t* text, std::int32_t length, const segment_callback_t& ordinary,
                           const segment_callback_t& lineBreak, const selector_t& selector,
                           const pair_callback_t& pair);

struct base_code_point_t {
    char32_t codePoint = 0;
    HRESULT status = S_OK;  // 0 simple, 100 with marks, E_FAIL none, E_INVALIDARG null
};
// The first code point of a grapheme of length units.
base_code_point_t GraphemeBaseCodePoint(const char16_t* grapheme, std::int32_t length);

// The end of the grapheme starting at text (NUL-terminated) by the built-in rule.
const char16_t* NextGraphemeEnd(const char16_t* text);

// The walk with ICU's rules for a locale: E_NOTIMPL without ICU, E_FAIL on an ICU error.
HRESULT SegmentGraphemesIcu(const char* locale, const char16_t* text, std::int32_t length,
                            const segment_callback_t& callback);

// ICU's character classes, or null without ICU (callers then use the C library's classes).
const rothmel::platform::icu_char_classes_t* GetIcuCharClasses();

// ICU stands in for an optional library; switching it off makes every walk use the built-in
// rule and the character classes the C library's.
void SetIcuEnabled(bool enabled);

// Handlers for the walks.
segment_callback_t AppendText(const char16_t* text, std::u16string& out);
segment_callback_t AppendLineFeed(std::u16string& out);
segment_callback_t CountUnits(std::int32_t& counter);
segment_callback_t CountGraphemes(std::int32_t& counter);
// Keeps printable graphemes, turns white space into one space, drops the rest.
segment_callback_t PrintableFilter(const char16_t* text, std::u16string& out);

}  // namespace GRAPHEME

// The selector of the script text functions: '{' opens a run closed by '}'; with brackets set
// '[' opens one closed by ']', and with angleBrackets too '<' one closed by '>'.
struct Script_QualifySelector {
    bool brackets = false;
    bool angleBrackets = false;
    int operator()(int character) const;
};
