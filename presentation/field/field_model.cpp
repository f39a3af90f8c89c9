/*
 * Loads a .x model into a field map and drives it from the object's state. SetMotion records the
 * request and the play mode, then calls Update, which starts the animation if the requested name
 * differs from the applied one. Update goes on to set the matrix and opacity and to advance the
 * model by scaled time. Nothing is played or placed until Load has succeeded.
 */
#include "presentation/field/field_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/file_names.h"
#include "graphics/field/field_map.h"
#include "graphics/field/model.h"
#include "graphics/field/xfile_extend.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"
#include "presentation/field/field_file_kinds.h"
#include "presentation/field/field_timeline.h"
#include "presentation/field/texture_quality.h"

namespace senvaro {
namespace {

constexpr std::uint32_t kModelLoadFlags = 0x110;
constexpr double kMotionBlend = 0.2;
constexpr std::uint32_t kPlayModeBits = 0xFu << kObjectPlayModeShift;
constexpr std::uint32_t kPlayOnce = 1u << kObjectPlayModeShift;

void ignore_event(D3DObject*, const char*, const void*, std::uint32_t) {}

}  // namespace

std::u16string ReplaceExtension(const std::u16string& path, const char16_t* tail)
{
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::size_t dot = path.rfind(u'.');
    // A dot counts only after the last separator: "v1.2/hero" has none in its file name, so the
    // tail is appended, while "hero.x" loses its ".x" first.
    const bool dotted = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
    return (dotted ? path.substr(0, dot) : path) + tail;
}

std::u16string ModelDefinitionPath(const std::u16string& model) { return ReplaceExtension(model, u".txt"); }

bool CModelObj::Load(const char16_t* name)
{
    // Dropping the old map first means a failed load leaves the object empty, which the other
    // methods test for through map_.
    Unload();
    const std::u16string path(CreateFileName(kMeshKind, name).c_str());
    if (path.empty())
        return false;
    auto* map = new CFieldMap();
    CXFileExtend definitions;
    const bool defined = definitions.Load(ModelDefinitionPath(path));
    const scoped_texture_quality_t quality(texture_quality_t::effect);
    if (map->LoadModel(path.c_str(), defined ? &definitions : nullptr, nullptr, nullptr, true, kModelLoadFlags) ==
        nullptr) {
        map->Release();
        return false;
    }
    // From here the map is given back through Release, not delete, when the last holder lets go.
    map_ = std::shared_ptr<CFieldMap>(map, [](CFieldMap* held) { held->Release(); });
    map_->model->flags &= static_cast<std::uint8_t>(~kModelAdvanced);
    return true;
}

// The start time travels as a negative dt: Update(-0.5) clamps its scaled time to 0, so no
// timeline runs, and advances a newly applied motion by 0.5. Repeating the applied name does not
// restart it unless ClearMotion came first.
void CModelObj::SetMotion(const char* name, bool loop, double start)
{
    requested_ = name != nullptr ? name : "";
    if (map_ && map_->model->object != nullptr) {
        D3DObject& object = *map_->model->object;
        object.flags = (object.flags & ~kPlayModeBits) | (loop ? 0u : kPlayOnce);
    }
    Update(-start);
}

double CModelObj::GetMotionLength(const char* name) const
{
    if (!map_ || map_->model->object == nullptr)
        return 0.0;
    D3DObject& object = *map_->model->object;
    const std::int32_t index = name != nullptr ? object.FindAnimation(name) : -1;
    return index < 0 ? 0.0 : std::max(0.0, object.GetAnimationPeriod(index));
}

bool CModelObj::HasMotion(const char* name) const
{
    return map_ && map_->model->object != nullptr && name != nullptr && map_->model->object->FindAnimation(name) >= 0;
}

void CModelObj::place()
{
    D3DXMATRIX size, turn;
    D3DXMatrixScaling(&size, info.base_scale * scale[0], info.base_scale * scale[1], info.base_scale * scale[2]);
    D3DXQUATERNION facing;
    D3DXQuaternionRotationYawPitchRoll(&facing, rotation[1] + std::numbers::pi_v<float>, rotation[0], rotation[2]);
    const D3DXVECTOR3 centre(pivot[0], pivot[1], pivot[2]);
    const D3DXVECTOR3 at(position[0] + offset[0], position[1] + offset[1] + info.height_offset, position[2] + offset[2]);
    // Scaling acts first, then the turn about the pivot, then the move, so the pivot is measured
    // on the scaled model.
    D3DXMatrixAffineTransformation(&turn, 1.0f, &centre, &facing, &at);
    map_->model->SetMatrix(size * turn);
}

void CModelObj::Update(double dt)
{
    if ((flags & kObjectUpdated) == 0 || !map_ || map_->model->object == nullptr)
        return;
    CModel& model = *map_->model;
    D3DObject& object = *model.object;
    const double scaled = time_scale * std::max(dt, 0.0);
    const double start_at = std::fabs(dt);
    if (scaled > 0.0)
        RunObjectTimeline(shared_from_this(), scaled);
    if (object.animController != nullptr && !requested_.empty() && applied_ != requested_) {
        // With nothing applied yet, or after ClearMotion, the motion starts without a blend;
        // otherwise it blends over 0.2.
        object.SetAnimation(object.FindAnimation(requested_.c_str()), applied_.empty() ? 0.0 : kMotionBlend);
        if (start_at > 0.0)
            model.Advance(map_.get(), start_at);
        applied_ = requested_;
    }
    object.eventCallback = &ignore_event;
    place();
    alpha_request_t fade{static_cast<std::int32_t>(ColourByte(colour[3])), false, S_OK};
    object.ForEachMeshContainer(object.frameRoot, &D3DMesh_AlphaCallback, &fade);
    model.Advance(map_.get(), scaled);
}

}  // namespace senvaro
