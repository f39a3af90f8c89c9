/*
 * Wraps the code page conversion so that callers always receive a readable pointer: a failed
 * result and a null text both become the empty literal.
 */
#include "script/host/code_page_work.h"

#include <cstring>

#include "base/trans_code.h"

const char* Utf8ToCodePageWork(const char* text, std::int32_t length)
{
    if (text == nullptr)
        return "";
    if (length < 0)
        length = static_cast<std::int32_t>(std::strlen(text));
    if (length == 0)
        return "";
    const auto converted = TRANS_CODE::ConvertCodePage(CP_THREAD_ACP, CP_UTF8, text, length);
    return FAILED(converted.hr) || converted.text == nullptr ? "" : converted.text;
}
