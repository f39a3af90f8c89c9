/*
 * Turns names into reference-counted textures, meshes and field maps, and remembers what failed. A
 * request becomes a path, is checked against the failed paths and the objects already loaded, and
 * only then goes to disk; a mesh with a register name is looked up by that name before a path is
 * made. Success hands the caller one reference, whether the object was shared or new. A failed
 * load stays on record until ForgetMissingEffectFiles, so the next request for it fails at once.
 */
#include "effects/framework/effect_resources.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/registry_settings.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_map.h"
#include "graphics/field/xfile_extend.h"
#include "graphics/model/d3d_object.h"
#include "platform/gfx/d3dx_tex.h"

namespace {

constexpr std::int32_t kEffectTextureKind = 19;
constexpr std::int32_t kObjectMeshKind = 24;
constexpr std::int32_t kEnemyMeshKind = 25;
constexpr std::uint32_t kFormatProbeBytes = 2048;
constexpr std::int32_t kMaxFieldReduce = 4;
constexpr std::uint32_t kFieldMapLoadFlags = 0x110;

// Paths (and refused names) that failed once: logged then, not tried again. Hashed: effects
// ask for their textures on every spawn, and the paths share long folder prefixes.
std::unordered_set<std::u16string>& FailedPaths()
{
    static std::unordered_set<std::u16string> paths;
    return paths;
}

bool KnownMissing(const std::u16string& path) { return FailedPaths().count(path) != 0; }

// Effect texture names whose path failed: a spawn that asks for one again is refused before its
// path is formatted, which costs more than the rest of a spawn.
struct name_hash_t {
    using is_transparent = void;
    // is_transparent here and std::equal_to<> in the set let find take a string_view as it is, so
    // a refused name is looked up without building a std::u16string.
    std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};
std::unordered_set<std::u16string, name_hash_t, std::equal_to<>>& FailedTextureNames()
{
    static std::unordered_set<std::u16string, name_hash_t, std::equal_to<>> names;
    return names;
}

bool IsFullPath(std::u16string_view name)
{
    return (!name.empty() && (name[0] == u'\\' || name[0] == u'/')) || (name.size() > 1 && name[1] == u':');
}

// The loaders' texture divisor for the scope of one load.
class reduced_loads_t {
public:
    // saved_ takes the old divisor before the body overwrites it, and the destructor puts it back
    // on every way out, a failed load included.
    reduced_loads_t() : saved_(D3D_TextureSizeDivisor) { D3D_TextureSizeDivisor = TextureReduceFactor(); }
    ~reduced_loads_t() { D3D_TextureSizeDivisor = saved_; }
    reduced_loads_t(const reduced_loads_t&) = delete;
    reduced_loads_t& operator=(const reduced_loads_t&) = delete;

private:
    std::int32_t saved_;
};

bool LoadTexturePath(D3DTexture*& out, const std::u16string& path)
{
    out = nullptr;
    // An empty path fails here without being recorded or logged, which is why LoadEffectTexture
    // asks KnownMissing before it puts a name on record.
    if (path.empty() || KnownMissing(path)) return false;
    if (D3DTexture* shared = D3D_FindTexture(path.c_str(), 0, D3DFMT_UNKNOWN)) {
        shared->AddRef();
        out = shared;
        return true;
    }
    const D3DFORMAT format = ChooseTextureFormat(path);
    reduced_loads_t reduced;
    if (FAILED(D3D_LoadTexture(&out, path.c_str(), 0, 0, format, D3DPOOL_MANAGED)) || out == nullptr) {
        out = nullptr;
        FailedPaths().insert(path);
        DebugPrintfW(u"effect texture \"%s\" could not be loaded; the effect goes on without it", path.c_str());
        return false;
    }
    return true;
}

// The file of the same name beside a model whose definitions it holds.
std::u16string DefinitionPathOf(const std::u16string& modelPath)
{
    const std::size_t slash = modelPath.find_last_of(u"\\/");
    const std::size_t dot = modelPath.rfind(u'.');
    // A dot counts as an extension only after the last slash: "a\b.c\tree" has its dot at 3 and
    // its slash at 5, so it becomes "a\b.c\tree.txt", while "a\tree.x" becomes "a\tree.txt".
    const bool dotted = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
    return (dotted ? modelPath.substr(0, dot) : modelPath) + u".txt";
}

bool Any(D3DFORMAT format, std::initializer_list<D3DFORMAT> list)
{
    return std::find(list.begin(), list.end(), format) != list.end();
}

}  // namespace

