// The 3D layer's field maps and field models, served by the field renderer: a field map holds a
// CFieldMap drawn with DrawField, whose pass hook calls the layer's field pass; the models are
// CModel nodes. While the layer loads a field, releases of models wait, so a model loaded again
// shares the hierarchy still held by the old field.
#pragma once
#include <memory>
#include <string>

#include "framework/scene_links.h"
#include "platform/gfx/d3dx_math.h"

class CFieldMap;
class CModel;

namespace rothmel {

class field_map_link_t final : public field_map_t {
public:
    field_map_link_t();
    ~field_map_link_t() override;
    field_map_link_t(const field_map_link_t&) = delete;
    field_map_link_t& operator=(const field_map_link_t&) = delete;

    // The whole back buffer of that size.
    void draw(const SFieldSetting& setting, std::uint32_t width, std::uint32_t height) override;
    CFieldMap* map() const { return map_; }

private:
    CFieldMap* map_;
};

class field_model_link_t final : public field_model_t {
public:
    // Takes over one reference of the model.
    explicit field_model_link_t(CModel* model);
    ~field_model_link_t() override;
    field_model_link_t(const field_model_link_t&) = delete;
    field_model_link_t& operator=(const field_model_link_t&) = delete;

    // The layer lets go: the model's draw hook, which belongs to the layer's side, is cleared.
    void clear_owner_link() override;
    std::shared_ptr<void> object() const override;
    std::u16string object_name() const override;
    bool has_animation_controller() const override;
    HRESULT set_animation(std::uint32_t index) override;

    CModel* model() const { return model_; }

private:
    CModel* model_;
};

// A model file as a drawn and advanced CModel placed by the matrix (identity when null); null,
// with the loader's log line, when it cannot be loaded.
std::shared_ptr<field_model_link_t> LoadFieldModel(const std::u16string& path, const D3DXMATRIX* placement);

// Fills FieldLink() and the field renderer's shader tests.
void InstallFieldLink();

}  // namespace rothmel
