/*
 * Builds a sprite or model object from a kind, loads it and appends it to the object list,
 * returning the same shared pointer the list holds.
 */
#include "presentation/field/field_character.h"

#include "graphics/field/field_map.h"
#include "graphics/field/model.h"
#include "presentation/field/field_model.h"
#include "presentation/field/field_sprite.h"

namespace senvaro {
namespace {

std::shared_ptr<CObject> made_of_kind(const SObjectInfo& info)
{
    if (info.kind == kSpriteObject)
        return std::make_shared<CSpriteObj>(info);
    if (info.kind == kModelObject)
        return std::make_shared<CModelObj>(info);
    return nullptr;
}

}  // namespace

std::shared_ptr<CObject> CreateFieldObject(std::int32_t kind, const char16_t* name)
{
    SObjectInfo info;
    InitObjectInfo(info, kind);
    std::shared_ptr<CObject> made = made_of_kind(info);
    // Loading comes before the append, so an object that fails never enters the list.
    if (!made || !made->Load(name))
        return nullptr;
    // Cleared because CModelObj::Update advances the model with its own scaled time.
    if (auto* model = dynamic_cast<CModelObj*>(made.get()))
        model->map()->model->flags &= static_cast<std::uint8_t>(~kModelFollowsClock);
    FieldObjectList().push_back(made);
    return made;
}

}  // namespace senvaro
