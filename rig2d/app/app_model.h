// One Rig2D character of the scenes: its settings file, model, expressions by name and slot,
// physics, pose, user data and the motions of the groups played so far.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/local_buffer.h"
#include "rig2d/app/model_animators.h"
#include "rig2d/app/model_setting_json.h"
#include "rig2d/framework/facet_offscreen_frame.h"
#include "rig2d/framework/facet_user_model.h"

namespace Rig2D::Facet::App {

class AppModel : public Framework::FacetUserModel {
public:
    AppModel();
    ~AppModel() override;

    // Loads the settings file at the path and everything it names; on success the character
    // joins the manager's list. Texture mip levels are kept for the textures.
    bool Load(const std::u16string& path, std::int32_t textureMipLevels);
    // Loads the target from this character's settings and gives it this character's look,
    // placement, group and expressions; false when the target cannot be loaded.
    bool DuplicateInto(AppModel& target);
    bool LoadAssets(const std::u16string& folder, const std::u16string& file);
    void SetupModel(Framework::ModelSettingJsonEx* settings);
    // Loads the motions of the group not loaded yet; the group's motion count.
    std::int32_t LoadMotionGroup(const char* group);
    // Loads the settings' textures through the layer's texture store; false without a running layer.
    bool BindModelTextures();
    void FreeMotions();
    void FreeExpressions();

    Framework::ModelSettingJsonEx* Settings() const { return settings_.get(); }
    const std::u16string& SettingsFolder() const { return settingsFolder_; }
    // The motion loaded under "group_index", or null.
    Framework::AFacetMotion* MotionNamed(const char* name);
    Framework::AFacetMotion* ExpressionNamed(const char* name);
    std::int32_t ExpressionSlotOf(const char* name);
    const Framework::fctVector<Framework::FacetId*>& BlinkParameterIds() const { return blinkParameterIds_; }
    const std::vector<std::uint64_t>& TextureKeys() const { return textureKeys_; }

    // Makes the group the one played (any mode but 1) or queues it to play once before the
    // played group resumes (mode 1); starts its first motion, or a random one in mode 3.
    Framework::MotionHandle SelectMotionGroup(const char* group, std::int32_t mode);
    // -1 when the motion cannot start (priority refused, file unreadable), 0 for an empty group.
    Framework::MotionHandle PlayMotion(const char* group, std::int32_t index, std::int32_t priority);
    Framework::MotionHandle PlayRandomMotion(const char* group, std::int32_t priority);
    void ApplyExpression(const char* name);
    void ApplyExpressionToSlot(const char* name, std::int32_t slot);
    // The Memo of the group's first motion; an empty group asks for the group playing.
    const char* MotionMemo(const char* group);
    // One animation step of the given length (scaled by speed).
    void UpdateFrame(double deltaSeconds);
    void OnMotionEvent(const Framework::fctString& event) override;

    // Draws the character through the layer's view when it is ready, not busy and not transparent.
    void DrawCharacter();
    // The placement's matrix followed by pivot, scale, rotation and position.
    void PlacementMatrix(float* matrix);
    // The named hit area's rectangle in device pixels; false while fading or for an unknown name.
    bool HitAreaScreenRect(const char* name, float& left, float& top, float& right, float& bottom);
    virtual bool HitAreaContains(const char* name, float x, float y);

    EyeBlinkEx* BlinkAnimator() const { return blinkAnimator_.get(); }
    BreathEx* BreathAnimator() const { return breathAnimator_.get(); }
    const Framework::fctVector<Framework::FacetId*>& LipParameterIds() const { return lipParameterIds_; }
    bool MouthSync() const { return mouthSync_; }
    void SetMouthValue(float value) { lastMouthValue_ = value; }
    float Alpha() const { return alpha_; }
    const std::vector<std::string>& SlotExpressionNames() const { return slotExpressionNames_; }

    static constexpr std::int32_t kExpressionSlots = 32;

    bool releaseRequested = false;
    std::string baseGroup;
    std::string nextGroup;
    std::string currentGroup;
    std::int32_t playMode = 2;
    std::int32_t currentIndex = 0;
    float endDelayDeadline = 0.0f;
    std::int32_t motionPriority = 0;
    bool finishHandled = false;
    float lipTime = 0.0f;
    float elapsedTime = 0.0f;
    double speed = 1.0;
    float layerAlpha = 1.0f;
    float dragWeight = 1.0f;
    float breathWeight = 1.0f;
    bool lipSyncEnabled = true;
    float pivotX = 0.0f, pivotY = 0.0f;
    float positionX = 0.0f, positionY = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotation = 0.0f;
    Framework::FacetOffscreenFrame_D3D9 offscreenFrame;

private:
    struct ParameterIds {
        Framework::FacetId* angleX = nullptr;
        Framework::FacetId* angleY = nullptr;
        Framework::FacetId* angleZ = nullptr;
        Framework::FacetId* bodyAngleX = nullptr;
        Framework::FacetId* breath = nullptr;
        Framework::FacetId* eyeBallX = nullptr;
        Framework::FacetId* eyeBallY = nullptr;
    };

    // Starts the next motion once the queue has run dry; whether a motion moved the model.
    bool AdvanceMotions(float deltaSeconds);
    void OnMotionsFinished();
    void ApplyDrag();
    void ApplyLipSync();
    // The motion under "group_index", read now when it was not preloaded (owned then by the queue).
    Framework::AFacetMotion* MotionToStart(const char* group, std::int32_t index, bool& ownedByQueue);
    void FreeExpressionManagers();

    // The file a settings entry names, read from the settings folder; null (logged) for a name
    // that would leave the folder or a file that cannot be read.
    local_bytes_t ReadNamedFile(const char* name, std::uint32_t& size) const;

    std::unique_ptr<Framework::ModelSettingJsonEx> settings_;
    std::u16string settingsFolder_;
    std::u16string modelPath_;
    std::int32_t textureMipLevels_ = 1;
    Framework::fctVector<Framework::FacetId*> blinkParameterIds_;
    std::vector<std::uint64_t> textureKeys_;
    Framework::fctMap<Framework::fctString, Framework::AFacetMotion*> motionByName_;
    Framework::fctMap<Framework::fctString, Framework::AFacetMotion*> expressionByName_;
    Framework::fctMap<Framework::fctString, std::int32_t> expressionSlotByName_;
    std::vector<std::string> slotExpressionNames_;
    std::int32_t lastExpressionSlot_ = 0;
    std::vector<Framework::FacetMotionManager*> expressionManagers_;
    std::unique_ptr<EyeBlinkEx> blinkAnimator_;
    std::unique_ptr<BreathEx> breathAnimator_;
    Framework::fctVector<Framework::FacetId*> lipParameterIds_;
    Framework::fctVector<float> lipWeights_;
    Framework::fctVector<float> lipTimers_;
    ParameterIds ids_;
};

}  // namespace Rig2D::Facet::App
