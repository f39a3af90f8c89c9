/*
 * Loads character textures through the engine's registry and hands them out as keyed records.
 * Acquiring asks the registry before loading from the path, then appends to three lists kept in
 * step. Dropping and lookup search the records for the key and use its position in the other
 * lists. Each entry holds one reference to the registry texture and one to the device texture.
 */
#include "rig2d/app/app_texture_manager.h"

#include "app/settings_values.h"
#include "rig2d/app/rig2d_context.h"

namespace Rig2D::Facet::App {

AppTextureManager::~AppTextureManager()
{
    DropAllTextures();
}

AppTextureManager::TextureInfo* AppTextureManager::AcquireTexture(const std::u16string& path, std::int32_t mipLevels)
{
    D3DTexture* texture = D3D_FindTexture(path.c_str(), 1, D3DFMT_UNKNOWN);
    if (texture) {
        // The entry made below needs a reference of its own, which DropAt gives back.
        texture->AddRef();
    } else {
        const std::int32_t kept = D3D_TextureMipLevels;
        // The mip count is a global setting, so it is changed for this load alone and then put
        // back.
        D3D_TextureMipLevels = mainSettings.MipMap ? mipLevels : 1;
        D3D_LoadTexture(&texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT);
        D3D_TextureMipLevels = kept;
    }
    IDirect3DTexture9* device = texture ? texture->Texture2D() : nullptr;
    if (!device) {
        TraceLineWide(u"Texture Load Error : %s", path.c_str());
        ReleaseTextureRef(texture);
        return nullptr;
    }
    auto record = std::make_unique<TextureInfo>();
    // Keys start at 1 and are not reused: after 1 and 2, dropping 2 still makes the next key 3, so
    // an old key cannot reach a newer texture.
    record->key = lastKey_ + 1;
    record->width = static_cast<std::int32_t>(texture->surfaceWidth);
    record->height = static_cast<std::int32_t>(texture->surfaceHeight);
    record->path = path;
    device->AddRef();
    textures_.push_back(device);
    registry_.push_back(texture);
    records_.push_back(std::move(record));
    lastKey_ = records_.back()->key;
    // The record sits behind a unique_ptr, so this pointer survives growth of the list and ends
    // with the texture's drop.
    return records_.back().get();
}

void AppTextureManager::DropAt(std::size_t position)
{
    textures_[position]->Release();
    ReleaseTextureRef(registry_[position]);
    textures_.erase(textures_.begin() + static_cast<std::ptrdiff_t>(position));
    registry_.erase(registry_.begin() + static_cast<std::ptrdiff_t>(position));
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(position));
}

void AppTextureManager::DropTexture(std::uint64_t key)
{
    for (std::size_t position = 0; position < records_.size(); ++position) {
        if (records_[position]->key == key) {
            DropAt(position);
            return;
        }
    }
}

void AppTextureManager::DropAllTextures()
{
    // Dropping from the back avoids moving the remaining entries.
    while (!records_.empty())
        DropAt(records_.size() - 1);
    textures_.shrink_to_fit();
    registry_.shrink_to_fit();
    records_.shrink_to_fit();
}

IDirect3DTexture9* AppTextureManager::TextureOf(std::uint64_t key) const
{
    for (std::size_t position = 0; position < records_.size(); ++position) {
        if (records_[position]->key == key)
            return textures_[position];
    }
    return nullptr;
}

}  // namespace Rig2D::Facet::App
