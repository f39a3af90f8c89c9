/*
 * Turns JSON text into picojson values and JSON strings into UTF-16, and reports failure by return
 * value: an error text or an HRESULT.
 */
#include "base/json.h"

#include <climits>
#include <stdexcept>

#include "base/trans_code.h"

namespace {

// picojson says "syntax error at line N near: TEXT"; loaders say "label(N): error: ...".
std::string ErrorLine(std::string_view label, const std::string& error)
{
    constexpr std::string_view atLine = " at line ";
    auto at = error.find(atLine);
    auto near = error.find(" near:", at == std::string::npos ? 0 : at);
    if (at == std::string::npos || near == std::string::npos)
        return std::string(label) + ": error: " + error;
    std::string line = error.substr(at + atLine.size(), near - at - atLine.size());
    return std::string(label) + "(" + line + "): error: " + error.substr(0, at) + error.substr(near);
}

}  // namespace

std::string ParseJsonText(std::string_view label, std::string_view text, picojson::value& out)
{
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::string error;
    try {
        picojson::parse(out, text.begin(), text.end(), &error);
    } catch (const std::overflow_error&) {
        // picojson throws for a number beyond the range of a double ("1e999").
        out = picojson::value();
        return std::string(label) + ": error: a number is beyond the range of a double";
    }
    return error.empty() ? error : ErrorLine(label, error);
}

HRESULT JsonStringToWide(std::string_view utf8, std::u16string& out)
{
    out.clear();
    // The converter takes a signed 32-bit length, so a longer text is refused before the cast
    // below could change its size.
    if (utf8.size() > INT_MAX)
        return E_OUTOFMEMORY;
    TRANS_CODE::StringWriter<char16_t> writer(out);
    TRANS_CODE::result_t result =
        TRANS_CODE::ToWideWriter(CP_UTF8, utf8.data(), static_cast<std::int32_t>(utf8.size()), writer, false);
    // The writer may have put text into out before the failure; the caller must not get half a
    // string.
    if (FAILED(result.hr))
        out.clear();
    return result.hr;
}
