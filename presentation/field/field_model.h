// A character of the field shown as a .x model: it plays the requested animation set, blending
// from the one before, and follows the object's placement and opacity.
#pragma once
#include <memory>
#include <string>

#include "presentation/field/field_object.h"

class CFieldMap;

namespace senvaro {

// The path with its extension (none: nothing) replaced by the tail.
std::u16string ReplaceExtension(const std::u16string& path, const char16_t* tail);
// The material definitions beside a model: its path with ".txt" for its extension.
std::u16string ModelDefinitionPath(const std::u16string& model);

class CModelObj final : public CObject {
public:
    explicit CModelObj(const SObjectInfo& info) : CObject(info) {}

    void Unload() override { map_.reset(); }
    // The model "mesh\<name>.x" with its material definitions beside it; false when it cannot be
    // read.
    bool Load(const char16_t* name) override;
    void ClearMotion() override { applied_.clear(); }
    void SetMotion(const char* name, bool loop, double start) override;
    double GetMotionLength(const char* name) const override;
    bool HasMotion(const char* name) const override;
    // The model advances here, not with the field's other models.
    void Update(double dt) override;
    const char* ClassName() const override { return "CModelObj"; }

    CFieldMap* map() const { return map_.get(); }
    const std::string& applied_motion() const { return applied_; }

private:
    void place();

    std::shared_ptr<CFieldMap> map_;
    std::string applied_;
    std::string requested_;
};

}  // namespace senvaro
