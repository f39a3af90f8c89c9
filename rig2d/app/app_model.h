// One Rig2D character of the scenes: its settings file, model, expressions by name and slot,
// physics, pose, user data and the motions of the groups played so far.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/local_buffer.h"
#include "rig2d/app/model_setting_json.h"
#include "rig2d/framework/facet_user_model.h"

namespace Rig2D::Facet::App {

class AppModel : public Framework::FacetUserModel {
public:
    AppModel();
    ~AppModel() override;

    // Loads the settings file at the path and everything it names; on success the character
    // joins the manager's list. Texture mip levels are kept for the textures.
    bool Load(const std::u16string& path, std::int32_t textureMipLevels);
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

    bool releaseRequested = false;

private:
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
};

}  // namespace Rig2D::Facet::App
