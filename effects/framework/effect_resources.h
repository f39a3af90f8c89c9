// Effect textures and meshes: found by name among the shared ones before they are loaded, the
// texture format chosen for the display, missing files logged once; and EffectResources, the
// references an effect holds and drops when it ends.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gfx/d3d_formats.h"

class CFieldMap;
class D3DTexture;
class D3DObject;

// An effect texture by name (the effect texture folder), or by full path for names that start
// with a backslash or a drive; shared with any earlier load. Only code passes names here; names
// from scripts or data go through LoadConfinedEffectTexture. False (out null) when it cannot be
// loaded; each missing name is logged once and not tried again.
bool LoadEffectTexture(D3DTexture*& out, std::u16string_view name);
// The same for a name from scripts or data: only names inside the effect texture folder.
bool LoadConfinedEffectTexture(D3DTexture*& out, std::u16string_view name);

// The pixel format an image file is best loaded in for the device's display format; unknown
// when the file cannot be read.
D3DFORMAT ChooseTextureFormat(std::u16string_view path);
// The same for the first bytes of an image file.
D3DFORMAT ChooseTextureFormatFromBytes(const std::uint8_t* data, std::uint32_t size, D3DFORMAT displayFormat);
// The mapping itself, by display format and the image's stored format.
D3DFORMAT MapTextureFormat(D3DFORMAT displayFormat, D3DFORMAT imageFormat);

// An effect mesh (object meshes, else enemy meshes); with a register name, shared under it.
bool LoadEffectMesh(D3DObject*& out, std::u16string_view file, const char16_t* registerName);
void ReleaseD3DObjectRef(D3DObject*& slot);
// A field map of the path kind holding one reference for the caller: one made earlier from the
// same file unless unshared, else a new one with the model's definition file beside it when
// there is one. Null (logged once per file) when it cannot be loaded.
CFieldMap* LoadEffectFieldMapPath(std::u16string_view name, std::int32_t kind, bool unshared);

// Forgets which effect files were missing, so that the next use tries them again (for a data
// folder that gained files while the program runs, as the tests' scratch files do).
void ForgetMissingEffectFiles();

// The divisor effect textures and meshes are loaded with: 2 to the power of the "FieldReduce"
// setting, at least 1.
std::int32_t TextureReduceFactor();

class EffectResources {
public:
    EffectResources() = default;
    EffectResources(const EffectResources&) = delete;
    EffectResources& operator=(const EffectResources&) = delete;
    ~EffectResources() { ReleaseAll(); }

    // Loads and keeps a reference; the texture (or null).
    D3DTexture* Texture(std::u16string_view name);
    // The same for a picture of the path kind (with the kind's fallback file).
    D3DTexture* Picture(std::u16string_view name, std::int32_t kind);
    D3DObject* Mesh(std::u16string_view file, const char16_t* registerName);
    void ReleaseAll();

    std::vector<D3DTexture*> textures;
    std::vector<D3DObject*> objects;
};
