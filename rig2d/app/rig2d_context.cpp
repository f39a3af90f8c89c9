/*
 * Holds the services the character layer shares: memory blocks for the framework, the single
 * context, the step clock, random numbers and trace output. The context is made on the first
 * Instance() call and lasts until Destroy(), while Existing() only looks. Framework log lines are
 * prefixed with the file named by the innermost ReadingFile in scope.
 */
#include "rig2d/app/rig2d_context.h"

#include <cstdarg>
#include <cstdlib>
#include <string>

#include "base/debug_log.h"
#include "base/random.h"
#include "platform/codepage.h"
#include "platform/format.h"

namespace Rig2D::Facet::App {

namespace {

constexpr std::size_t kTraceBuffer = 65535;
constexpr std::size_t kTraceCharacters = 65531;

Rig2DContext* context = nullptr;
const char* fileInReading = nullptr;

}  // namespace

void* AppAllocator::AllocBlock(std::size_t size)
{
    return std::malloc(size);
}

void AppAllocator::FreeBlock(void* block)
{
    std::free(block);
}

void* AppAllocator::AllocAlignedBlock(std::size_t size, std::size_t alignment)
{
    // An alignment must be a power of two and at least a pointer's size; 24 fails because 24 & 23
    // is 16, and the default takes its place.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        alignment = alignof(std::max_align_t);
    return Framework::AlignedHeapBlock(size, alignment);
}

void AppAllocator::FreeAlignedBlock(void* block)
{
    std::free(block);
}

Rig2DContext* Rig2DContext::Instance()
{
    if (!context)
        context = new Rig2DContext();
    return context;
}

Rig2DContext* Rig2DContext::Existing()
{
    return context;
}

void Rig2DContext::Destroy()
{
    delete context;
    // Cleared so that Existing() reports null and a later Instance() builds a new context.
    context = nullptr;
}

bool Rig2DClock::Advance(double delta, double& step)
{
    if (delta == 0.0)
        return false;
    accumulated += delta * scale;
    // Short deltas are kept and added to the next call, so no time is lost; step is left unwritten
    // until the sum is long enough.
    if (accumulated < kShortestStep)
        return false;
    step = accumulated;
    accumulated = 0.0;
    return true;
}

void Rig2DClock::Reset()
{
    accumulated = 0.0;
    scale = 1.0;
}

namespace {

xorshift32_t& Generator()
{
    static xorshift32_t generator(0x2545F491u);
    return generator;
}

}  // namespace

std::int32_t Rig2DRandom()
{
    // Gives 0 to 32767, the range that the blink timing divides by.
    return static_cast<std::int32_t>(Generator()() >> 16) & 0x7FFF;
}

void SeedRig2DRandom(std::uint32_t seed)
{
    // A zero state would stay zero for ever.
    Generator().x = seed ? seed : 0x2545F491u;
}

void TraceLine(const char* format, ...)
{
    if (debugLogEnabled.load() == 0)
        return;
    std::string line(kTraceBuffer, '\0');
    va_list args;
    va_start(args, format);
    rothmel::platform::vformat_to(line.data(), kTraceCharacters + 1, format, args);
    va_end(args);
    // Cut at the terminator, or the line ending would land behind the unused rest of the buffer
    // and never be written.
    line.resize(std::char_traits<char>::length(line.c_str()));
    line += "\r\n";
    WriteDebugLogA(rothmel::platform::GetThreadCodePage(), line.c_str(), false);
}

void TraceLineWide(const char16_t* format, ...)
{
    if (debugLogEnabled.load() == 0)
        return;
    std::u16string line(kTraceBuffer, u'\0');
    va_list args;
    va_start(args, format);
    rothmel::platform::vformat_to(line.data(), kTraceCharacters + 1, format, args);
    va_end(args);
    line.resize(std::char_traits<char16_t>::length(line.c_str()));
    line += u"\r\n";
    WriteDebugLog(line.c_str(), false);
}

void FrameworkLogLine(const char* text)
{
    if (fileInReading)
        TraceLine("%s: %s", fileInReading, text);
    else
        TraceLine("%s", text);
}

// Only the pointer is kept, so the name must outlive this object. Saving the previous one lets
// scopes nest.
ReadingFile::ReadingFile(const char* name) : previous_(fileInReading)
{
    fileInReading = name;
}

ReadingFile::~ReadingFile()
{
    fileInReading = previous_;
}

}  // namespace Rig2D::Facet::App
