// Mesh extension definitions: the text file beside a .x model that gives its materials (by
// material name or texture file name) blending, layer, Z and cull states, fading, water,
// reflection, normal, bump, cube and second-layer maps, scrolling, animation, shadow and
// camera-facing switches.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/field/text_loader.h"

class D3DTexture;

// A counted reference into the texture registry.
using field_texture_t = std::shared_ptr<D3DTexture>;

// Z-buffer and cull values stay at this until a statement sets them.
inline constexpr std::int32_t kExtendNotSet = 0x7FFFFFFF;
// Frame counts beyond this are refused as malformed.
inline constexpr std::int32_t kMaxAnimeFrames = 1024;

// Material flag bits; they double as the model drawing's pass mask.
enum : std::uint32_t {
    kMaterialOrdinary = 0x1,
    kMaterialPoket = 0x2,
    kMaterialClip = 0x4,
    kMaterialTrans = 0x8,
    kMaterialWater = 0x10,
    kMaterialReflect = 0x20,
    kMaterialMulti = 0x40,
    kMaterialBump = 0x80,
    kMaterialNormalMap = 0x100,
    kMaterialReflectOnly = 0x200,
    kMaterialNoReflect = 0x400,
    kMaterialCubeMap = 0x800,
    kMaterialCaster = 0x1000,
    kMaterialReceiver = 0x2000,
    kMaterialEffectOnly = 0x4000,
    kMaterialNormalLight = 0x8000,
    kMaterialFogDisable = 0x10000,
    kMaterialTrace1 = 0x20000,
    kMaterialTrace2 = 0x40000,
    kMaterialTrace3 = 0x80000,
    kMaterialLightDisable = 0x100000,
    kMaterialUnderWave = 0x4000000,
    kMaterialDefaultFlags = kMaterialOrdinary | kMaterialCaster | kMaterialReceiver,
};

struct SCommonMaterialExtend {
    std::int32_t zEnable = kExtendNotSet;
    std::int32_t zWrite = kExtendNotSet;
    std::int32_t cullMode = kExtendNotSet;
    float zBias = 0.0f;
    std::u16string bumpFile;
    std::int32_t bumpValue = 255;
    std::u16string normalMapFile;
    float heightScale = 0.0f;
    std::u16string multiFile;
    float multiScaleU = 1.0f;
    float multiScaleV = 1.0f;
    std::int32_t scrollStages = 0;
    float scrollU = 0.0f;
    float scrollV = 0.0f;
    float scrollPeriod = 0.0f;
    std::int32_t transMode = 0;
    float boxMin[3] = {};
    float boxMax[3] = {};
    float transValue = 4.0f;
    float transAlpha = 1.0f;
    float transMinAlpha = 0.4f;
    float transCurrent = 1.0f;
    std::vector<field_texture_t> animeFrames;
    float animePeriod = 0.0f;
    float waterWave = 0.06f;
    float underWave = 0.02f;
    std::u16string cubeMapFile;
    field_texture_t cubeMapTexture;
};

enum : std::int32_t { kEntryTexture = 1, kEntryMaterial = 2 };

struct SMaterialExtendEntry : SCommonMaterialExtend {
    std::int32_t kind = 0;
    std::string name;
    std::int32_t blendCode = 1;
    std::int32_t layer = 0;
    std::uint32_t flags = kMaterialDefaultFlags;
};

class CXFileExtend : public CTextLoader {
public:
    CXFileExtend();

    bool Parse(char* firstToken) override;
    // The first entry of the kind whose name matches without regard to case; null when none.
    const SMaterialExtendEntry* FindEntry(std::int32_t kind, const char* name) const;
    const std::vector<SMaterialExtendEntry>& Entries() const { return entries_; }

private:
    bool ParseOptions(char* token, SMaterialExtendEntry& entry);
    bool ParseOption(int option, SMaterialExtendEntry& entry);

    std::vector<SMaterialExtendEntry> entries_;
};

// A file name of a definition file in the system code page as wide text; empty when it does
// not convert.
std::u16string DefinitionFileName(const char* token);
