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
// Molds whose model would need a larger block, or whose full update would mix more values, are
// refused by the consistency check: a small file must not ask for gigabytes or seconds a frame.
constexpr std::uint64_t kFctMaxModelSize = std::uint64_t{64} << 20;
constexpr std::uint64_t kFctMaxUpdateWork = std::uint64_t{1} << 25;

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

struct fctVector4 {
    float x;
    float y;
    float z;
    float w;
};

struct fctModel;

unsigned fctGetSizeofModel(const fctMold* mold);
fctModel* fctInitializeModelInPlace(const fctMold* mold, void* address, unsigned size);
void fctUpdateModel(fctModel* model);
void fctReadCanvasInfo(const fctModel* model, fctVector2* outSizeInPixels, fctVector2* outOriginInPixels,
                       float* outPixelsPerUnit);

int fctGetParameterCount(const fctModel* model);
const char** fctGetParameterIds(const fctModel* model);
const float* fctGetParameterMinimumValues(const fctModel* model);
const float* fctGetParameterMaximumValues(const fctModel* model);
const float* fctGetParameterDefaultValues(const fctModel* model);
float* fctGetParameterValues(fctModel* model);

int fctGetPartCount(const fctModel* model);
const char** fctGetPartIds(const fctModel* model);
float* fctGetPartOpacities(fctModel* model);

int fctGetDrawableCount(const fctModel* model);
const char** fctGetDrawableIds(const fctModel* model);
const std::uint8_t* fctGetDrawableConstantFlags(const fctModel* model);
const std::uint8_t* fctGetDrawableDynamicFlags(const fctModel* model);
const int* fctGetDrawableTextureIndices(const fctModel* model);
const int* fctGetDrawableRenderOrders(const fctModel* model);
const float* fctGetDrawableOpacities(const fctModel* model);
const int* fctGetDrawableMaskCounts(const fctModel* model);
const int** fctGetDrawableMasks(const fctModel* model);
const int* fctGetDrawableVertexCounts(const fctModel* model);
const fctVector2** fctGetDrawableVertexPositions(const fctModel* model);
const fctVector2** fctGetDrawableVertexUvs(const fctModel* model);
const int* fctGetDrawableIndexCounts(const fctModel* model);
const std::uint16_t** fctGetDrawableIndices(const fctModel* model);
const fctVector4* fctGetDrawableMultiplyColors(const fctModel* model);
const fctVector4* fctGetDrawableScreenColors(const fctModel* model);
const int* fctGetDrawableParentPartIndices(const fctModel* model);
void fctResetDrawableDynamicFlags(fctModel* model);
