// The flat Core interface: mold3 images checked and revived in place, models placed in caller
// blocks and evaluated. The Core never allocates; failures log through the installed sink and
// return 0, -1 or null.
#pragma once
#include <cstddef>
#include <cstdint>

using fctLogFunction = void (*)(const char* text);

struct fctVector2 {
    float x;
    float y;
};

constexpr std::uint32_t kFacetCoreVersion = 0x04020004;
constexpr std::size_t kMoldAlignment = 64;
constexpr std::size_t kModelAlignment = 16;

// Constant drawable flags.
constexpr std::uint8_t kFctBlendAdditive = 0x01;
constexpr std::uint8_t kFctBlendMultiplicative = 0x02;
constexpr std::uint8_t kFctDoubleSided = 0x04;
constexpr std::uint8_t kFctInvertedMask = 0x08;

// Dynamic drawable flags.
constexpr std::uint8_t kFctVisible = 0x01;
constexpr std::uint8_t kFctVisibilityChanged = 0x02;
constexpr std::uint8_t kFctOpacityChanged = 0x04;
constexpr std::uint8_t kFctDrawOrderChanged = 0x08;
constexpr std::uint8_t kFctRenderOrderChanged = 0x10;
constexpr std::uint8_t kFctVertexPositionsChanged = 0x20;
constexpr std::uint8_t kFctBlendColorChanged = 0x40;

struct fctMold;

std::uint32_t fctCoreVersion();
fctLogFunction fctQueryLogSink();
void fctInstallLogSink(fctLogFunction sink);

unsigned fctGetMoldVersion(const void* address, std::size_t size);
int fctHasMoldConsistency(void* address, std::size_t size);
fctMold* fctReviveMoldInPlace(void* address, std::size_t size);
