/*
 * Joins the character model to the engine's scene. CR2DModel turns scene calls and scene fields
 * into calls and fields of AppModel. A table of functions lets the engine load, copy, update and
 * finish models without knowing their type. InstallRig2DLink fills that table and ClearRig2DLink
 * empties it.
 */
#include "rig2d/app/cr2d_model.h"

#include <algorithm>
#include <string>

#include "base/string_cast.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/app/rig2d_view.h"
#include "rig2d/framework/facet_renderer_d3d9.h"

namespace Rig2D::Facet::App {

namespace {

rothmel::scene_model_t* LoadModel(const std::u16string& file, std::int32_t mode)
{
    auto* model = new CR2DModel();
    if (model->Load(file, mode))
        return model;
    delete model;
    return nullptr;
}

// Gives null for a source of another type or a failed duplication; the half-made copy is deleted
// first.
rothmel::scene_model_t* CopyModel(rothmel::scene_model_t* source, std::int32_t)
{
    auto* original = dynamic_cast<CR2DModel*>(source);
    if (!original)
        return nullptr;
    auto* copy = new CR2DModel();
    if (original->DuplicateInto(*copy))
        return copy;
    delete copy;
    return nullptr;
}

}  // namespace

void CR2DModel::start_motion(std::u16string_view group, std::int32_t option)
{
    const std::string name = rothmel::string_cast<char, std::string>(std::u16string(group));
    SelectMotionGroup(name.c_str(), option);
}

// Copies the scene's values into AppModel right before drawing, so a change made in the scene
// shows in the next draw. Shake is added to the position here and does not alter the scene's own
// position.
void CR2DModel::draw()
{
    pivotX = pivot.x;
    pivotY = pivot.y;
    positionX = position.x + shake.x;
    positionY = position.y + shake.y;
    scaleX = scale.x;
    scaleY = scale.y;
    // Both bases have a member called rotation, so each side must be named.
    AppModel::rotation = scene_model_t::rotation;
    layerAlpha = opacity;
    DrawCharacter();
}

void CR2DModel::set_look_point(D3DXVECTOR2 point)
{
    lookPoint_ = point;
    SetLookTarget(point.x, point.y);
}

// Takes the point relative to the viewport's corner, transforms it by deviceToScreen and clamps
// it. With a horizontal factor of 0.002, a shift of -1 and no skew, 750 pixels give 0.5 and 1500
// give 2, clamped to 1.
D3DXVECTOR2 CR2DModel::view_point(float x, float y) const
{
    Rig2DContext* context = Rig2DContext::Existing();
    if (!context || !context->view)
        return {0.0f, 0.0f};
    const Rig2DView& view = *context->view;
    const float* m = view.deviceToScreen.Values();
    const float dx = x - static_cast<float>(view.Screen().viewport.left);
    const float dy = y - static_cast<float>(view.Screen().viewport.top);
    return {std::clamp(dx * m[0] + dy * m[4] + m[12], -1.0f, 1.0f),
            std::clamp(dx * m[1] + dy * m[5] + m[13], -1.0f, 1.0f)};
}

void CR2DModel::set_expression(std::string_view name)
{
    ApplyExpression(std::string(name).c_str());
}

bool CR2DModel::hit_area_contains(std::string_view area, float x, float y)
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    // Right and bottom edges are excluded, so a point on the border of two touching areas belongs
    // to one of them.
    return HitAreaScreenRect(std::string(area).c_str(), left, top, right, bottom) && x >= left && x < right &&
           y >= top && y < bottom;
}

void CR2DModel::start_random_motion(std::string_view group)
{
    // Priority 2 ranks above the 1 that AdvanceMotions uses for its own starts and below the
    // forced 3.
    PlayRandomMotion(std::string(group).c_str(), 2);
}

// The functions keep a reference to the clock, so it must live until ClearRig2DLink has run.
void InstallRig2DLink(Rig2DClock& clock)
{
    rothmel::rig2d_link_t& link = rothmel::Rig2DLink();
    link.running = [] { return Rig2DContext::Existing() != nullptr; };
    link.load_model = LoadModel;
    link.copy_model = CopyModel;
    link.update_models = [&clock](double seconds) {
        if (AppRig2DManager* manager = AppRig2DManager::Existing())
            manager->UpdateAllModels(clock, seconds);
    };
    link.update_speed = [&clock] { return clock.scale; };
    link.catch_up = [&clock] {
        AppRig2DManager* manager = AppRig2DManager::Existing();
        if (!manager)
            return;
        const double scale = clock.scale;
        // The short step runs at normal speed, whatever speed is set, and the set scale returns
        // afterwards.
        clock.scale = 1.0;
        manager->UpdateAllModels(clock, Rig2DClock::kShortestStep);
        clock.scale = scale;
    };
    link.end_frame = [] {
        Framework::FacetRenderer_D3D9::FinishFrame(D3D_Device());
        // Models are released after the renderer has finished its frame, not while it is still
        // drawing.
        if (AppRig2DManager* manager = AppRig2DManager::Existing())
            manager->ProcessReleaseList();
    };
}

void ClearRig2DLink()
{
    rothmel::Rig2DLink() = rothmel::rig2d_link_t{};
}

}  // namespace Rig2D::Facet::App
