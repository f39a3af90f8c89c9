// The floor's scenery in the battle's 3D layer: the dungeon's scenery builder places a model for
// every cell into the layer's field, whose settings (camera, lights, fog) come from the field's
// environment file.
#pragma once
#include <cstdint>
#include <string>

#include "dungeon/scenery.h"
#include "framework/layer3d.h"

namespace rothmel::battle {

// The scenery builder's view of the layer's field while the layer loads it.
class layer_field_scene_t final : public stratum::field_scene_t {
public:
    explicit layer_field_scene_t(const core::has_3d_t::loader_record_t& record) : record_(record) {}

    bool load_settings(const std::u16string& path) override;
    void use_default_settings(float angle, float distance, float field_of_view) override;
    bool file_exists(const std::u16string& path) override;
    // The model's materials take the definitions of the file beside it ("name.txt"), when there
    // is one.
    bool place_model(const std::u16string& path, const D3DXMATRIX& placement) override;

private:
    const core::has_3d_t::loader_record_t& record_;
};

// Loads the floor's field into the layer: its scenery by the field path and the floor's seeds,
// and the field's drawing mode (5 for fields flagged so, else 1). False when a model or the
// settings could not be had (the rest of the floor is still placed).
bool load_floor_field(core::has_3d_t& layer, stratum::floor_t& floor, const stratum::seed_words_t& seeds,
                      std::int32_t mode, const std::string& field_name);

}  // namespace rothmel::battle
