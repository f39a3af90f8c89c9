/*
 * Turns a slot's FILETIME into display text through ICU. SlotTimeText converts the time to ICU
 * milliseconds, takes the two formats of the language from FormatsFor and joins the two texts with
 * a space. The formats live in one static cache that holds a single locale, so a change of
 * language replaces both.
 */
#include "system/saves/slot_time_text.h"

#include <memory>

#include <unicode/udat.h>

#include "platform/file_time.h"

namespace rothmel::saves {

namespace {

struct date_format_closer_t {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using date_format_t = std::unique_ptr<UDateFormat, date_format_closer_t>;

// The short date and short time formats of one locale, kept while the language stays.
struct slot_formats_t {
    std::string locale;
    date_format_t date;
    date_format_t time;
};

date_format_t OpenFormat(const std::string& locale, UDateFormatStyle time_style, UDateFormatStyle date_style)
{
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format = udat_open(time_style, date_style, locale.c_str(), nullptr, -1, nullptr, -1, &status);
    // Returning null here lets Format give an empty text for this half, so the other half still
    // shows.
    if (U_FAILURE(status)) {
        udat_close(format);
        return nullptr;
    }
    return date_format_t(format);
}

const slot_formats_t& FormatsFor(std::u16string_view language_tag)
{
    static slot_formats_t formats;
    std::string locale;
    // ICU locale names use underscores: "ja-JP" becomes "ja_JP".
    for (const char16_t c : language_tag)
        locale.push_back(c == u'-' ? '_' : static_cast<char>(c));
    // A date format that failed to open is tried again at the next call, even for the same locale.
    if (formats.locale != locale || !formats.date) {
        formats.locale = locale;
        formats.date = OpenFormat(locale, UDAT_NONE, UDAT_SHORT);
        formats.time = OpenFormat(locale, UDAT_SHORT, UDAT_NONE);
    }
    return formats;
}

std::u16string Format(UDateFormat* format, UDate when)
{
    if (format == nullptr)
        return {};
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_format(format, when, buffer, 128, nullptr, &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    // A text of exactly 128 units fills the buffer without failing and is cut to 127.
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(std::min(length, 127)));
}

}  // namespace

std::u16string SlotTimeText(std::uint64_t file_time, std::u16string_view language_tag)
{
    const timespec unix_time = platform::UnixTimeFromFileTime(file_time);
    // Whole milliseconds: 1 s and 500,000,000 ns give 1500.
    const UDate when = static_cast<double>(unix_time.tv_sec) * 1000.0 + static_cast<double>(unix_time.tv_nsec / 1000000);
    const slot_formats_t& formats = FormatsFor(language_tag);
    return Format(formats.date.get(), when) + u" " + Format(formats.time.get(), when);
}

}  // namespace rothmel::saves
