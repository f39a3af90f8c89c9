// The live characters in loading order, and the characters waiting two frames to be deleted after
// a scene reset.
#pragma once
#include <cstdint>
#include <vector>

namespace Rig2D::Facet::App {

class AppModel;
class Rig2DClock;

class AppRig2DManager {
public:
    struct ReleaseModel {
        AppModel* model = nullptr;
        std::int32_t framesLeft = 0;
    };

    // Created empty on first use; null after Destroy until the next Instance.
    static AppRig2DManager* Instance();
    static AppRig2DManager* Existing();
    // Deletes every character, waiting or not, and disposes of the framework.
    static void Destroy();

    void Append(AppModel* model) { models.push_back(model); }
    // Advances every ready character by the step of the clock, when the clock hands one out.
    void UpdateAllModels(Rig2DClock& clock, double delta);
    // Hands every character to the release list; drawing stops at once.
    void RetireAllModels();
    // Frees every character's offscreen frame and renderer, then the renderer's shared device
    // objects (before a device reset).
    void DropAllRenderers();
    // Counts the release list down; characters whose count ran out are deleted.
    void ProcessReleaseList();

    std::vector<AppModel*> models;
    std::vector<ReleaseModel> releaseList;

private:
    AppRig2DManager() = default;
    ~AppRig2DManager();
};

}  // namespace Rig2D::Facet::App
