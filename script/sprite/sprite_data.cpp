/*
 * Loads sprite files with their textures and sounds, and shares the results by name through a
 * reference-counted cache. AcquireSpriteData looks in the cache first and otherwise has
 * LoadSpriteFile parse the file, with a callback that creates its sounds, and then load its
 * textures. A reference that was acquired or retained must be given back with ReleaseSpriteData;
 * the last release removes the cache entry and frees textures and sounds.
 */
#include "script/sprite/sprite_data.h"

#include <map>
#include <mutex>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "base/string_cast.h"
#include "graphics/device/texture.h"
#include "sound/sound_device.h"

namespace sprite {
namespace {

constexpr std::int32_t kSoundKind = 8;
constexpr std::uint32_t kSoundBufferFlags = 0x88;

// Maps upper-case names to shared data. The map holds no reference of its own, so an entry lasts
// only as long as its users.
std::map<std::u16string, SpriteData*>& Cache()
{
    static std::map<std::u16string, SpriteData*> cache;
    return cache;
}

// Changes only a to z, so names that differ in the case of other letters, such as accented ones,
// get separate cache entries.
std::u16string UpperWide(std::u16string_view text)
{
    std::u16string upper(text);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return upper;
}

void LogFailure(std::u16string_view path, const std::string& reason)
{
    const std::string narrowPath = rothmel::string_cast<char8_t, std::string>(std::u16string(path));
    DebugPrintf("%s: error: %s", narrowPath.c_str(), reason.c_str());
}

// The folder part of a path, separator included.
std::u16string FolderOf(std::u16string_view path)
{
    const std::size_t cut = path.find_last_of(u"\\/");
    return std::u16string(cut == std::u16string_view::npos ? std::u16string_view{} : path.substr(0, cut + 1));
}

bool LoadSound(SpriteData& data, std::string_view name)
{
    if (directSound == nullptr)
        return false;
    const std::u16string wideName = rothmel::string_cast<char16_t, std::u16string>(std::string(name));
    const std::u16string path = CreateFileName(kSoundKind, wideName.c_str());
    if (path.empty())
        return false;
    DSSound* sound = nullptr;
    if (FAILED(directSound->CreateWaveBuffer(path, kSoundBufferFlags, 0, 1.0, sound)) || sound == nullptr)
        return false;
    // Added only on success, so a sound's slot is its place among those that loaded. The
    // SpriteData destructor destroys it.
    data.sounds.push_back(sound);
    return true;
}

bool LoadTextures(std::u16string_view path, SpriteData& data, std::uint32_t mipLevels, std::string& reason)
{
    const std::uint32_t levels = mainSettings.MipMap != 0 ? mipLevels : 1;
    const std::u16string folder = FolderOf(path);
    const auto& textures = data.contents.textures;
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const std::u16string texturePath = folder + rothmel::string_cast<char16_t, std::u16string>(textures[i].name);
        // Slot i belongs to entry i of contents.textures. If a later texture fails, those already
        // loaded stay in data for its destructor to release.
        const HRESULT result = D3D_LoadTexture(&data.textures[i], texturePath.c_str(), 0, 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, levels);
        if (FAILED(result)) {
            reason = "texture \"" + textures[i].name + "\" did not load (" + HResultToName(result) + ")";
            return false;
        }
    }
    return true;
}

} // namespace

SpriteData::~SpriteData()
{
    for (D3DTexture*& texture : textures) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
    for (DSSound* sound : sounds)
        sound->Destroy();
}

bool LoadSpriteFile(std::u16string_view path, SpriteData& data, std::uint32_t mipLevels)
{
    std::uint32_t size = 0;
    local_bytes_t bytes = LoadFile(path, &size);
    if (!bytes) {
        LogFailure(path, "cannot read the file");
        return false;
    }
    std::string reason;
    const SoundLoader sounds = [&data](std::string_view name) { return LoadSound(data, name); };
    // Parsing must come first, because LoadTextures takes its file names from the parsed contents.
    // After a failure data may be partly filled, and the caller has to discard it.
    if (!ReadSpriteFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.get()), size), sounds, data.contents,
                        reason) ||
        !LoadTextures(path, data, mipLevels, reason)) {
        LogFailure(path, reason);
        return false;
    }
    for (const std::string& warning : data.contents.warnings)
        LogFailure(path, warning);
    return true;
}

SpriteData* FindCachedSpriteData(std::u16string_view name)
{
    const auto found = Cache().find(UpperWide(name));
    return found == Cache().end() ? nullptr : found->second;
}

SpriteData* AcquireSpriteData(std::u16string_view name, std::uint32_t mipLevels)
{
    const std::u16string key = UpperWide(name);
    // A cached hit ignores mipLevels: the textures keep the levels of the first load.
    if (SpriteData* cached = FindCachedSpriteData(key)) {
        ++cached->refs;
        return cached;
    }
    auto* data = new SpriteData;
    const std::u16string path = CreateFileName(kSpriteKind, std::u16string(name).c_str());
    if (path.empty() || !LoadSpriteFile(path, *data, mipLevels)) {
        delete data;
        return nullptr;
    }
    // Stored only after a full load, so a failed name leaves no entry and the next call tries
    // again. The key lets ReleaseSpriteData find the entry.
    data->key = key;
    Cache().emplace(key, data);
    return data;
}

void RetainSpriteData(SpriteData* data)
{
    if (data != nullptr)
        ++data->refs;
}

void ReleaseSpriteData(SpriteData* data)
{
    if (data == nullptr || --data->refs > 0)
        return;
    // Data with an empty key never entered the cache through AcquireSpriteData, so there is
    // nothing to erase.
    if (!data->key.empty())
        Cache().erase(data->key);
    delete data;
}

} // namespace sprite