bool LoadEffectTexture(D3DTexture*& out, std::u16string_view name)
{
    out = nullptr;
    if (FailedTextureNames().find(name) != FailedTextureNames().end()) return false;
    const std::u16string text(name);
    const std::u16string path = IsFullPath(name) ? text : CreateFileName(kEffectTextureKind, text.c_str());
    if (LoadTexturePath(out, path)) return true;
    if (KnownMissing(path)) FailedTextureNames().insert(text);
    return false;
}

bool LoadConfinedEffectTexture(D3DTexture*& out, std::u16string_view name)
{
    out = nullptr;
    if (name.empty() || !IsConfinedName(name) || IsFullPath(name)) {
        const std::u16string text(name);
        // The "?" keeps refused names apart from real paths in the shared set, since Windows file
        // names cannot hold that character. insert reports true only for a new entry, so a
        // repeated name is logged once.
        if (FailedPaths().insert(u"?" + text).second)
            DebugPrintfW(u"effect texture name \"%s\" leaves the effect folder: not loaded", text.c_str());
        return false;
    }
    const std::u16string text(name);
    return LoadTexturePath(out, CreateFileName(kEffectTextureKind, text.c_str()));
}

// Formats in no list, such as the compressed DXT ones, come back unchanged. An A8R8G8B8 image
// becomes A4R4G4B4 on an R5G6B5 display and stays as it is on an X8R8G8B8 one; P8 gives A1R5G5B5
// on the first and A8R8G8B8 on the second. With an unknown display just the two palette formats
// are converted.
D3DFORMAT MapTextureFormat(D3DFORMAT display, D3DFORMAT image)
{
    const bool wide = Any(display, {D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8});
    const bool narrow = Any(display, {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4});
    if (wide) {
        if (Any(image, {D3DFMT_A2B10G10R10, D3DFMT_A2R10G10B10, D3DFMT_A16B16G16R16, D3DFMT_A8P8, D3DFMT_P8}))
            return D3DFMT_A8R8G8B8;
    } else if (narrow) {
        if (Any(image, {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_X8B8G8R8})) return D3DFMT_R5G6B5;
        if (Any(image, {D3DFMT_A8R8G8B8, D3DFMT_A2B10G10R10, D3DFMT_A8B8G8R8, D3DFMT_A2R10G10B10, D3DFMT_A16B16G16R16,
                        D3DFMT_A8P8}))
            return D3DFMT_A4R4G4B4;
        if (image == D3DFMT_P8) return D3DFMT_A1R5G5B5;
    } else if (Any(image, {D3DFMT_A8P8, D3DFMT_P8})) {
        return D3DFMT_A8R8G8B8;
    }
    return image;
}

D3DFORMAT ChooseTextureFormatFromBytes(const std::uint8_t* data, std::uint32_t size, D3DFORMAT displayFormat)
{
    D3DXIMAGE_INFO info{};
    if (data == nullptr || FAILED(D3DXGetImageInfoFromFileInMemory(data, size, &info))) return D3DFMT_UNKNOWN;
    return MapTextureFormat(displayFormat, info.Format);
}

D3DFORMAT ChooseTextureFormat(std::u16string_view path)
{
    const D3DFORMAT display = d3dApplication != nullptr ? d3dApplication->presentParams.BackBufferFormat : D3DFMT_UNKNOWN;
    std::uint32_t size = 0;
    local_bytes_t head = LoadFile(path, &size, kFormatProbeBytes);
    if (head == nullptr) return D3DFMT_UNKNOWN;
    D3DXIMAGE_INFO info{};
    // A header that cannot be read from the first 2048 bytes leads to a second read with the limit
    // 0. That result may be null, which ChooseTextureFormatFromBytes turns into unknown.
    if (SUCCEEDED(D3DXGetImageInfoFromFileInMemory(head.get(), size, &info))) return MapTextureFormat(display, info.Format);
    local_bytes_t whole = LoadFile(path, &size, 0);
    return ChooseTextureFormatFromBytes(whole.get(), size, display);
}

