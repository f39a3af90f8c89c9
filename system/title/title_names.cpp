/*
 * Builds a file name from a pattern in one pass: the first valid integer conversion goes to
 * snprintf on its own and other characters are copied, so script text never serves as a whole
 * format string.
 */
#include "system/title/title_names.h"

#include <cstdio>
#include <cstring>

#include "base/debug_log.h"

namespace {

constexpr std::string_view kFlagCharacters = "-+ #0";
constexpr std::string_view kIntegerConversions = "diuxX";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of an integer conversion at the start of the text ("%" included), or 0.
std::size_t ConversionLength(std::string_view text)
{
    // Starts past the "%" that the caller has seen. "%d" gives 2 and "%03d" gives 4, while "%s"
    // and "%ld" give 0 and stay plain text.
    std::size_t i = 1;
    while (i < text.size() && kFlagCharacters.find(text[i]) != std::string_view::npos) ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    return i < text.size() && kIntegerConversions.find(text[i]) != std::string_view::npos ? i + 1 : 0;
}

// The conversion's own text, from checked characters only, applied to the index.
std::optional<std::string> Convert(std::string_view conversion, std::int32_t index)
{
    const std::string spec(conversion);
    char buffer[kMaxTitleFileName + 2];
    const char last = spec.back();
    // The argument's type must match the conversion: d and i read an int, the others an unsigned.
    const int written = (last == 'd' || last == 'i')
                            ? std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<int>(index))
                            : std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<unsigned>(index));
    // snprintf returns the length it wanted even when it cut the text, so "%999d" is refused here.
    if (written < 0 || static_cast<std::size_t>(written) > kMaxTitleFileName) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(written));
}

}  // namespace

std::optional<std::string> FormatTitleFileName(std::string_view pattern, std::int32_t index)
{
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < pattern.size() && out.size() <= kMaxTitleFileName; ++i) {
        // After the first fill each "%" is plain text: "a%d_%d" with 7 gives "a7_%d".
        const std::size_t length = !filled && pattern[i] == '%' ? ConversionLength(pattern.substr(i)) : 0;
        if (length == 0) {
            out.push_back(pattern[i]);
            continue;
        }
        const std::optional<std::string> number = Convert(pattern.substr(i, length), index);
        if (!number) {
            DebugPrintf("Title: the item file name is too long: %s", std::string(pattern.substr(0, 64)).c_str());
            return std::nullopt;
        }
        out += *number;
        filled = true;
        // The loop's own ++i adds the last step past the conversion.
        i += length - 1;
    }
    if (out.size() > kMaxTitleFileName) {
        DebugPrintf("Title: the item file name is too long: %s", std::string(pattern.substr(0, 64)).c_str());
        return std::nullopt;
    }
    return out;
}
