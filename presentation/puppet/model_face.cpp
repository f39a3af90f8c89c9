/*
 * Turns a definition's face entries into a table of textures and swaps them into the model's
 * material. make_model_face finds the mesh containers that use the material, keeps the texture
 * they started with, loads the pictures and hands all of it to a face_t with a callback. That
 * callback writes the chosen texture into the same texture slot of each container found. Raw
 * device objects are reference counted by hand here, so each AddRef needs its matching Release.
 */
#include "presentation/puppet/model_face.h"

#include <vector>

#include "base/file_names.h"
#include "base/string_cast.h"
#include "framework/texture.h"
#include "graphics/device/texture.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"
#include "presentation/puppet/puppet_file_kinds.h"

namespace rothmel::puppet {
namespace {

constexpr std::int32_t kFaceMipLevels = 3;

// A texture the model already holds, shared as a texture handle.
class held_texture_t final : public graphic::texture_t {
public:
    explicit held_texture_t(D3DTexture* held) : held_(held)
    {
        if (held_ != nullptr)
            held_->AddRef();
    }
    ~held_texture_t() override
    {
        if (held_ != nullptr)
            held_->Release();
    }
    void load() override
    {
        if (held_ == nullptr)
            return;
        // The shared pointer gets a reference of its own, apart from the one held_ keeps until the
        // destructor.
        held_->AddRef();
        texture = std::shared_ptr<D3DTexture>(held_, smart_ptr::releaser_t{});
        d3d_texture = held_->texture;
        if (d3d_texture != nullptr)
            d3d_texture->AddRef();
    }

private:
    D3DTexture* held_;
};

// The model's containers that show the face material, held while the face player lives.
class face_material_t {
public:
    face_material_t(D3DObject* model, const std::string& name)
    {
        if (model == nullptr)
            return;
        // The index starts at -1 and stays negative when no container has the material.
        // containers_ is then left empty and model_ null, so own_texture returns none and apply
        // does nothing.
        material_lookup_t lookup{name, -1, {}};
        model->ForEachMeshContainer(model->frameRoot, &D3DMesh_FindMaterialCallback, &lookup);
        if (lookup.index < 0)
            return;
        index_ = lookup.index;
        containers_ = std::move(lookup.containers);
        for (D3DMesh* container : containers_)
            container->AddRef();
        model_ = model;
        model_->AddRef();
    }
    ~face_material_t()
    {
        for (D3DMesh* container : containers_)
            container->Release();
        if (model_ != nullptr)
            model_->Release();
    }
    // A copy would release the same containers and model a second time.
    face_material_t(const face_material_t&) = delete;
    face_material_t& operator=(const face_material_t&) = delete;

    // The material's texture in the first container that has one.
    face_texture_t own_texture() const
    {
        for (D3DMesh* container : containers_)
            if (slot_of(container) != nullptr && *slot_of(container) != nullptr)
                return std::make_shared<held_texture_t>(*slot_of(container));
        return nullptr;
    }

    // Shows the face in each container that has the slot. A null face empties the slots, so the
    // caller passes the material's own texture to bring that back.
    void apply(const face_texture_t& face)
    {
        D3DTexture* shown = nullptr;
        if (face) {
            face->prepare();
            shown = static_cast<D3DTexture*>(face->texture.get());
        }
        for (D3DMesh* container : containers_) {
            D3DTexture** slot = slot_of(container);
            if (slot == nullptr)
                continue;
            // The new reference is taken before the old one is dropped: when the slot already
            // holds this texture, releasing first could destroy it. Each container's slot owns one
            // reference.
            if (shown != nullptr)
                shown->AddRef();
            if (*slot != nullptr)
                (*slot)->Release();
            *slot = shown;
        }
    }

private:
    D3DTexture** slot_of(D3DMesh* container) const
    {
        // One index serves all the containers, and a container with a shorter texture list has no
        // slot for it.
        const auto at = static_cast<std::size_t>(index_);
        return at < container->textures.size() ? &container->textures[at] : nullptr;
    }

    D3DObject* model_ = nullptr;
    std::int32_t index_ = -1;
    std::vector<D3DMesh*> containers_;
};

// Returns null when the picture is not in state 1 after prepare, so callers see a failed load as
// no picture.
face_texture_t load_picture(const std::u16string& folder, const std::string& name)
{
    auto picture = std::make_shared<graphic::file_texture_t>(
        basic_string_t<char16_t>(face_picture_path(folder, name).c_str()), kFaceMipLevels);
    picture->prepare();
    return picture->state == 1 ? picture : nullptr;
}

// Chooses the form of a table slot: one texture for a still, a frame list for an animation, and an
// empty slot for an entry that is neither or that yields no picture.
face_slot_t build_slot(const std::u16string& folder, const face_entry_t& entry, const face_texture_t& own)
{
    if (const auto* still = std::get_if<std::string>(&entry)) {
        face_texture_t picture = load_picture(folder, *still);
        return picture ? face_slot_t(std::move(picture)) : face_slot_t();
    }
    const auto* anime = std::get_if<face_anime_t>(&entry);
    if (anime == nullptr)
        return {};
    std::vector<face_texture_t> pictures;
    // A picture that fails to load still takes its place as a null, so positions in this list
    // match those in anime->pictures.
    for (const std::string& name : anime->pictures)
        pictures.push_back(load_picture(folder, name));
    std::vector<face_frame_t> frames = build_face_frames(*anime, pictures, own);
    if (frames.empty())
        return {};
    // An animation that comes down to one frame is stored as a still.
    if (frames.size() == 1)
        return frames.front().texture ? face_slot_t(frames.front().texture) : face_slot_t();
    return frames;
}

}  // namespace

std::u16string face_picture_path(const std::u16string& folder, const std::string& name)
{
    std::string file = name;
    const std::size_t leaf = file.find_last_of("\\/");
    // Only the part after the last separator is searched for a dot: "v1.2\smile" becomes
    // "v1.2\smile.png", while "smile.dds" stays as it is.
    if (file.find('.', leaf == std::string::npos ? 0 : leaf + 1) == std::string::npos)
        file += ".png";
    const std::u16string wide =
        string_cast_t<char16_t, char>::make<std::u16string>(file.c_str(), static_cast<std::int32_t>(file.size()));
    const std::u16string relative = folder.empty() ? wide : folder + u"\\" + wide;
    return std::u16string(CreateFileName(kMeshKind, relative.c_str()).c_str());
}

std::unique_ptr<face_t> make_model_face(const std::u16string& folder, const face_def_t& faces, D3DObject* model)
{
    auto material = std::make_shared<face_material_t>(model, faces.material);
    // Must be read before the first apply, which replaces the slot's content. The handle's own
    // reference keeps the texture alive while a face is shown in its place.
    face_texture_t own = material->own_texture();
    std::vector<face_slot_t> table;
    for (const face_entry_t& entry : faces.entries)
        table.push_back(build_slot(folder, entry, own));
    // The callback shares ownership of the material, so the containers and the model stay
    // referenced for as long as the callback exists.
    return std::make_unique<face_t>(std::move(table), std::move(own),
                                    [material](const face_texture_t& texture) { material->apply(texture); });
}

}  // namespace rothmel::puppet
