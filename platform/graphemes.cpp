/*
 * Wraps ICU in callbacks and function pointers, so callers need none of its types. A walk opens
 * its own text view and break iterator, then hands out the ranges between neighbouring boundaries.
 * The class table is built on first use and shared afterwards.
 */
#include "platform/graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/utext.h>

namespace rothmel::platform {

namespace {

struct text_closer_t {
    void operator()(UText* text) const { utext_close(text); }
};
struct break_closer_t {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Adapts an ICU test returning UBool to the plain bool signature of the class table.
template <UBool (*Test)(UChar32)>
bool Class(char32_t c)
{
    return Test(static_cast<UChar32>(c));
}

}  // namespace

const char* IcuDefaultLocale()
{
    return uloc_getDefault();
}

break_walk_t WalkGraphemes(const char* locale, const char16_t* text, std::int32_t length,
                           const std::function<bool(std::int32_t, std::int32_t)>& visit)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, text_closer_t> utext(utext_openUChars(nullptr, text, length, &status));
    if (U_FAILURE(status) || !utext)
        return break_walk_t::failed;
    // Declared after the text so that it is closed first, while the text is still open.
    std::unique_ptr<UBreakIterator, break_closer_t> it(
        ubrk_open(UBRK_CHARACTER, locale, nullptr, 0, &status));
    if (U_FAILURE(status) || !it)
        return break_walk_t::failed;
    ubrk_setUText(it.get(), utext.get(), &status);
    if (U_FAILURE(status))
        return break_walk_t::failed;
    // Offsets count UTF-16 units: an e with a combining accent, then x, gives visit(0, 2) and
    // visit(2, 3). Empty text has no second boundary and finishes without a visit.
    std::int32_t start = ubrk_first(it.get());
    for (std::int32_t end = ubrk_next(it.get()); end != UBRK_DONE; end = ubrk_next(it.get())) {
        if (!visit(start, end))
            return break_walk_t::stopped;
        start = end;
    }
    return break_walk_t::finished;
}

const icu_char_classes_t& IcuCharClasses()
{
    static const icu_char_classes_t classes{
        Class<u_islower>, Class<u_isupper>, Class<u_istitle>, Class<u_isdigit>,
        Class<u_isalpha>, Class<u_isalnum>, Class<u_isxdigit>, Class<u_ispunct>,
        Class<u_isgraph>, Class<u_isblank>, Class<u_isspace>, Class<u_iscntrl>,
        Class<u_isprint>,
    };
    return classes;
}

char32_t ToUpperCodePoint(char32_t c)
{
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

}  // namespace rothmel::platform