std::int32_t TextureReduceFactor()
{
    std::int32_t exponent = 0;
    std::uint32_t bytes = 0;
    // A return of 0 is taken as no value, and a value of another size is refused too; both fall
    // back to exponent 0. The clamp bounds the shift: 3 gives 8, 9 gives 16 and -2 gives 1.
    if (ReadRegistryValue(u"main", u"FieldReduce", &exponent, sizeof exponent, &bytes) == 0 || bytes != sizeof exponent)
        exponent = 0;
    return 1 << std::clamp(exponent, 0, kMaxFieldReduce);
}

bool LoadEffectMesh(D3DObject*& out, std::u16string_view file, const char16_t* registerName)
{
    out = nullptr;
    if (registerName != nullptr) {
        // The register name alone decides a hit: file is not compared, so a second file asked for
        // under the same name yields the first mesh.
        if (D3DObject* shared = D3D_FindObject(registerName)) {
            shared->AddRef();
            out = shared;
            return true;
        }
    }
    const std::u16string name(file);
    std::u16string path = CreateFileName(kObjectMeshKind, name.c_str());
    // When the object mesh is absent the enemy path replaces it, so a failure is logged and
    // remembered under the enemy path.
    if (!FileExists(path)) path = CreateFileName(kEnemyMeshKind, name.c_str());
    if (path.empty() || KnownMissing(path)) return false;
    reduced_loads_t reduced;
    if (FAILED(D3D_LoadObject(&out, path.c_str(), 0)) || out == nullptr) {
        out = nullptr;
        FailedPaths().insert(path);
        DebugPrintfW(u"effect mesh \"%s\" could not be loaded; the effect goes on without it", path.c_str());
        return false;
    }
    // Named only after a good load, so that the next call with this name finds the mesh above.
    if (registerName != nullptr) out->SetName(registerName);
    return true;
}

CFieldMap* LoadEffectFieldMapPath(std::u16string_view name, std::int32_t kind, bool unshared)
{
    const std::u16string text(name);
    const std::u16string path = CreateFileName(kind, text.c_str());
    if (path.empty() || KnownMissing(path)) return nullptr;
    if (!unshared) {
        if (CFieldMap* shared = FindFieldMap(path.c_str())) {
            shared->AddRef();
            return shared;
        }
    }
    auto* map = new CFieldMap();
    CXFileExtend definitions;
    // A definition file that does not load is no failure: the model is then loaded with null
    // definitions.
    const bool defined = definitions.Load(DefinitionPathOf(path));
    if (map->LoadModel(path.c_str(), defined ? &definitions : nullptr, nullptr, nullptr, unshared, kFieldMapLoadFlags) ==
        nullptr) {
        map->Release();
        FailedPaths().insert(path);
        DebugPrintfW(u"effect field map \"%s\" could not be loaded; the effect goes on without it", path.c_str());
        return nullptr;
    }
    return map;
}

void ForgetMissingEffectFiles()
{
    // Both sets go together: a name left in FailedTextureNames would be refused before its path is
    // tried.
    FailedPaths().clear();
    FailedTextureNames().clear();
}

void ReleaseD3DObjectRef(D3DObject*& slot)
{
    if (slot != nullptr) slot->Release();
    slot = nullptr;
}

D3DTexture* EffectResources::Texture(std::u16string_view name)
{
    D3DTexture* texture = nullptr;
    if (!LoadEffectTexture(texture, name)) return nullptr;
    // The list owns the reference and the caller gets a borrowed pointer. A name asked for twice
    // is listed twice, one reference for each entry.
    textures.push_back(texture);
    return texture;
}

D3DTexture* EffectResources::Picture(std::u16string_view name, std::int32_t kind)
{
    D3DTexture* texture = nullptr;
    // FailedTextureNames is bypassed because its names belong to the effect texture kind; the same
    // name under another kind is another path.
    if (!LoadTexturePath(texture, CreateFileName(kind, std::u16string(name).c_str()))) return nullptr;
    textures.push_back(texture);
    return texture;
}

D3DObject* EffectResources::Mesh(std::u16string_view file, const char16_t* registerName)
{
    D3DObject* object = nullptr;
    if (!LoadEffectMesh(object, file, registerName)) return nullptr;
    objects.push_back(object);
    return object;
}

void EffectResources::ReleaseAll()
{
    for (D3DTexture* texture : textures) texture->Release();
    // Emptying the lists makes a second call, such as the destructor's after an early ReleaseAll,
    // do nothing.
    textures.clear();
    for (D3DObject* object : objects) object->Release();
    objects.clear();
}
