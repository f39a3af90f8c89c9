// A character of the field shown as a 2D sprite standing in the 3D scene: it plays the requested
// motion, in the direction variant the camera sees when the name ends in "%d", and follows the
// object's placement and colour.
#pragma once
#include <memory>
#include <string>

#include "presentation/field/field_object.h"

namespace sprite {
class ISprite;
}

namespace senvaro {

class CSpriteObj final : public CObject {
public:
    explicit CSpriteObj(const SObjectInfo& info) : CObject(info) {}

    void Unload() override { sprite_.reset(); }
    // The sprite file "sprite\<name>.spr"; false when it cannot be read.
    bool Load(const char16_t* name) override;
    void ClearMotion() override { applied_.clear(); }
    void SetMotion(const char* name, bool loop, double start) override;
    double GetMotionLength(const char* name) const override;
    bool HasMotion(const char* name) const override;
    void Update(double dt) override;
    // Translucent sprites draw both sub-passes in sub-pass 1, after the opaque bodies.
    void Draw(std::int32_t subpass, std::int32_t layer) override;
    const char* ClassName() const override { return "CSpriteObj"; }

    sprite::ISprite* sprite() const { return sprite_.get(); }
    const std::string& applied_motion() const { return applied_; }

private:
    // The motion and mirroring the camera sees now; the prefix that names the motion alone.
    std::string visible_motion(bool& mirrored, std::size_t& prefix);
    void start(const std::string& name, double at);

    std::shared_ptr<sprite::ISprite> sprite_;
    float last_angle_ = 0.0f;
    std::string applied_;
    std::string requested_;
    std::uint32_t play_flags_ = 0;
};

}  // namespace senvaro
