/*
 * Turns device results into named lines of the debug log and sends the device layer's own lines
 * there too.
 */
#include "graphics/device/device_log.h"

#include "base/debug_log.h"
#include "platform/gfx/gfx_log.h"

namespace rothmel::graphics {

void LogResult(const char* operation, HRESULT result) { DebugPrintf("%s: %s", operation, HResultToName(result)); }

void LogObjectResult(const char* operation, HRESULT result, const char16_t* object)
{
    DebugPrintfW(u"%S: %S \"%s\"", operation, HResultToName(result), object != nullptr ? object : u"");
}

void RouteDeviceLog()
{
    // A string_view need not end in a null, which %s requires, hence the copy.
    gfx::SetLogSink([](std::string_view line) { DebugPrintf("%s", std::string(line).c_str()); });
}

} // namespace rothmel::graphics
