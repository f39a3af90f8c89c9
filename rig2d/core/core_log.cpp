/*
 * Formats the Core's messages and hands them to the one installed sink; without a sink they are
 * dropped before formatting.
 */
#include "rig2d/core/core_log.h"

#include <cstdarg>
#include <cstdio>

#include "rig2d/core/facet_core.h"

namespace {

fctLogFunction logSink = nullptr;

}  // namespace

std::uint32_t fctCoreVersion()
{
    return kFacetCoreVersion;
}

fctLogFunction fctQueryLogSink()
{
    return logSink;
}

void fctInstallLogSink(fctLogFunction sink)
{
    logSink = sink;
}

void CoreLog(const char* format, ...)
{
    if (!logSink)
        return;
    // Longer messages are cut to 255 characters. The text lives on the stack, so a sink must copy
    // what it keeps.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logSink(text);
}

void CoreArgumentError(const char* function, const char* reason)
{
    CoreLog("[FCT] [E]%s: %s\n", function, reason);
}

void CoreConsoleVersionLine()
{
    char text[64];
    // The version packs 8, 8 and 16 bits: 0x01020003 prints as 1.2.3.
    std::snprintf(text, sizeof text, "Rig2D Facet SDK Core Version %u.%u.%u", kFacetCoreVersion >> 24,
                  (kFacetCoreVersion >> 16) & 0xFF, kFacetCoreVersion & 0xFFFF);
    std::fprintf(stderr, "%s\n", text);
}
