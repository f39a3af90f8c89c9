// The character textures: loaded through the engine's texture registry, shared by path, and
// handed out as numbered records whose keys keep counting for the whole run.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/device/texture.h"

namespace Rig2D::Facet::App {

class AppTextureManager {
public:
    struct TextureInfo {
        std::uint64_t key = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::u16string path;
    };

    virtual ~AppTextureManager();

    // The record of the texture at the path, loaded with the mip levels when mip-mapping is on;
    // null (logged "Texture Load Error : path") when it cannot be loaded.
    TextureInfo* AcquireTexture(const std::u16string& path, std::int32_t mipLevels);
    // Releases the texture of the key; an unknown key does nothing.
    void DropTexture(std::uint64_t key);
    // Releases every texture (before a device reset and at shutdown).
    void DropAllTextures();
    // The device texture of a record, or null.
    IDirect3DTexture9* TextureOf(std::uint64_t key) const;
    std::size_t Count() const { return records_.size(); }

private:
    void DropAt(std::size_t position);

    // The three lists keep one entry per texture at the same positions.
    std::vector<IDirect3DTexture9*> textures_;
    std::vector<std::unique_ptr<TextureInfo>> records_;
    std::vector<D3DTexture*> registry_;
    std::uint64_t lastKey_ = 0;
};

}  // namespace Rig2D::Facet::App
