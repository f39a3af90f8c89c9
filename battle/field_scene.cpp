/*
 * Puts a floor's scenery into the 3D layer. load_floor_field has the layer open a loader record,
 * wraps it in a layer_field_scene_t and lets the floor's scenery builder drive that adapter. What
 * the builder asks for lands in the record: settings in its camera, models in its list. The
 * adapter holds the record by reference, so it lives no longer than the loading callback.
 */
#include "battle/field_scene.h"

#include <memory>

#include "base/localized_path.h"
#include "framework/field_link.h"
#include "framework/field_setting.h"
#include "framework/shared_records.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/model.h"
#include "graphics/field/xfile_extend.h"

namespace rothmel::battle {

namespace {

// Fields whose flag word has bit 0 draw their opaque scene in pass 5, the others in pass 1.
constexpr std::int32_t kPlainOpaquePass = 1;
constexpr std::int32_t kFlaggedOpaquePass = 5;

// "folder\name.x" -> "folder\name.txt".
std::u16string definitions_path(const std::u16string& model_path)
{
    // A dot counts as an extension only after the last slash: "maps.v2\rock" has its dot in the
    // folder, so it becomes "maps.v2\rock.txt" rather than "maps.txt".
    const std::size_t dot = model_path.find_last_of(u'.');
    const std::size_t slash = model_path.find_last_of(u"\\/");
    const bool has_extension = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
    return (has_extension ? model_path.substr(0, dot) : model_path) + u".txt";
}

}  // namespace

bool layer_field_scene_t::load_settings(const std::u16string& path)
{
    return file_exists(path) && record_.camera->field_setting.Load(path.c_str());
}

void layer_field_scene_t::use_default_settings(float angle, float distance, float field_of_view)
{
    // The default perspective is copied first, so the new field of view stays out of the shared
    // default.
    SFieldSetting& setting = record_.camera->field_setting;
    _FLDPERS perspective = *defaultPerspective();
    perspective.fov = field_of_view;
    SetFieldPerspective(setting, perspective);
    SetFieldCamera(setting, graphic::raw_camera_t{0.0f, 0.0f, 0.0f, 0.0f, angle, distance});
}

bool layer_field_scene_t::file_exists(const std::u16string& path) { return FileExists(path) != 0; }

bool layer_field_scene_t::place_model(const std::u16string& path, const D3DXMATRIX& placement)
{
    CXFileExtend definitions;
    SFieldLoadContext load;
    // Definitions are optional: when the file is absent or does not load, the model is still
    // loaded without them. The load context holds just a pointer, so both locals must outlive the
    // Load call.
    const std::u16string defined_in = definitions_path(path);
    if (file_exists(defined_in) && definitions.Load(defined_in))
        load.definitions = &definitions;
    auto* model = new CModel();
    if (FAILED(model->Load(path.c_str(), &load, nullptr, false, 0))) {
        model->Release();
        return false;
    }
    model->SetMatrix(placement);
    record_.models.push_back(std::make_shared<field_model_link_t>(model));
    return true;
}

bool load_floor_field(core::has_3d_t& layer, stratum::floor_t& floor, const stratum::seed_words_t& seeds,
                      std::int32_t mode, const std::string& field_name)
{
    const bool placed = layer.load_field_map([&](const core::has_3d_t::loader_record_t& record) {
        layer_field_scene_t scene(record);
        return floor.build_scenery(scene, seeds, mode, field_name);
    });
    // Set even when the build reported a failure, since whatever was placed still has to be drawn.
    layer.impl->opaque_pass = (floor.field().flags & 0x01u) != 0 ? kFlaggedOpaquePass : kPlainOpaquePass;
    return placed;
}

}  // namespace rothmel::battle
