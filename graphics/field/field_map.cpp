#include "graphics/field/field_map.h"

#include <algorithm>
#include <stdexcept>

#include "graphics/field/model.h"
#include "graphics/model/d3d_object.h"

namespace {

constexpr std::size_t kFieldMapLimit = 0x15555555;

std::vector<CFieldMap*>& Maps()
{
    static std::vector<CFieldMap*> maps;
    return maps;
}

} // namespace

SFieldRenderState& FieldRenderState()
{
    static SFieldRenderState state;
    return state;
}

const std::vector<CFieldMap*>& FieldMapList() { return Maps(); }

CFieldMap* CurrentFieldMap() { return Maps().empty() ? nullptr : Maps().front(); }

CFieldMap::CFieldMap()
{
    auto& maps = Maps();
    if (maps.size() >= kFieldMapLimit) {
        throw std::length_error("list too long");
    }
    if (maps.empty()) {
        FieldRenderState() = SFieldRenderState{};
    }
    maps.push_back(this);
}

CFieldMap::~CFieldMap()
{
    if (model != nullptr) {
        model->Release();
        model = nullptr;
    }
    auto& maps = Maps();
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
}

std::int32_t CFieldMap::Release()
{
    const std::int32_t left = --refCount;
    if (left == 0) {
        delete this;
    }
    return left;
}

CFieldMap* FindFieldMap(const char16_t* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    const std::u16string wanted = D3DObjectNameKey(path);
    for (CFieldMap* map : Maps()) {
        const D3DObject* object = map->model != nullptr ? map->model->object : nullptr;
        if (object != nullptr && object->path && D3DObjectNameKey(object->path->c_str()) == wanted) {
            return map;
        }
    }
    return nullptr;
}
