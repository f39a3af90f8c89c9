// floor_t::build_scenery's modes: 0 chooses variants freely, 1 avoids repeating the last
// variant of a shape, 2 prefers the first variant.
//
// The field table "btField" and the scenery of a floor: a model for every cell chosen from its
// neighbourhood, passage pieces, a border of solid rock and water, placed into the battle's field
// scene. Random choices come from a local engine over the floor's seed words.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dungeon/floor.h"
#include "platform/gfx/d3dx_math.h"
#include "zentlib/data/table_records.h"

namespace rothmel::stratum {

// What scenery placement asks of the battle's field scene.
class field_scene_t {
public:
    virtual ~field_scene_t() = default;
    // Reads the field's environment settings; false when the file is missing or broken.
    virtual bool load_settings(const std::u16string& path) = 0;
    // Default settings with the floor's camera: angle and field of view in radians.
    virtual void use_default_settings(float angle, float distance, float field_of_view) = 0;
    virtual bool file_exists(const std::u16string& path) = 0;
    // Loads the model with its optional extension definitions and appends it to the scene's
    // objects at the placement; false when it cannot be created.
    virtual bool place_model(const std::u16string& path, const D3DXMATRIX& placement) = 0;
};

// The record of a field path (folder\name, case ignored); the record with the empty name for
// an empty or unknown path, or a longer one than a record name holds; zeros without that.
// The default record is looked up once and kept until forget_default_fieldinf.
fieldinf_t find_fieldinf(std::string_view path);
// Drops the kept default record; the game reset calls it when it marks the table for reloading.
void forget_default_fieldinf();

// The path re-joined as folder\name, or empty.
std::string make_path_string(std::string_view path);

}  // namespace rothmel::stratum
