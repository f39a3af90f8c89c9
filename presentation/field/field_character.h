// Making the characters of a field: a sprite or a model object, loaded and put in the object list.
#pragma once
#include <cstdint>
#include <memory>

#include "presentation/field/field_object.h"

namespace senvaro {

// A loaded character of the kind (kSpriteObject or kModelObject) appended to the object list;
// none for another kind or a name that does not load.
std::shared_ptr<CObject> CreateFieldObject(std::int32_t kind, const char16_t* name);

}  // namespace senvaro
