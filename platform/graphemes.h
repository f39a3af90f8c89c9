// ICU's grapheme boundaries and character classes over UTF-16 text.
#pragma once
#include <cstdint>
#include <functional>

namespace rothmel::platform {

// ICU's default locale name.
const char* IcuDefaultLocale();

enum class break_walk_t { finished, stopped, failed };

// Calls visit(start, end) for each grapheme of text (length -1: up to the terminator) with
// the character break rules of the locale; visit returns false to stop the walk.
break_walk_t WalkGraphemes(const char* locale, const char16_t* text, std::int32_t length,
                           const std::function<bool(std::int32_t, std::int32_t)>& visit);

// ICU's character classes of a code point.
struct icu_char_classes_t {
    bool (*islower)(char32_t);
    bool (*isupper)(char32_t);
    bool (*istitle)(char32_t);
    bool (*isdigit)(char32_t);
    bool (*isalpha)(char32_t);
    bool (*isalnum)(char32_t);
    bool (*isxdigit)(char32_t);
    bool (*ispunct)(char32_t);
    bool (*isgraph)(char32_t);
    bool (*isblank)(char32_t);
    bool (*isspace)(char32_t);
    bool (*iscntrl)(char32_t);
    bool (*isprint)(char32_t);
};
const icu_char_classes_t& IcuCharClasses();

// Simple (one to one) upper-case mapping of a code point.
char32_t ToUpperCodePoint(char32_t c);

}  // namespace rothmel::platform
