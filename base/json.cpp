#include "base/json.h"

#include <climits>

#include "platform/codepage.h"
#include "platform/last_error.h"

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
    picojson::parse(out, text.begin(), text.end(), &error);
    return error.empty() ? error : ErrorLine(label, error);
}

HRESULT JsonStringToWide(std::string_view utf8, std::u16string& out)
{
    namespace platform = rothmel::platform;
    out.clear();
    if (utf8.empty())
        return S_OK;
    if (utf8.size() > INT_MAX)
        return E_OUTOFMEMORY;
    int length = static_cast<int>(utf8.size());
    int needed = platform::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (needed > 0) {
        out.resize(static_cast<std::size_t>(needed));
        if (platform::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, out.data(), needed) ==
            needed)
            return S_OK;
    }
    out.clear();
    std::uint32_t error = platform::GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}
