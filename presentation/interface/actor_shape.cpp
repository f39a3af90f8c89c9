#include "presentation/interface/actor_shape.h"

#include <cstdio>
#include <cstring>

#include "base/file_names.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "graphics/model/d3d_object.h"
#include "presentation/interface/actor_table.h"

namespace rothmel::Interface {

namespace {

constexpr std::int32_t kMeshKind = 20;

template <class T>
T field(const T& value)
{
    T copy;
    std::memcpy(&copy, &value, sizeof copy);
    return copy;
}

std::string narrow(const std::u16string& wide)
{
    return std::string(wide.begin(), wide.end());
}

}  // namespace

part_maker_t& shape_part_maker()
{
    static part_maker_t maker;
    return maker;
}

std::string shape_name(const actorinf_t& record)
{
    const std::int32_t kind = field(record.shape_kind);
    const std::int32_t number = field(record.sprite_number);
    if (kind == 'M') {
        const std::optional<std::u16string> path = model_path(record);
        return path ? narrow(*path) : std::string();
    }
    if (kind == 'S' && number == -1)
        return "BATTLE\\ITEM";
    char name[32];
    std::snprintf(name, sizeof name, "UNIT\\CH%03d", number);
    return name;
}

D3DObject* load_record_model(const actorinf_t& record)
{
    const std::optional<std::u16string> path = model_path(record);
    if (!path)
        return nullptr;
    D3DObject* model = nullptr;
    if (FAILED(D3D_LoadObject(&model, CreateFileName(kMeshKind, path->c_str()).c_str(), 0)))
        return nullptr;
    return model;
}

actor_body_t make_actor_shape(core::core_t& core, core::has_3d_t* layer, const actorinf_t& record, float size,
                         float alpha, bool fast_turn)
{
    actor_body_t shape;
    const float scale = size * field(record.scale);
    const std::int32_t kind = field(record.shape_kind);
    if (kind == 'E') {
        shape.puppet = puppet::puppet_t::make_effect(core, layer, field(record.sprite_number), scale, false);
    } else {
        const std::string name = shape_name(record);
        if (name.empty())
            return shape;
        if (const part_maker_t& maker = shape_part_maker()) {
            shape.puppet = puppet::puppet_t::adopt(
                core, layer, std::make_shared<puppet::implement_t>(kind, puppet::name_t(name.c_str()), scale, maker(record)));
        } else {
            shape.puppet = puppet::puppet_t::make(core, layer, kind, puppet::name_t(name.c_str()), scale, fast_turn);
        }
    }
    if (shape.puppet && alpha != 1.0f)
        shape.alpha = shape.puppet->add_alpha_source(alpha);
    return shape;
}

}  // namespace rothmel::Interface
