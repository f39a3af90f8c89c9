// The face player of a model: the definition's faces shown on the model material they name. Each
// face picture is "mesh\<folder>\<name>" (".png" when the name has none); the material's own
// texture shows when no face applies.
#pragma once
#include <memory>
#include <string>

#include "presentation/puppet/definition.h"
#include "presentation/puppet/face.h"

class D3DObject;

namespace rothmel::puppet {

// The path of a face picture in the model's folder.
std::u16string face_picture_path(const std::u16string& folder, const std::string& name);

// A face player over the model's containers that use the face material (the empty name when the
// definition names none). Without the material, or without a model, faces change nothing.
std::unique_ptr<face_t> make_model_face(const std::u16string& folder, const face_def_t& faces, D3DObject* model);

}  // namespace rothmel::puppet
