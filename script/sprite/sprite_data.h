// Loaded sprite files, shared by every sprite made from the same name: the file's contents with
// its textures and sound buffers, reference-counted and kept in a cache under the upper-cased
// name. A file that fails to load logs one line (path, reason) and leaves nothing cached.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/sprite/sprite_file.h"

struct D3DTexture;
class DSSound;

namespace sprite {

// The file kind of sprite files.
inline constexpr std::int32_t kSpriteKind = 5;

struct SpriteData {
    std::u16string key;  // the cache key, or empty for data made outside the cache
    std::int32_t refs = 1;
    SpriteFileContents contents;
    std::array<D3DTexture*, kMaxTextures> textures{};
    std::vector<DSSound*> sounds;  // by slot

    SpriteData() = default;
    SpriteData(const SpriteData&) = delete;
    SpriteData& operator=(const SpriteData&) = delete;
    ~SpriteData();
};

// The data of a sprite name ("sprite\<name>.spr"), loaded when not cached, with one more
// reference; null when the file cannot be loaded.
SpriteData* AcquireSpriteData(std::u16string_view name, std::uint32_t mipLevels);
// Adds a reference.
void RetainSpriteData(SpriteData* data);
// Drops a reference; the last one releases the textures and sounds and leaves the cache.
void ReleaseSpriteData(SpriteData* data);
// The cached data of a name, without a new reference; null when none.
SpriteData* FindCachedSpriteData(std::u16string_view name);

// Loads the file at path into data: contents, textures from the file's folder, sounds.
// False (logged once with the path and the reason) on failure.
bool LoadSpriteFile(std::u16string_view path, SpriteData& data, std::uint32_t mipLevels);

} // namespace sprite
